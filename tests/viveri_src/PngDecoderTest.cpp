// The PNG decoder: the three layouts read as stored, every other layout
// converted to 8-bit RGB or RGBA, interlaced files equal to plain ones, and
// the fatal reports with their exact error lines for files libpng refuses.
#include "PngDecoder.h"

#include "ImageFixtures.h"

#include <gtest/gtest.h>

#include <ostream>
#include <png.h>

#include <csignal>
#include <cstdio>

namespace {

// What loadPng reports for one file, with the pixels copied out so its buffer can be released at
// once.
struct Decoded {
  int width = 0;
  int height = 0;
  bool isAlpha = false;
  Bytes pixels;
};

// Opens the bytes as a read-only stream with fmemopen and hands it to loadPng, which sets width,
// height and isAlpha through its reference arguments; the fifth argument is passed as false.
Decoded decodePng(const Bytes &file) {
  Decoded result;
  FILE *stream = fmemopen(const_cast<unsigned char *>(file.data()), file.size(), "rb");
  unsigned char *pixels = loadPng(stream, result.width, result.height, result.isAlpha, false);
  fclose(stream);
  // Rows are 8-bit, 4 bytes per pixel with alpha and 3 without: a 2 × 2 RGB picture copies 2 × 2 ×
  // 3 = 12 bytes; the size_t cast keeps the product out of int arithmetic.
  result.pixels.assign(pixels,
                       pixels + size_t(result.width) * result.height * (result.isAlpha ? 4 : 3));
  // Released with delete[]; the buffer loadPng returns belongs to the caller.
  delete[] pixels;
  return result;
}

// One layout: the fixture pngBytes encodes, plus the alpha flag and bytes that decoding must give.
struct PngCase {
  const char *name;
  PngFixture fixture;
  bool isAlpha;
  Bytes expected;
};
// Cases print as their name in test listings.
void PrintTo(const PngCase &c, std::ostream *os) {
  *os << c.name;
}

class PngLayoutTest : public testing::TestWithParam<PngCase> {};

// Every layout must come out as 8-bit rows: 16-bit samples keep their high byte (0x1234 → 0x12),
// low grey depths stretch to 0–255 (1-bit 1 → 255, 2-bit 1 → 85, 4-bit 1 → 17), grey is repeated
// into r, g and b, palette indices become their colours (index 2 → 7 8 9), and a transparent grey
// key or palette entry adds alpha 0 for it and 255 elsewhere.
TEST_P(PngLayoutTest, DecodesToEightBitRows) {
  const PngCase &c = GetParam();
  Decoded decoded = decodePng(pngBytes(c.fixture));
  EXPECT_EQ(decoded.width, c.fixture.width);
  EXPECT_EQ(decoded.height, c.fixture.height);
  EXPECT_EQ(decoded.isAlpha, c.isAlpha);
  EXPECT_EQ(decoded.pixels, c.expected);
}

// 2 × 2 pictures unless said otherwise, rows top first.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PngLayoutTest,
    testing::Values(
        PngCase{"rgb8",
                {2, 2, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                false,
                {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        PngCase{"rgba8",
                {2, 1, PNG_COLOR_TYPE_RGBA, 8, {1, 2, 3, 4, 250, 251, 252, 253}},
                true,
                {1, 2, 3, 4, 250, 251, 252, 253}},
        // Every sample of every row keeps its high byte.
        PngCase{"rgba16",
                {2,
                 2,
                 PNG_COLOR_TYPE_RGBA,
                 16,
                 {0x0102, 0x0304, 0x0506, 0x0708, 0x090a, 0x0b0c, 0x0d0e, 0x0f10, 0x1112, 0x1314,
                  0x1516, 0x1718, 0xfffe, 0x80ff, 0x0001, 0x7f80}},
                true,
                {0x01, 0x03, 0x05, 0x07, 0x09, 0x0b, 0x0d, 0x0f, 0x11, 0x13, 0x15, 0x17, 0xff, 0x80,
                 0x00, 0x7f}},
        PngCase{"rgb8Interlaced",
                {3,
                 3,
                 PNG_COLOR_TYPE_RGB,
                 8,
                 {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                  15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27},
                 {},
                 {},
                 -1,
                 true},
                false,
                {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27}},
        PngCase{"rgb16",
                {2, 1, PNG_COLOR_TYPE_RGB, 16, {0x1234, 0x5678, 0x9abc, 0xdef0, 0x0fff, 0xff00}},
                false,
                {0x12, 0x56, 0x9a, 0xde, 0x0f, 0xff}},
        PngCase{"grey8", {2, 1, PNG_COLOR_TYPE_GRAY, 8, {7, 200}}, false, {7, 7, 7, 200, 200, 200}},
        PngCase{"grey16",
                {2, 1, PNG_COLOR_TYPE_GRAY, 16, {0x1234, 0xff01}},
                false,
                {0x12, 0x12, 0x12, 0xff, 0xff, 0xff}},
        PngCase{"grey1",
                {3, 1, PNG_COLOR_TYPE_GRAY, 1, {1, 0, 1}},
                false,
                {255, 255, 255, 0, 0, 0, 255, 255, 255}},
        PngCase{"grey2",
                {4, 1, PNG_COLOR_TYPE_GRAY, 2, {0, 1, 2, 3}},
                false,
                {0, 0, 0, 85, 85, 85, 170, 170, 170, 255, 255, 255}},
        PngCase{
            "grey4", {2, 1, PNG_COLOR_TYPE_GRAY, 4, {1, 15}}, false, {17, 17, 17, 255, 255, 255}},
        PngCase{"greyTransparent",
                {2, 1, PNG_COLOR_TYPE_GRAY, 8, {7, 9}, {}, {}, 9},
                true,
                {7, 7, 7, 255, 9, 9, 9, 0}},
        PngCase{"greyAlpha8",
                {2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {10, 20, 30, 40}},
                true,
                {10, 10, 10, 20, 30, 30, 30, 40}},
        PngCase{"greyAlpha16",
                {1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 16, {0xab01, 0xcd02}},
                true,
                {0xab, 0xab, 0xab, 0xcd}},
        PngCase{"palette8",
                {3, 1, PNG_COLOR_TYPE_PALETTE, 8, {2, 0, 1}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
                false,
                {7, 8, 9, 1, 2, 3, 4, 5, 6}},
        PngCase{"palette2",
                {3, 1, PNG_COLOR_TYPE_PALETTE, 2, {2, 0, 1}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
                false,
                {7, 8, 9, 1, 2, 3, 4, 5, 6}},
        PngCase{"paletteTransparent",
                {2, 1, PNG_COLOR_TYPE_PALETTE, 8, {1, 0}, {1, 2, 3, 4, 5, 6}, {0}},
                true,
                {4, 5, 6, 255, 1, 2, 3, 0}}),
    [](const testing::TestParamInfo<PngCase> &info) { return std::string(info.param.name); });

// The public suite's interlaced files hold the same pictures as the plain ones.
TEST(PngDecoderTest, InterlacedSuiteFilesEqualPlainOnes) {
  // The suite's plain (basn) and interlaced (basi) files of one layout, and whether that layout
  // decodes with alpha.
  struct SuitePair {
    const char *name;
    bool isAlpha;
  };
  // Only the 4a and 6a pairs decode with alpha.
  const SuitePair pairs[] = {{"0g01", false}, {"0g02", false}, {"0g04", false}, {"0g08", false},
                             {"0g16", false}, {"2c08", false}, {"2c16", false}, {"3p01", false},
                             {"3p02", false}, {"3p04", false}, {"3p08", false}, {"4a08", true},
                             {"4a16", true},  {"6a08", true},  {"6a16", true}};
  for (const SuitePair &pair : pairs) {
    Decoded plain =
        decodePng(readFileBytes(testDataPath(std::string("pngsuite/basn") + pair.name + ".png")));
    Decoded interlaced =
        decodePng(readFileBytes(testDataPath(std::string("pngsuite/basi") + pair.name + ".png")));
    // Every suite picture used here is 32 × 32.
    EXPECT_EQ(plain.width, 32) << pair.name;
    EXPECT_EQ(plain.height, 32) << pair.name;
    EXPECT_EQ(plain.isAlpha, pair.isAlpha) << pair.name;
    EXPECT_EQ(interlaced.isAlpha, pair.isAlpha) << pair.name;
    // Compares the whole pixel buffers; a mismatch reports only the pair's name, not the bytes.
    EXPECT_TRUE(plain.pixels == interlaced.pixels) << pair.name;
  }
}

// A public suite file, or the built fixture when suiteName is null.
struct RefusedCase {
  // Either a suite file name, or null with build producing the bytes; errorLine is printed on its
  // own before the report repeats it.
  const char *name;
  const char *suiteName;
  Bytes (*build)();
  const char *errorLine;
};
// Cases print as their name in test listings.
void PrintTo(const RefusedCase &c, std::ostream *os) {
  *os << c.name;
}

// A valid picture cut inside its image data.
Bytes cutPng() {
  // Samples vary from byte to byte (i × 7919 mod 251), so the compressed image data stays large
  // and halving the 64 × 64 file cuts into it rather than past it.
  std::vector<int> samples;
  for (int i = 0; i < 64 * 64 * 3; i++)
    samples.push_back((i * 7919) % 251);
  Bytes file = pngBytes({64, 64, PNG_COLOR_TYPE_RGB, 8, samples});
  file.resize(file.size() / 2);
  return file;
}

// Three bytes, fewer than the eight of the PNG signature, refused like a wrong signature.
Bytes shortFile() {
  return Bytes{0x89, 'P', 'N'};
}

class PngRefusedDeathTest : public testing::TestWithParam<RefusedCase> {};

// Each error line starts with '[', escaped with a backslash so the regex takes it literally; the
// pattern wants that line, anything after it, then the Message line with the same text.
TEST_P(PngRefusedDeathTest, EndsInTheFatalReportWithItsLine) {
  const RefusedCase &c = GetParam();
  // Suite files are read from the test data; built cases are made fresh for each run.
  Bytes file = c.suiteName != nullptr
                   ? readFileBytes(testDataPath(std::string("pngsuite/") + c.suiteName))
                   : c.build();
  // The line first, then the report carrying the same text as its message.
  EXPECT_EXIT(decodePng(file), testing::ExitedWithCode(1),
              std::string("\\") + c.errorLine + "\n(.|\n)*Message: \\" + c.errorLine + "\n");
}

// A whole, valid file larger than any picture the game accepts is refused
// before its pixel buffer is made.
TEST(PngDecoderDeathTest, PictureWiderThanAnyAcceptedEndsInTheReport) {
  // 9000 × 1 is a whole, valid picture; the report carries its size, with the parentheses escaped
  // so the regex matches them literally.
  Bytes file = pngBytes({9000, 1, PNG_COLOR_TYPE_GRAY, 8, std::vector<int>(9000, 5)});
  EXPECT_EXIT(decodePng(file), testing::ExitedWithCode(1),
              "\nMessage: loadPng : picture too large \\(9000x1\\)\n");
}

// Six suite files with a damaged signature, header or data, and two built ones; each error line
// names where reading stopped: signature check, init_io or read_image.
INSTANTIATE_TEST_SUITE_P(
    Files, PngRefusedDeathTest,
    testing::Values(
        RefusedCase{"badSignature", "xs1n0g01.png", nullptr,
                    "[read_png_file] File is not recognized as a PNG file"},
        RefusedCase{"addedCarriageReturn", "xcrn0g04.png", nullptr,
                    "[read_png_file] File is not recognized as a PNG file"},
        RefusedCase{"shorterThanSignature", nullptr, shortFile,
                    "[read_png_file] File is not recognized as a PNG file"},
        RefusedCase{"colourType1", "xc1n0g08.png", nullptr, "[read_png_file] Error during init_io"},
        RefusedCase{"bitDepth0", "xd0n2c08.png", nullptr, "[read_png_file] Error during init_io"},
        RefusedCase{"headerChecksum", "xhdn0g08.png", nullptr,
                    "[read_png_file] Error during init_io"},
        RefusedCase{"dataChecksum", "xcsn0g01.png", nullptr,
                    "[read_png_file] Error during read_image"},
        RefusedCase{"cutInsideData", nullptr, cutPng, "[read_png_file] Error during read_image"}),
    [](const testing::TestParamInfo<RefusedCase> &info) { return std::string(info.param.name); });

}  // namespace
