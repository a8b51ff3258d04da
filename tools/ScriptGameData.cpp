// Title picture, coin icon, coin and lantern models with their textures, the
// coin sounds of the default game script. Text files and sounds are written
// beside their final name and renamed, like the pictures. The script draws
// its models with lighting off: their colours are in their textures.
#include "ScriptGameData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Picture.h"
#include "PngWriter.h"
#include "TextRenderer.h"

namespace {

const float pi = 3.14159265f;

bool writeFile(const std::string &path, const std::string &bytes) {
  std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "generate_game_data: cannot write '%s'\n", temp.c_str());
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::fprintf(stderr, "generate_game_data: cannot rename '%s'\n", temp.c_str());
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

// An OBJ under construction: vertices, normals and faces by material.
struct ObjBuilder {
  std::ostringstream text;
  int nbVertices = 0;
  int nbNormals = 0;
  int nbTexCoords = 0;

  int vertex(float x, float y, float z) {
    text << "v " << x << ' ' << y << ' ' << z << '\n';
    return ++nbVertices;
  }
  int normal(float x, float y, float z) {
    text << "vn " << x << ' ' << y << ' ' << z << '\n';
    return ++nbNormals;
  }
  int texCoord(float u, float v) {
    text << "vt " << u << ' ' << v << '\n';
    return ++nbTexCoords;
  }
  // A face with texture coordinates (v/t/n), one per corner.
  void face(const std::vector<int> &corners, const std::vector<int> &texCoords, int n) {
    text << 'f';
    for (size_t i = 0; i < corners.size(); ++i)
      text << ' ' << corners[i] << '/' << texCoords[i] << '/' << n;
    text << '\n';
  }
  // A face with one normal for all its corners (v//n).
  void face(const std::vector<int> &corners, int n) {
    text << 'f';
    for (int v : corners)
      text << ' ' << v << "//" << n;
    text << '\n';
  }
  void material(const char *name) { text << "usemtl " << name << '\n'; }

