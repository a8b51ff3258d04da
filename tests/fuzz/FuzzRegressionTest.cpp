// Every input that once found a fault in a reader (a crash, a leak, a hang or
// a huge allocation), run again through its fuzz case under the test build's
// sanitizers: each must now end in the report named here, or load.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzCases.h"

namespace {

typedef std::string (*FuzzCase)(const uint8_t *data, size_t size);

struct RegressionCase {
  const char *file;  // below tests/fuzz/regressions/
  FuzzCase run;
  const char *reportPart;  // "" when the input must load
};

void PrintTo(const RegressionCase &c, std::ostream *out) {
  *out << c.file;
}

std::vector<uint8_t> readInput(const std::string &name) {
  std::ifstream file(std::string(FUZZ_REGRESSION_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(file.is_open()) << name;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file),
                              std::istreambuf_iterator<char>());
}

class FuzzRegressionTest : public testing::TestWithParam<RegressionCase> {};

// What the fuzz runs count as a hang; the window, world and audio library
// are made by an empty input first, outside the time taken.
const double secondsAtMost = 20.0;

TEST_P(FuzzRegressionTest, EndsInItsReportInTime) {
  const RegressionCase &c = GetParam();
  std::vector<uint8_t> input = readInput(c.file);
  ASSERT_FALSE(input.empty() && std::string(c.file).find("empty") == std::string::npos);
  const uint8_t none = 0;
  c.run(&none, 0);
  auto start = std::chrono::steady_clock::now();
  std::string report = c.run(input.data(), input.size());
  std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
  EXPECT_LT(taken.count(), secondsAtMost);
  if (*c.reportPart == '\0')
    EXPECT_EQ(report, "");
  else
    EXPECT_NE(report.find(c.reportPart), std::string::npos) << report;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, FuzzRegressionTest,
    testing::Values(
        // libpng's refusal used to abort the program without the report.
        RegressionCase{"png/empty.png", fuzzPng,
                       "Message: [read_png_file] File is not recognized as a PNG file"},
        // A JPEG of 4106 x 32778 was stretched into a 1.6 GB buffer.
        RegressionCase{"jpeg/height_32778.jpg", fuzzJpeg,
                       "Message: loadJpeg : picture too large (4106x32778)"},
        // A JPEG of 4106 x 4352, to be stretched to 8192 x 8192, took over 10 seconds.
        RegressionCase{"jpeg/stretch_4106x4352.jpg", fuzzJpeg,
                       "Message: loadJpeg : picture too large (4106x4352)"},
        // The pixels of a run-length TGA cut short leaked.
        RegressionCase{"tga/run_length_pixels_cut.tga", fuzzTga,
                       "Message: loadTga : unexpected end of file"},
        // A face check failing in the second pass leaked the model being read.
        RegressionCase{"obj_mtl/negative_face_indices.obj_mtl", fuzzObjMtl,
                       "vertex index -4 is not between 1 and 0 in \"fuzz.obj\" line 1"},
        // "vw" ended the program with exit(1) and no report.
        RegressionCase{"obj_mtl/unknown_v_token.obj_mtl", fuzzObjMtl,
                       "Message: glmFirstPass(): Unknown token \"vw\" in fuzz.obj"},
        // A data chunk claiming 1.1 GB was allocated before reading.
        RegressionCase{"wav/data_chunk_longer_than_file.wav", fuzzWav,
                       "the \"data\" chunk claims 1174405184 bytes but only"},
        // An odd-sized "fmt " chunk: the decoder skips its pad byte and read a
        // chunk of 942 MB there, which the size check, walking without the
        // pad, never saw.
        RegressionCase{"wav/odd_chunk_before_its_pad_byte.wav", fuzzWav,
                       "chunk claims 942746147 bytes but only 55 follow"},
        // A chunk header cut by the file's end was read past the end of memory.
        RegressionCase{"wav/riff_chunk_header_cut.wav", fuzzWav,
                       "Message: fuzz.wav: no data chunk inside the file"},
        // A count of 537 million variables with three bytes left hung the load.
        RegressionCase{"save_game/huge_count_three_bytes_left.sav", fuzzSaveGame, ""},
        // loadSound of the folder "sound" (a name cut by a zero byte): reading the
        // folder threw out of the sound loader, through the script, and ended
        // the program without the report. A script's names now keep their zero
        // bytes and such a name is refused before any loader sees it.
        RegressionCase{"script/load_sound_of_a_folder.lua", fuzzScript,
                       "Message: Refused asset path 'sound??oin.wav': the name holds a zero "
                       "byte"},
        // lua_onInitGame calling itself until the stack overflowed, loading
        // models and sprites at every level: the unload released the models
        // one table walk each and took 19 seconds. It now ends at the stack's
        // limit or, on a slow machine, at the fuzz runs' one second of wall
        // time per callback, whichever comes first.
        RegressionCase{"script/recursive_init_loading_models.lua", fuzzScript,
                       "Message: lua ('calling function lua_onInitGame'): world.lua:"},
        // A draw callback calling draw3DWorld again redrew the world at each of
        // about 200 levels before the interpreter's C stack limit: over 10
        // seconds under the sanitizers.
        RegressionCase{"script/recursion_through_the_engine.lua", fuzzScript,
                       "Message: lua ('calling function lua_draw_0'): callbacks nested more "
                       "than 8 deep through the engine's functions"},
        // Four scripts that filled the memory or the disk through engine calls
        // alone: a loop of draw3DWorld in one callback grew the memory
        // without end; new global variable names every frame; a growing
        // table saved under a new name every frame; a flood of print lines.
        RegressionCase{"script/draw3dworld_loop.lua", fuzzScript,
                       "Message: lua ('calling function lua_loop'): world.lua:8: callback time "
                       "limit: lua_loop ran for more than 1 s, script and engine calls together, "
                       "last in draw3DWorld"},
        RegressionCase{"script/new_global_names_every_frame.lua", fuzzScript,
                       "Message: global variables limit: at most 4096 names and 65536 bytes"},
        RegressionCase{"script/growing_table_saved_every_frame.lua", fuzzScript, ""},
        RegressionCase{"script/print_flood.lua", fuzzScript, ""},
        // A main chunk that does not compile leaked the host and its state.
        RegressionCase{"script/syntax_error.lua", fuzzScript, "lua ('in file world.lua')"}),
    [](const testing::TestParamInfo<RegressionCase> &info) {
      std::string name;
      for (const char *p = info.param.file; *p != '\0'; ++p)
        name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

}  // namespace
