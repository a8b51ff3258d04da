// An OBJ model and its material library through the model load the game
// uses (reader, normals, display list), then its release.
#include "FuzzCases.h"

#include <cstring>
#include <memory>

#include "FatalReportCatcher.h"
#include "FuzzEnvironment.h"
#include "ObjModel.h"

const char *const objMtlMarker = "\n#### fuzz.mtl ####\n";

std::string fuzzObjMtl(const uint8_t *data, size_t size) {
  FuzzEnvironment::openDevice();
  std::string input(reinterpret_cast<const char *>(data), size);
  size_t split = input.find(objMtlMarker);
  std::string obj = input.substr(0, split);
  std::string mtl = split == std::string::npos ? "" : input.substr(split + strlen(objMtlMarker));
  FuzzEnvironment::writeFile("fuzz.obj", reinterpret_cast<const uint8_t *>(obj.data()),
                             obj.size());
  FuzzEnvironment::writeFile("fuzz.mtl", reinterpret_cast<const uint8_t *>(mtl.data()),
                             mtl.size());
  FatalReportCatcher catcher;
  return catcher.reportOf([] { std::unique_ptr<ObjModel> model(new ObjModel("fuzz.obj", 1.f, 0.f)); });
}
