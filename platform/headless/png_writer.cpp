/*
 * Encodes 0xRRGGBB pixels as a PNG in memory and can write the result to disk. EncodePng lays the
 * picture out as raw scanlines, wraps them in an uncompressed zlib stream, and frames header, data
 * and end marker as chunks. Two checksums are involved: Adler-32 over the scanlines inside the
 * stream, and CRC-32 over each chunk. Nothing is compressed, so the output is slightly larger than
 * the raw pixel data.
 */
#include "platform/headless/png_writer.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace vatro::platform::headless {
namespace {

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    // Built once, on the first call: entry n is the CRC remainder of the byte n, which lets the
    // loop below take a whole byte per step.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // PNG's CRC starts with all bits set and is inverted at the end; readers reject a chunk if
    // either step is left out.
    std::uint32_t c = 0xffffffffu;
    for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

std::uint32_t Adler32(const std::vector<std::uint8_t>& data) {
    // The largest prime below 65536, so both sums fit in 16 bits and can be packed into one word.
    // A single byte 1 gives a = 2 and b = 2, hence 0x00020002.
    constexpr std::uint32_t kModulus = 65521;
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % kModulus;
        b = (b + a) % kModulus;
    }
    return (b << 16) | a;
}

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::vector<std::uint8_t>& data) {
    // The length counts the data alone, while the CRC below covers the type and the data but not
    // the length.
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeStart = out.size();
    // The array's fifth character is the terminating zero, which must not reach the file.
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian(out, Crc32(out.data() + typeStart, out.size() - typeStart));
}

// A zlib stream of stored blocks: each holds at most 65535 bytes, and only the last
// carries the final-block bit.
std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& raw) {
    // The zlib header: deflate with a 32 KB window, the second byte making the pair a multiple of
    // 31 as the format demands.
    std::vector<std::uint8_t> out{0x78, 0x01};
    std::size_t pos = 0;
    // The body runs once even for empty input, since the stream needs a final block.
    do {
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - pos);
        const bool last = pos + length == raw.size();
        out.push_back(last ? 1 : 0);
        // The length goes low byte first, then its complement as a check. 70000 bytes make blocks
        // of 65535 and 4465; the second is written as 71 11 8e ee in hex.
        out.push_back(static_cast<std::uint8_t>(length));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.push_back(static_cast<std::uint8_t>(~length));
        out.push_back(static_cast<std::uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                   raw.begin() + static_cast<std::ptrdiff_t>(pos + length));
        pos += length;
    } while (pos < raw.size());
    PutBigEndian(out, Adler32(raw));
    return out;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint32_t>& rgbPixels) {
    // A picture without area, or a pixel count that does not match it, gives an empty result,
    // which WritePng takes as failure.
    if (width <= 0 || height <= 0 ||
        rgbPixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return {};
    }

    std::vector<std::uint8_t> raw;
    // One filter byte and three colour bytes per pixel in each row: a 2 by 2 picture takes 14
    // bytes.
    raw.reserve(static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width)));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter type None
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = rgbPixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                              static_cast<std::size_t>(x)];
            raw.push_back(static_cast<std::uint8_t>(p >> 16));
            raw.push_back(static_cast<std::uint8_t>(p >> 8));
            raw.push_back(static_cast<std::uint8_t>(p));
        }
    }

    std::vector<std::uint8_t> header;
    PutBigEndian(header, static_cast<std::uint32_t>(width));
    PutBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace

    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", StoredZlib(raw));
    PutChunk(png, "IEND", {});
    return png;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& rgbPixels) {
    const std::vector<std::uint8_t> png = EncodePng(width, height, rgbPixels);
    // Checked before the file is opened, because opening truncates what is already there.
    if (png.empty()) return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes the buffer, so a write that fails only then still shows in the state
    // returned below.
    file.close();
    return static_cast<bool>(file);
}

}  // namespace vatro::platform::headless