  // Axis-aligned box from (x0, y0, z0) to (x1, y1, z1), faces turned
  // outwards, each face covering its material's whole texture.
  void box(float x0, float y0, float z0, float x1, float y1, float z1) {
    int v[8];
    for (int i = 0; i < 8; ++i)
      v[i] = vertex(i & 1 ? x1 : x0, i & 2 ? y1 : y0, i & 4 ? z1 : z0);
    const std::vector<int> t = {texCoord(0, 0), texCoord(1, 0), texCoord(1, 1), texCoord(0, 1)};
    face({v[0], v[4], v[6], v[2]}, t, normal(-1, 0, 0));
    face({v[1], v[3], v[7], v[5]}, t, normal(1, 0, 0));
    face({v[0], v[1], v[5], v[4]}, t, normal(0, -1, 0));
    face({v[2], v[6], v[7], v[3]}, t, normal(0, 1, 0));
    face({v[0], v[2], v[3], v[1]}, t, normal(0, 0, -1));
    face({v[4], v[5], v[7], v[6]}, t, normal(0, 0, 1));
  }
};

// A material with its texture picture (in the model's folder).
std::string material(const char *name, float r, float g, float b, const char *texture) {
  std::ostringstream text;
  text << "newmtl " << name << "\nKa " << r * 0.4f << ' ' << g * 0.4f << ' ' << b * 0.4f << "\nKd "
       << r << ' ' << g << ' ' << b << "\nKs 0.3 0.3 0.3\nNs 40\nmap_Kd " << texture << '\n';
  return text.str();
}

// A coin standing upright in the x-y plane: a 16-sided disc of radius 3,
// 0.6 thick, its centre 4 units above the object's position. Both faces show
// the whole coin picture; the rim shows its darker outer ring.
std::string coinModel() {
  ObjBuilder obj;
  obj.text << "mtllib coin.mtl\ng coin\nusemtl gold\n";
  const int sides = 16;
  int front[sides], back[sides], faceUv[sides], rimUv[sides];
  for (int i = 0; i < sides; ++i) {
    float a = 2 * pi * static_cast<float>(i) / sides;
    front[i] = obj.vertex(3 * std::cos(a), 4 + 3 * std::sin(a), 0.3f);
    back[i] = obj.vertex(3 * std::cos(a), 4 + 3 * std::sin(a), -0.3f);
    faceUv[i] = obj.texCoord(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
    rimUv[i] = obj.texCoord(0.5f + 0.47f * std::cos(a), 0.5f + 0.47f * std::sin(a));
  }
  std::vector<int> frontFace(front, front + sides), frontUv(faceUv, faceUv + sides);
  obj.face(frontFace, frontUv, obj.normal(0, 0, 1));
  std::vector<int> backFace(back, back + sides), backUv(faceUv, faceUv + sides);
  std::reverse(backFace.begin(), backFace.end());
  std::reverse(backUv.begin(), backUv.end());
  obj.face(backFace, backUv, obj.normal(0, 0, -1));
  for (int i = 0; i < sides; ++i) {
    int j = (i + 1) % sides;
    float a = 2 * pi * (static_cast<float>(i) + 0.5f) / sides;
    obj.face({front[i], back[i], back[j], front[j]}, {rimUv[i], rimUv[i], rimUv[j], rimUv[j]},
             obj.normal(std::cos(a), std::sin(a), 0));
  }
  return obj.text.str();
}

// The coin's face: gold with a darker rim, a bright ring inside it and a
// raised diamond in the middle, lit from the top left.
Picture coinPicture() {
  const int size = 64;
  Picture picture(size, size, Rgba{150, 105, 10, 255});
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = (static_cast<float>(x) + 0.5f) / size - 0.5f;
      float dy = (static_cast<float>(y) + 0.5f) / size - 0.5f;
      float r = std::sqrt(dx * dx + dy * dy);
      float light = 1.f - 0.6f * (dx + dy);
      Rgba colour{255, 200, 40, 255};
      if (r > 0.44f)
        colour = Rgba{185, 130, 15, 255};
      else if (r > 0.38f)
        colour = Rgba{255, 232, 120, 255};
      else if (std::fabs(dx) + std::fabs(dy) < 0.2f)
        colour = Rgba{255, 225, 90, 255};
      auto shade = [light](uint8_t c) {
        return static_cast<uint8_t>(std::fmin(255.f, static_cast<float>(c) * light));
      };
      picture.set(x, y, Rgba{shade(colour.r), shade(colour.g), shade(colour.b), 255});
    }
  return picture;
}

// A lantern post: a dark post, a glowing box whose flame height differs by
// frame, and a roof; the iron and the light each have their texture.
std::string lanternModel(float flameHeight) {
  ObjBuilder obj;
  obj.text << "mtllib lantern.mtl\ng post\n";
  obj.material("iron");
  obj.box(-0.6f, 0, -0.6f, 0.6f, 14, 0.6f);
  obj.box(-2.2f, 20, -2.2f, 2.2f, 21, 2.2f);
  obj.text << "g light\n";
  obj.material("glow");
  obj.box(-1.6f, 14, -1.6f, 1.6f, 14 + flameHeight, 1.6f);
  return obj.text.str();
}

// The lantern's iron: dark grey-blue with lighter rivet rows; its light:
// warm yellow, whiter in the middle.
Picture lanternPicture(bool isLight) {
  const int size = 16;
  Picture picture(size, size, Rgba{0, 0, 0, 255});
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = (static_cast<float>(x) + 0.5f) / size - 0.5f;
      float dy = (static_cast<float>(y) + 0.5f) / size - 0.5f;
      float glow = std::fmax(0.f, 1.f - 2.f * std::sqrt(dx * dx + dy * dy));
      if (isLight)
        picture.set(x, y, Rgba{255, static_cast<uint8_t>(190 + 60 * glow),
                               static_cast<uint8_t>(60 + 170 * glow), 255});
      else
        picture.set(x, y, (x % 5 == 2 && y % 5 == 2) ? Rgba{120, 125, 140, 255}
                                                     : Rgba{60, 64, 76, 255});
    }
  return picture;
}

// A tone sequence, 16-bit mono at 22050 Hz: each note (frequency, start and
// length in seconds) with a quick attack and an exponential decay.
struct Note {
  float frequency, start, length;
};

std::string chime(const std::vector<Note> &notes, float duration) {
  const int rate = 22050;
  const int nbSamples = static_cast<int>(static_cast<float>(rate) * duration);
  std::string data;
  for (int i = 0; i < nbSamples; ++i) {
    float t = static_cast<float>(i) / rate;
    float s = 0.f;
    for (const Note &note : notes) {
      float u = t - note.start;
      if (u < 0.f || u > note.length)
        continue;
      float envelope = std::exp(-u * 12.f / note.length * 0.3f) * std::fmin(1.f, u * 400.f) *
                       std::fmin(1.f, (note.length - u) * 100.f);
      s += envelope * (std::sin(2 * pi * note.frequency * u) +
                       0.3f * std::sin(4 * pi * note.frequency * u));
    }
    int16_t sample =
        static_cast<int16_t>(std::lround(std::fmax(-1.f, std::fmin(1.f, s * 0.5f)) * 32767));
    data.push_back(static_cast<char>(sample & 0xFF));
    data.push_back(static_cast<char>((sample >> 8) & 0xFF));
  }
  auto u32 = [](uint32_t v) {
    std::string b;
    for (int i = 0; i < 4; ++i)
      b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return b;
  };
  auto u16 = [](uint16_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  };
  return "RIFF" + u32(36 + static_cast<uint32_t>(data.size())) + "WAVEfmt " + u32(16) + u16(1) +
         u16(1) + u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" +
         u32(static_cast<uint32_t>(data.size())) + data;
}

// A coin: a short rising two-note chime.
std::string coinSound() {
  return chime({{988.f, 0.f, 0.08f}, {1319.f, 0.08f, 0.22f}}, 0.3f);
}

