// Turns the hand-drawn text pictures of resources/pictures/ into one C++ source file of
// pixel arrays. Usage: picture_compiler OUTPUT.cpp PICTURE.txt...
// With --ico OUTPUT.ico PICTURE.txt it writes that one picture as a Windows icon instead, at
// the sizes Windows shows it (icon_sizes.h).
//
// A picture file has a header and then its rows:
//   # a comment line
//   name AlarmClock          the accessor's name in vatro::resources
//   disabled derive          optional: append a greyed, embossed copy on the right
//   disabled derive kd       the same, etching only the pixels of the colours k and d
//   colour . transparent     one character per colour, as RRGGBB or "transparent"
//   colour r d01818
//   pixels                   every following line is one row of colour characters
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "icon_sizes.h"

namespace {

struct Picture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB
};

[[noreturn]] void Fail(const std::string& where, const std::string& message) {
    std::cerr << where << ": error: " << message << '\n';
    std::exit(1);
}

bool IsDark(std::uint32_t pixel) {
    if ((pixel >> 24) == 0) return false;
    const int r = (pixel >> 16) & 0xff, g = (pixel >> 8) & 0xff, b = pixel & 0xff;
    // Near-white parts (highlights, a clock face) vanish in the disabled look, as they
    // would on the silver button face anyway.
    return r * 299 + g * 587 + b * 114 < 208 * 1000;
}

// The classic disabled look: every dark pixel turns grey over a white shadow one pixel
// down and to the right, so the shape reads as etched into the button face.
// `ink` marks the pixels to etch.
std::vector<std::uint32_t> DisabledCopy(const Picture& picture, const std::vector<bool>& inkMask) {
    std::vector<std::uint32_t> out(picture.pixels.size(), 0);
    const auto ink = [&](int x, int y) {
        return x >= 0 && y >= 0 && inkMask[static_cast<std::size_t>(y * picture.width + x)];
    };
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            std::uint32_t& p = out[static_cast<std::size_t>(y * picture.width + x)];
            if (ink(x, y)) p = 0xff808080u;
            else if (ink(x - 1, y - 1)) p = 0xffffffffu;
        }
    }
    return out;
}

