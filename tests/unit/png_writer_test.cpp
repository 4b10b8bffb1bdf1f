/*
 * Writes pictures as PNG files and reads them back with a small decoder of its own. A test passes
 * pixels to WritePng, ReadBack loads the bytes, and Decode checks the chunks, joins the image data
 * and unpacks it. The result is compared with ExpectedRows, which lays out the same pixels as PNG
 * rows. The decoder understands stored deflate blocks only, so a writer that began to compress
 * would need a new decoder here.
 */
#include "platform/headless/png_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace vatro::platform::headless {
namespace {

// The checks below decode independently of the writer: their own CRC, their own
// reading of stored deflate blocks and of Adler-32.
std::uint32_t ReferenceCrc(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // The subtraction makes a mask from the lowest bit: all ones if it is set, zero if not.
        // The polynomial is thus applied without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The at() calls throw on a position past the end, so a truncated file ends the test instead of
// being read out of bounds.
std::uint32_t BigEndian(const std::vector<std::uint8_t>& b, std::size_t at) {
    // The top bytes are widened first, because a byte of 0x80 or more shifted by 24 as a plain int
    // would reach the sign bit.
    return (std::uint32_t{b.at(at)} << 24) | (std::uint32_t{b.at(at + 1)} << 16) | (std::uint32_t{b.at(at + 2)} << 8) | b.at(at + 3);
}

struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

struct Decoded {
    std::uint32_t width = 0, height = 0;
    std::array<std::uint8_t, 5> format{};  // depth, colour type, compression, filter, interlace
    std::vector<std::uint8_t> rows;        // the inflated image data, filter bytes included
    int storedBlocks = 0;
    std::vector<std::string> chunkTypes;
};

// The expectations in here record a failure and carry on, so one bad checksum still lets the later
// fields be compared.
Decoded Decode(const std::vector<std::uint8_t>& file) {
    Decoded out;
    const std::vector<std::uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), file.begin()));
    std::vector<std::uint8_t> zlib;
    // A chunk is a 4 byte length, a 4 byte type, the data and a 4 byte CRC. The length counts the
    // data alone, hence the step of 12 + length at the end of the loop.
    for (std::size_t pos = 8; pos < file.size();) {
        const std::uint32_t length = BigEndian(file, pos);
        Chunk chunk{std::string(file.begin() + static_cast<std::ptrdiff_t>(pos + 4), file.begin() + static_cast<std::ptrdiff_t>(pos + 8)),
                    std::vector<std::uint8_t>(file.begin() + static_cast<std::ptrdiff_t>(pos + 8),
                                              file.begin() + static_cast<std::ptrdiff_t>(pos + 8 + length))};
        // The CRC covers the type and the data but not the length field, so it starts at pos + 4
        // and runs over length + 4 bytes.
        EXPECT_EQ(BigEndian(file, pos + 8 + length), ReferenceCrc(file.data() + pos + 4, length + 4)) << chunk.type;
        out.chunkTypes.push_back(chunk.type);
        if (chunk.type == "IHDR") {
            EXPECT_EQ(length, 13u);
            out.width = BigEndian(chunk.data, 0);
            out.height = BigEndian(chunk.data, 4);
            std::copy(chunk.data.begin() + 8, chunk.data.end(), out.format.begin());
        } else if (chunk.type == "IDAT") {
            // One zlib stream may be split over several IDAT chunks, so the pieces are joined
            // before any of it is decoded.
            zlib.insert(zlib.end(), chunk.data.begin(), chunk.data.end());
        }
        pos += 12 + length;
    }

    // The first two bytes, read as one big-endian number, must divide by 31: 0x7801 is 30721 = 31
    // * 991.
    EXPECT_EQ(((zlib.at(0) << 8) | zlib.at(1)) % 31, 0) << "zlib header check bits";
    EXPECT_EQ(zlib.at(0) & 0x0f, 8) << "deflate";
    std::size_t pos = 2;
    bool final = false;
    while (!final) {
        // Bit 0 marks the last block and bits 1 and 2 give its type, 0 for stored. A stored
        // block's data is byte aligned, so the next header starts on a whole byte.
        const std::uint8_t header = zlib.at(pos);
        final = header & 1;
        EXPECT_EQ((header >> 1) & 3, 0) << "stored block";
        // Unlike the PNG fields, the block length and its complement are little-endian. With the
        // header byte they make the 5 bytes skipped before the data.
        const unsigned length = zlib.at(pos + 1) | (zlib.at(pos + 2) << 8);
        const unsigned complement = zlib.at(pos + 3) | (zlib.at(pos + 4) << 8);
        EXPECT_EQ(length ^ 0xffffu, complement);
        out.rows.insert(out.rows.end(), zlib.begin() + static_cast<std::ptrdiff_t>(pos + 5),
                        zlib.begin() + static_cast<std::ptrdiff_t>(pos + 5 + length));
        pos += 5 + length;
        ++out.storedBlocks;
    }
    std::uint32_t a = 1, b = 0;
    // The order matters: b adds up the values of a after each byte has been added.
    for (std::uint8_t byte : out.rows) a = (a + byte) % 65521, b = (b + a) % 65521;
    EXPECT_EQ(BigEndian(zlib, pos), (b << 16) | a) << "Adler-32";
    // The 4 byte checksum must be the end of the stream, with nothing after it.
    EXPECT_EQ(pos + 4, zlib.size());
    return out;
}