// The last coin: a rising arpeggio ending on a held chord.
std::string allCoinsSound() {
  return chime({{523.f, 0.f, 0.15f},
                {659.f, 0.12f, 0.15f},
                {784.f, 0.24f, 0.15f},
                {1047.f, 0.36f, 0.9f},
                {784.f, 0.36f, 0.9f},
                {659.f, 0.36f, 0.9f}},
               1.3f);
}


// The title is drawn at its own size, centred, on a background of its
// border colour: 1024 x 1024 covers an 800 x 600 window (the rows 212 to 811
// and the columns 112 to 911 show), and towards its edges the picture fades
// into the border colour, so that a larger window shows no seam.
const Rgba titleBorder{12, 20, 45, 255};

Rgba mix(Rgba a, Rgba b, float t) {
  auto channel = [t](uint8_t x, uint8_t y) {
    return static_cast<uint8_t>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - x) * t));
  };
  return Rgba{channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), 255};
}

Picture titleBackground() {
  const int size = 1024, horizon = 630, groundEnd = 900;
  Picture title(size, size, titleBorder);
  for (int y = 0; y < size; ++y) {
    Rgba row = titleBorder;
    if (y >= 212 && y < horizon)
      row = mix(titleBorder, Rgba{60, 120, 190, 255}, static_cast<float>(y - 212) / (horizon - 212));
    else if (y >= horizon && y < horizon + 8)
      row = Rgba{90, 170, 70, 255};
    else if (y >= horizon + 8 && y < 812)
      row = Rgba{40, 110, 40, 255};
    else if (y >= 812 && y < groundEnd)
      row = mix(Rgba{40, 110, 40, 255}, titleBorder, static_cast<float>(y - 812) / (groundEnd - 812));
    for (int x = 0; x < size; ++x) {
      int fromEdge = std::min(x, size - 1 - x);
      float edge = fromEdge >= 112 ? 0.f : 1.f - static_cast<float>(fromEdge) / 112.f;
      title.set(x, y, mix(row, titleBorder, edge));
    }
  }
  return title;
}

}  // namespace

bool generateScriptPictures(TextRenderer &text, const std::string &gameDir) {
  Picture title = titleBackground();
  for (int i = 0; i < 6; ++i) {
    float cx = 237.f + 110.f * static_cast<float>(i), cy = 590.f - 20.f * static_cast<float>(i % 2);
    std::vector<float> disc;
    for (int k = 0; k < 24; ++k) {
      float a = 2 * pi * static_cast<float>(k) / 24;
      disc.push_back(cx + 26 * std::cos(a));
      disc.push_back(cy + 26 * std::sin(a));
    }
    title.fillPolygon(disc, Rgba{240, 200, 40, 255});
  }
  if (!text.setPixelSize(96))
    return false;
  text.drawCentred(title, 0, 290, 1024, 140, "Cube Coins", Rgba{255, 230, 120, 255});
  if (!text.setPixelSize(36))
    return false;
  text.drawCentred(title, 0, 450, 1024, 60, "Press the space bar to start",
                   Rgba{255, 255, 255, 255});
  Picture icon(32, 32, Rgba{0, 0, 0, 0});
  std::vector<float> disc;
  for (int k = 0; k < 24; ++k) {
    float a = 2 * pi * static_cast<float>(k) / 24;
    disc.push_back(16 + 14 * std::cos(a));
    disc.push_back(16 + 14 * std::sin(a));
  }
  icon.fillPolygon(disc, Rgba{240, 200, 40, 255});
  icon.fillRect(13, 8, 6, 16, Rgba{200, 150, 20, 255});
  return writePng(gameDir + "/sprites/title.png", title, false) &&
         writePng(gameDir + "/sprites/coin_icon.png", icon, true);
}

bool generateScriptModels(const std::string &gameDir) {
  std::string models = gameDir + "/models/";
  return writeFile(models + "coin.obj", coinModel()) &&
         writeFile(models + "coin.mtl", material("gold", 1.f, 0.8f, 0.15f, "coin.png")) &&
         writePng(models + "coin.png", coinPicture(), dropAlpha) &&
         writeFile(models + "lantern_frame1.obj", lanternModel(4.f)) &&
         writeFile(models + "lantern_frame2.obj", lanternModel(5.5f)) &&
         writeFile(models + "lantern.mtl",
                   material("iron", 0.25f, 0.25f, 0.3f, "lantern_iron.png") +
                       material("glow", 1.f, 0.9f, 0.4f, "lantern_light.png")) &&
         writePng(models + "lantern_iron.png", lanternPicture(false), dropAlpha) &&
         writePng(models + "lantern_light.png", lanternPicture(true), dropAlpha);
}

bool generateScriptSounds(const std::string &gameDir) {
  return writeFile(gameDir + "/sound/coin.wav", coinSound()) &&
         writeFile(gameDir + "/sound/all_coins.wav", allCoinsSound());
}