Picture ReadPicture(const std::string& path) {
    std::ifstream file(path);
    if (!file) Fail(path, "cannot open");

    Picture picture;
    std::map<char, std::uint32_t> palette;
    bool derive = false;
    std::string inkKeys;  // empty: every dark colour is etched
    bool inPixels = false;
    std::vector<std::string> rows;
    std::string line;
    int lineNumber = 0;
    while (std::getline(file, line)) {
        ++lineNumber;
        const std::string where = path + ":" + std::to_string(lineNumber);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (inPixels) {
            if (line.empty()) continue;
            for (char c : line) {
                if (!palette.count(c)) Fail(where, std::string("colour '") + c + "' is not in the palette");
            }
            if (!rows.empty() && line.size() != rows.front().size()) Fail(where, "row width differs from the first row");
            rows.push_back(line);
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        if (keyword == "name") {
            words >> picture.name;
        } else if (keyword == "disabled") {
            std::string how;
            words >> how >> inkKeys;
            if (how != "derive") Fail(where, "only \"disabled derive\" is known");
            derive = true;
        } else if (keyword == "colour") {
            std::string key, value;
            words >> key >> value;
            if (key.size() != 1) Fail(where, "a colour key is one character");
            if (palette.count(key[0])) Fail(where, "colour '" + key + "' given twice");
            if (value == "transparent") {
                palette[key[0]] = 0;
            } else {
                if (value.size() != 6 || value.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                    Fail(where, "colour must be RRGGBB or transparent");
                palette[key[0]] = 0xff000000u | static_cast<std::uint32_t>(std::stoul(value, nullptr, 16));
            }
        } else if (keyword == "pixels") {
            inPixels = true;
        } else {
            Fail(where, "unknown keyword " + keyword);
        }
    }
    if (picture.name.empty()) Fail(path, "no name");
    if (rows.empty()) Fail(path, "no pixels");

    picture.width = static_cast<int>(rows.front().size());
    picture.height = static_cast<int>(rows.size());
    for (char c : inkKeys) {
        if (!palette.count(c)) Fail(path, std::string("ink colour '") + c + "' is not in the palette");
    }
    std::vector<bool> inkMask;
    for (const std::string& row : rows) {
        for (char c : row) {
            picture.pixels.push_back(palette[c]);
            inkMask.push_back(inkKeys.empty() ? IsDark(palette[c]) : inkKeys.find(c) != std::string::npos);
        }
    }
    if (derive) {
        const std::vector<std::uint32_t> disabled = DisabledCopy(picture, inkMask);
        std::vector<std::uint32_t> both;
        for (int y = 0; y < picture.height; ++y) {
            const auto row = static_cast<std::ptrdiff_t>(y * picture.width);
            both.insert(both.end(), picture.pixels.begin() + row, picture.pixels.begin() + row + picture.width);
            both.insert(both.end(), disabled.begin() + row, disabled.begin() + row + picture.width);
        }
        picture.pixels = std::move(both);
        picture.width *= 2;
    }
    return picture;
}

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// One image with its mask, in the forms every Windows version reads; rows go bottom-up. An
// image of at most 256 colours (the large sizes, whose pixels are the drawing's repeated)
// keeps one byte a pixel and a palette: a quarter of the size in the program.
struct IconImage {
    std::string data;
    int bitCount = 32;
    int colours = 0;  // in the palette; 0 without one
};

IconImage EncodeIconImage(const Picture& p) {
    std::vector<std::uint32_t> palette;
    std::map<std::uint32_t, int> index;
    for (std::uint32_t argb : p.pixels) {
        if ((argb >> 24) == 0 || index.count(argb)) continue;
        if (palette.size() == 256) break;
        index[argb] = static_cast<int>(palette.size());
        palette.push_back(argb);
    }
    IconImage image;
    const bool indexed = index.size() == palette.size() && palette.size() <= 256 &&
                         std::all_of(p.pixels.begin(), p.pixels.end(),
                                     [&](std::uint32_t argb) { return (argb >> 24) == 0 || index.count(argb); });
    image.bitCount = indexed ? 8 : 32;
    image.colours = indexed ? static_cast<int>(palette.size()) : 0;
    std::string& out = image.data;
    const int maskStride = ((p.width + 31) / 32) * 4;
    PutLittleEndian(out, 40, 4);
    PutLittleEndian(out, static_cast<std::uint32_t>(p.width), 4);
    PutLittleEndian(out, static_cast<std::uint32_t>(p.height * 2), 4);  // image and mask
    PutLittleEndian(out, 1, 2);
    PutLittleEndian(out, static_cast<std::uint32_t>(image.bitCount), 2);
    for (int i = 0; i < 4; ++i) PutLittleEndian(out, 0, 4);
    PutLittleEndian(out, static_cast<std::uint32_t>(image.colours), 4);  // colours used
    PutLittleEndian(out, 0, 4);
    for (std::uint32_t argb : palette) {
        if (!indexed) break;
        PutLittleEndian(out, argb & 0xffffffu, 4);  // blue, green, red, and a reserved zero
    }
    for (int y = p.height - 1; y >= 0; --y) {
        std::size_t rowStart = out.size();
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t argb = p.pixels[static_cast<std::size_t>(y * p.width + x)];
            if (indexed) out.push_back(static_cast<char>((argb >> 24) == 0 ? 0 : index[argb]));
            else PutLittleEndian(out, (argb >> 24) == 0 ? 0u : argb | 0xff000000u, 4);
        }
        while ((out.size() - rowStart) % 4 != 0) out.push_back('\0');
    }
    for (int y = p.height - 1; y >= 0; --y) {
        std::string row(static_cast<std::size_t>(maskStride), '\0');
        for (int x = 0; x < p.width; ++x)
            if ((p.pixels[static_cast<std::size_t>(y * p.width + x)] >> 24) == 0)
                row[static_cast<std::size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
        out += row;
    }
    return image;
}

// The icon file: a directory of the images, then the images in its order.
std::string IconFile(const Picture& drawn) {
    std::vector<Picture> sizes;
    std::vector<IconImage> images;
    for (int size : vatro::icon::kWindowsSizes) {
        sizes.push_back({drawn.name, size, size, vatro::icon::Scaled(drawn.pixels, drawn.width, drawn.height, size)});
        images.push_back(EncodeIconImage(sizes.back()));
    }
    std::string out;
    PutLittleEndian(out, 0, 2);
    PutLittleEndian(out, 1, 2);  // an icon, not a cursor
    PutLittleEndian(out, static_cast<std::uint32_t>(images.size()), 2);
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const Picture& p = sizes[i];
        out.push_back(static_cast<char>(p.width >= 256 ? 0 : p.width));
        out.push_back(static_cast<char>(p.height >= 256 ? 0 : p.height));
        out.push_back(static_cast<char>(images[i].colours >= 256 ? 0 : images[i].colours));
        out.push_back('\0');  // reserved
        PutLittleEndian(out, 1, 2);  // planes
        PutLittleEndian(out, static_cast<std::uint32_t>(images[i].bitCount), 2);
        PutLittleEndian(out, static_cast<std::uint32_t>(images[i].data.size()), 4);
        PutLittleEndian(out, offset, 4);
        offset += static_cast<std::uint32_t>(images[i].data.size());
    }
    for (const IconImage& image : images) out += image.data;
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--ico") {
        std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
        output << IconFile(ReadPicture(argv[3]));
        output.close();
        if (!output) Fail(argv[2], "cannot write");
        return 0;
    }
    if (argc < 3) {
        std::cerr << "usage: picture_compiler OUTPUT.cpp PICTURE.txt...\n";
        return 2;
    }
    std::vector<Picture> pictures;
    for (int i = 2; i < argc; ++i) pictures.push_back(ReadPicture(argv[i]));

    std::ostringstream out;
    out << "// Generated by picture_compiler from resources/pictures; edit the pictures, not this file.\n"
           "#include <cstdint>\n\n#include \"resources/resources.h\"\n\nnamespace vatro::resources {\nnamespace {\n";
    for (const Picture& p : pictures) {
        out << "\nconstexpr std::uint32_t k" << p.name << "[] = {";
        for (std::size_t i = 0; i < p.pixels.size(); ++i) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%08x,", static_cast<unsigned>(p.pixels[i]));
            out << (i % static_cast<std::size_t>(p.width) == 0 ? "\n    " : " ") << hex;
        }
        out << "\n};\n";
    }
    out << "\n}  // namespace\n";
    for (const Picture& p : pictures) {
        out << "\nconst platform::Image& " << p.name << "() {\n    static constexpr platform::Image image{" << p.width
            << ", " << p.height << ", k" << p.name << "};\n    return image;\n}\n";
    }
    out << "\n}  // namespace vatro::resources\n";

    std::ofstream output(argv[1], std::ios::trunc);
    output << out.str();
    output.close();
    if (!output) Fail(argv[1], "cannot write");
    return 0;
}