std::vector<std::uint8_t> ExpectedRows(int width, int height, const std::vector<std::uint32_t>& pixels) {
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < height; ++y) {
        // Each row begins with its filter byte, 0 for unfiltered. A 3 x 2 picture so gives 2 * (1
        // + 9) = 20 bytes.
        rows.push_back(0);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y * width + x)];
            rows.insert(rows.end(), {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p)});
        }
    }
    return rows;
}

class PngWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name and the process id keep tests that run at the same time out of each
        // other's directories.
        dir_ = std::filesystem::temp_directory_path() /
               ("vatro-png-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::vector<std::uint8_t> ReadBack(const std::string& name) {
        std::ifstream file(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path dir_;
};

TEST_F(PngWriterTest, SmallImageReadsBackPixelForPixel) {
    const std::vector<std::uint32_t> pixels{0xff0000, 0x00ff00, 0x0000ff, 0xc0c0c0, 0x000000, 0x123456};
    ASSERT_TRUE(WritePng((dir_ / "small.png").string(), 3, 2, pixels));

    const Decoded png = Decode(ReadBack("small.png"));
    EXPECT_EQ(png.width, 3u);
    EXPECT_EQ(png.height, 2u);
    // 8 bits per sample and colour type 2, which is RGB without alpha.
    EXPECT_EQ(png.format, (std::array<std::uint8_t, 5>{8, 2, 0, 0, 0}));
    EXPECT_EQ(png.chunkTypes, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    EXPECT_EQ(png.storedBlocks, 1);
    EXPECT_EQ(png.rows, ExpectedRows(3, 2, pixels));
}

TEST_F(PngWriterTest, LargeImageSpreadsOverSeveralStoredBlocks) {
    // 377 x 89 RGB rows are 100,752 bytes: more than one stored block can hold.
    const int width = 377, height = 89;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height));
    // The multiplication scatters the values, so that bytes lost or moved where two blocks meet
    // show up in the comparison. Pixel 1, for example, becomes 0x3779b1.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xffffff;
    ASSERT_TRUE(WritePng((dir_ / "bar.png").string(), width, height, pixels));

    const Decoded png = Decode(ReadBack("bar.png"));
    EXPECT_EQ(png.width, 377u);
    EXPECT_EQ(png.height, 89u);
    // A row takes 1 + 377 * 3 = 1,132 bytes and 89 rows take 100,748. A block's 16 bit length ends
    // at 65,535, so two blocks are the fewest that will do.
    EXPECT_EQ(png.storedBlocks, 2);
    EXPECT_EQ(png.rows, ExpectedRows(width, height, pixels));
}

TEST_F(PngWriterTest, RefusesMalformedImagesAndUnwritablePaths) {
    // The three refusals share one path, so a single check afterwards shows that none of them left
    // a file behind.
    const std::string path = (dir_ / "bad.png").string();
    EXPECT_FALSE(WritePng(path, 2, 2, {0, 0, 0}));  // one pixel short
    EXPECT_FALSE(WritePng(path, 0, 0, {}));
    // The product of the sides is 1 and one pixel is given, so a check of the pixel count alone
    // would let this through. The same goes for 0 x 0 with no pixels.
    EXPECT_FALSE(WritePng(path, -1, -1, {0}));
    EXPECT_FALSE(std::filesystem::exists(path));
    // The picture is valid here; the write fails because the directory doesn't exist.
    EXPECT_FALSE(WritePng((dir_ / "missing" / "x.png").string(), 1, 1, {0}));
    EXPECT_TRUE(EncodePng(3, 1, {0, 0}).empty());
}

}  // namespace
}  // namespace vatro::platform::headless
