// Paints the About box's two pictures and writes them as one C++ source file.
// Usage: about_painter OUTPUT.cpp
//
// The first picture is a lake at sunset under the program's name in big pixel letters,
// reduced to an adaptive 256-colour palette as a 256-colour bitmap would be; the second
// is a winter night with northern lights, kept in true colour. Everything is computed
// from fixed formulas and hashed noise, so every build paints the same pixels.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Channels run nominally from 0 to 1, but the operators don't clamp: added light may push one past
// 1, and it stays there through later mixing until Canvas::toRgb cuts it off.
struct Colour {
    double r = 0, g = 0, b = 0;
};

Colour operator+(Colour a, Colour b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Colour operator*(Colour a, double k) { return {a.r * k, a.g * k, a.b * k}; }
// Gives a at t = 0 and b at t = 1. Outside that range it extrapolates beyond the two colours, so
// callers clamp t where that matters.
Colour Mix(Colour a, Colour b, double t) { return a * (1 - t) + b * t; }
Colour Rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
// Eases from 0 to 1 with a flat slope at both edges, so masks built from it show no hard line.
// Smoothstep(26, 50, 32) has t = 0.25 and gives 0.15625. The edges must differ, since their
// distance is the divisor.
double Smoothstep(double edge0, double edge1, double v) {
    const double t = Clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// A colour along stops given as (position, colour), positions rising from 0 to 1.
Colour Gradient(const std::vector<std::pair<double, Colour>>& stops, double t) {
    // The list must not be empty. Positions at or before the first stop take its colour.
    if (t <= stops.front().first) return stops.front().second;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].first) {
            const double span = stops[i].first - stops[i - 1].first;
            // Here t lies above the previous stop and not above this one, so span is greater than
            // zero even if two stops share a position.
            return Mix(stops[i - 1].second, stops[i].second, (t - stops[i - 1].first) / span);
        }
    }
    // Past the last stop its colour simply continues: the winter sky divides y by 100 on a canvas
    // of 139 rows, so t reaches 1.38.
    return stops.back().second;
}

// Integer hashing instead of a library random generator keeps the pictures identical on
// every compiler and standard library.
double Hash(int x, int y, int seed) {
    // The casts come before the products so that the arithmetic wraps modulo 2^32, which is
    // defined for unsigned values; signed overflow would not be. Negative coordinates are valid
    // for the same reason.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    // A product carries changes only towards the higher bits, so the shifts fold the high bits
    // back into the low 24 that are kept.
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Dividing 24 bits by 2^24 gives a value from 0 up to but not including 1. Callers rely on
    // that: Hash times the width, cut to an integer, is always a valid column.
    return (h & 0xffffff) / 16777216.0;
}

// Hashes the two whole numbers around x and eases between them: x = 2.25 uses points 2 and 3 with
// s = 0.15625. floor, unlike a plain cast, keeps f from 0 to 1 for negative x too.
double Noise1(double x, int seed) {
    const int i = static_cast<int>(std::floor(x));
    const double f = x - i, s = f * f * (3 - 2 * f);
    return Hash(i, 0, seed) * (1 - s) + Hash(i + 1, 0, seed) * s;
}

// Noise1 in two directions: the four corners of the cell around the point are hashed, joined along
// x on the top and bottom sides, then joined along y.
double Noise2(double x, double y, int seed) {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const double fx = x - ix, fy = y - iy;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double top = Hash(ix, iy, seed) * (1 - sx) + Hash(ix + 1, iy, seed) * sx;
    const double bottom = Hash(ix, iy + 1, seed) * (1 - sx) + Hash(ix + 1, iy + 1, seed) * sx;
    return top * (1 - sy) + bottom * sy;
}

// Adds four layers of Noise1, each about twice as fine and half as strong. The weights 0.5, 0.25,
// 0.125 and 0.0625 sum to 0.9375, and dividing by that total restores the 0 to 1 range. Each call
// uses the seeds from seed to seed + 3.
double Fbm1(double x, int seed) {
    double sum = 0, amplitude = 0.5, total = 0;
    for (int octave = 0; octave < 4; ++octave) {
        sum += Noise1(x, seed + octave) * amplitude;
        total += amplitude;
        x *= 2.03;
        amplitude *= 0.5;
    }
    return sum / total;
}

// Both coordinates grow by the same factor in every layer, so a stretch chosen by the caller
// survives: x / 70 with y / 7 gives clouds ten times as wide as they are high.
double Fbm2(double x, double y, int seed) {
    double sum = 0, amplitude = 0.5, total = 0;
    for (int octave = 0; octave < 4; ++octave) {
        sum += Noise2(x, y, seed + octave) * amplitude;
        total += amplitude;
        x *= 2.03;
        y *= 2.03;
        amplitude *= 0.5;
    }
    return sum / total;
}

// Pixels lie row by row from the top left corner, with y growing downwards, and start black. Only
// at() trusts its coordinates; get() takes the nearest edge pixel, and the drawing methods skip
// what falls outside, so shapes may overhang the picture.
class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height)) {}

    int width() const { return width_; }
    int height() const { return height_; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // The caller must stay inside the canvas: x = width would land on the next row, and y = height
    // past the end of the vector.
    Colour& at(int x, int y) { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
    Colour get(int x, int y) const {
        x = std::clamp(x, 0, width_ - 1);
        y = std::clamp(y, 0, height_ - 1);
        return pixels_[static_cast<std::size_t>(y * width_ + x)];
    }
    // Accepts any alpha: zero or less leaves the pixel alone and more than 1 counts as 1. Callers
    // can therefore pass a distance to an edge directly as coverage.
    void blend(int x, int y, Colour c, double alpha) {
        if (inside(x, y) && alpha > 0) at(x, y) = Mix(at(x, y), c, Clamp01(alpha));
    }
    // Lays light over what is there instead of replacing it, as glow and stars need. The sum has
    // no upper limit here.
    void add(int x, int y, Colour c, double amount) {
        if (inside(x, y) && amount > 0) at(x, y) = at(x, y) + c * amount;
    }
    // x1 and y1 are exclusive, so rectangles that share a border don't overlap, and an empty or
    // reversed range draws nothing.
    void fillRect(int x0, int y0, int x1, int y1, Colour c, double alpha = 1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) blend(x, y, c, alpha);
    }
    // A disc with a soft one-pixel edge.
    void disc(double cx, double cy, double radius, Colour c, double alpha = 1) {
        // The margin of 2 takes in the soft rim, which reaches half a pixel past the radius, and
        // the fraction lost in the casts.
        for (int y = static_cast<int>(cy - radius - 2); y <= static_cast<int>(cy + radius + 2); ++y)
            for (int x = static_cast<int>(cx - radius - 2); x <= static_cast<int>(cx + radius + 2); ++x) {
                // Distance is measured from the pixel's centre, hence the added halves. Coverage
                // is full up to radius - 0.5, one half at the radius and zero from radius + 0.5.
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                blend(x, y, c, alpha * Clamp01(radius - d + 0.5));
            }
    }

    std::vector<std::uint32_t> toRgb() const {
        std::vector<std::uint32_t> out;
        out.reserve(pixels_.size());
        for (const Colour& c : pixels_) {
            // Clamping happens before rounding, so an overbright channel can't spill into its
            // neighbour's bits: {1.2, 0.5, 0} becomes 0xff8000. The top byte stays zero; main
            // fills it in.
            const auto channel = [](double v) { return static_cast<std::uint32_t>(std::lround(Clamp01(v) * 255)); };
            out.push_back((channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b));
        }
        return out;
    }

private:
    int width_, height_;
    std::vector<Colour> pixels_;
};

// A spruce: a narrow cone whose edge saws in and out at every tier of branches.
// `snow` whitens the upper side of each tier.
void Spruce(Canvas& canvas, double x, double base, double height, double width, Colour body, Colour snow,
            double snowAmount, int seed) {
    const double top = base - height;
    // A tier is a ninth of the height but at least 3 pixels, so small trees get fewer tiers: a
    // height of 52 gives about 5.8, a height of 14 gives 3.
    const double tier = std::max(3.0, height / 9);
    for (int y = static_cast<int>(top); y <= static_cast<int>(base); ++y) {
        const double down = (y - top) / height;
        // phase climbs from 0 to 1 down each tier and then drops back, which cuts the saw edge:
        // the half width grows from 55 to 100 percent of the cone's and snaps in again. The hash
        // shifts the tiers from one seed to another.
        const double phase = std::fmod((y - top) / tier + Hash(seed, 0, 7) * 0.7, 1.0);
        const double half = width / 2 * down * (0.55 + 0.45 * phase) + 0.6;
        // Up to 0.6 pixels in or out for the whole row, the same on both sides.
        const double jag = (Hash(seed, y, 3) - 0.5) * 1.2;
        for (int px = static_cast<int>(x - half - 2); px <= static_cast<int>(x + half + 2); ++px) {
            const double edge = half + jag - std::abs(px + 0.5 - x);
            if (edge <= -0.5) continue;
            Colour c = body;
            // Snow falls by chance per pixel, thinning down the tier. With snowAmount 0.7 the
            // chance is 0.7 at phase 0 and about 0.16 at phase 0.35, below which there is none.
            if (snowAmount > 0 && phase < 0.35 && Hash(px, y, seed) < snowAmount * (1 - phase * 2.2))
                c = Mix(body, snow, 0.85);
            canvas.blend(px, y, c, Clamp01(edge + 0.5));
        }
    }
    // The trunk shows only under the lowest tier.
    canvas.fillRect(static_cast<int>(x) - 1, static_cast<int>(base), static_cast<int>(x) + 1,
                    static_cast<int>(base + std::max(2.0, height / 14)), Mix(body, Rgb(40, 25, 15), 0.5));
}

// The program's name in big pixel letters: each cell of the bitmap becomes a bevelled
// block, and the blocks of one letter share one gold gradient.
void PixelTitle(Canvas& canvas, int left, int top, int cell) {
    // Each glyph has ten rows, matching rows below, and its rows must be equally long because the
    // loops take the width from the first one.
    const std::vector<std::vector<std::string>> letters = {
        {"##.....##", "##.....##", ".##...##.", ".##...##.", ".##...##.", "..##.##..", "..##.##..", "..##.##..",
         "...###...", "....#...."},
        {".......", ".......", ".......", ".#####.", ".....##", ".######", "##...##", "##...##", "##..###", ".###.##"},
        {".....", ".##..", ".##..", "#####", ".##..", ".##..", ".##..", ".##..", ".##..", "..###"},
        {"......", "......", "......", "##.###", "####..", "###...", "##....", "##....", "##....", "##...."},
        {".......", ".......", ".......", ".#####.", "##...##", "##...##", "##...##", "##...##", "##...##", ".#####."},
    };
    // Cells outside the glyph count as empty, so the outermost cells get a bevel without a special
    // case.
    const auto set = [](const std::vector<std::string>& glyph, int gx, int gy) {
        return gy >= 0 && gy < static_cast<int>(glyph.size()) && gx >= 0 &&
               gx < static_cast<int>(glyph[static_cast<std::size_t>(gy)].size()) &&
               glyph[static_cast<std::size_t>(gy)][static_cast<std::size_t>(gx)] == '#';
    };
    const int rows = 10;
    // Pass 0 lays the shadows of all letters and pass 1 the faces, so no shadow can darken a face.
    // The shadow squares are cell sized and meet without overlap, which keeps the shadow even.
    for (int pass = 0; pass < 2; ++pass) {
        int x0 = left;
        for (const auto& glyph : letters) {
            for (int gy = 0; gy < rows; ++gy) {
                for (int gx = 0; gx < static_cast<int>(glyph[0].size()); ++gx) {
                    if (!set(glyph, gx, gy)) continue;
                    const int bx = x0 + gx * cell, by = top + gy * cell;
                    if (pass == 0) {
                        canvas.fillRect(bx + 3, by + 3, bx + cell + 3, by + cell + 3, Rgb(40, 18, 50), 0.45);
                        continue;
                    }
                    for (int y = 0; y < cell; ++y) {
                        for (int x = 0; x < cell; ++x) {
                            // Measured over the letter's full height, not the cell's: with 5-pixel
                            // cells, the top of row 5 is 25 / 50 = 0.5, exactly the middle stop.
                            const double t = (gy * cell + y) / double(rows * cell);
                            Colour c = Gradient({{0, Rgb(255, 246, 190)}, {0.5, Rgb(255, 208, 90)}, {1, Rgb(226, 118, 36)}}, t);
                            // A side is bevelled only where the neighbouring cell is empty, so
                            // adjoining cells merge into one stroke.
                            const bool edgeTop = y == 0 && !set(glyph, gx, gy - 1);
                            const bool edgeLeft = x == 0 && !set(glyph, gx - 1, gy);
                            const bool edgeBottom = y == cell - 1 && !set(glyph, gx, gy + 1);
                            const bool edgeRight = x == cell - 1 && !set(glyph, gx + 1, gy);
                            // The dark sides are tested first and win at corners where a light and
                            // a dark side meet.
                            if (edgeBottom || edgeRight) c = Rgb(130, 56, 20);
                            else if (edgeTop || edgeLeft) c = Rgb(255, 255, 235);
                            else if (x == cell - 1 || y == cell - 1) c = c * 0.93;  // the faint seams between cells
                            canvas.blend(bx + x, by + y, c, 1);
                        }
                    }
                }
            }
            // Moves on by the glyph's width plus one empty cell: nine columns of 5 pixels advance
            // by 50.
            x0 += (static_cast<int>(glyph[0].size()) + 1) * cell;
        }
    }
}

// Paints from back to front. Everything above the horizon has to be finished before the water,
// which copies it; the near shore and the title come after, so they are not reflected.
Canvas PaintLake() {
    Canvas canvas(345, 362);
    const int horizon = 104;
    const double sunX = 206, sunY = 101, sunRadius = 17;

    for (int y = 0; y < horizon; ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            Colour c = Gradient({{0, Rgb(34, 36, 92)}, {0.35, Rgb(86, 64, 136)}, {0.62, Rgb(178, 92, 132)},
                                 {0.84, Rgb(238, 134, 104)}, {1, Rgb(255, 196, 118)}},
                                y / double(horizon));
            // Stretching the vertical distance by 1.6 makes the glow wider than it is high. Its
            // strength is 0.55 at the sun and about 0.2 at a distance of 38.
            const double d = std::hypot(x - sunX, (y - sunY) * 1.6);
            c = c + Rgb(255, 170, 90) * (0.55 * std::exp(-d / 38.0));
            // Thin clouds, lit from below by the sun.
            const double band = Smoothstep(26, 50, y) * (1 - Smoothstep(70, 92, y));
            // Noise below 0.52 leaves clear sky, and band confines the clouds to rows 26 to 92
            // with soft limits.
            const double cloud = Smoothstep(0.52, 0.75, Fbm2(x / 70.0, y / 7.0, 11)) * band;
            // The cloud colour runs from purple at row 30 to warm pink at row 80, close to the
            // sun.
            c = Mix(c, Mix(Rgb(255, 176, 150), Rgb(120, 70, 120), Clamp01((80 - y) / 50.0)), cloud * 0.6);
            canvas.at(x, y) = c;
        }
    }
    for (int i = 0; i < 40; ++i) {
        // Stars stay in the top 34 rows, where the sky is darkest, and their random part fades
        // towards the lowest of those rows.
        const int x = static_cast<int>(Hash(i, 1, 21) * canvas.width()), y = static_cast<int>(Hash(i, 2, 21) * 34);
        canvas.blend(x, y, Rgb(255, 250, 230), 0.35 + 0.5 * Hash(i, 3, 21) * (1 - y / 34.0));
    }

    canvas.disc(sunX, sunY, sunRadius + 3, Rgb(255, 214, 140), 0.35);
    canvas.disc(sunX, sunY, sunRadius, Rgb(255, 238, 176));

    // Far hills, then the forested shores on both sides.
    for (int x = 0; x < canvas.width(); ++x) {
        // Smaller y is higher, so the noise raises the hills by up to 13 rows, while the last term
        // lowers them by 7 around the sun to keep it in view.
        const double ridge = horizon - 6 - 13 * Fbm1(x / 55.0, 31) + 7 * std::exp(-std::pow((x - sunX) / 30.0, 2));
        for (int y = static_cast<int>(ridge); y < horizon; ++y)
            canvas.blend(x, y, Mix(Rgb(104, 74, 128), Rgb(70, 50, 100), (y - ridge) / 14.0), Clamp01(y - ridge + 1));
    }
    const Colour forest = Rgb(22, 34, 40);
    for (int x = 0; x < canvas.width(); ++x) {
        // Without its noise the left shore sinks from row 66 and meets the horizon near column
        // 105; the right one rises towards the picture's edge.
        const double leftShore = 66 + 0.36 * x + 6 * Fbm1(x / 20.0, 41);
        const double rightShore = 96 - 0.5 * (x - 250) + 4 * Fbm1(x / 18.0, 43);
        // 999 lies below the horizon and means no shore here. Columns 160 to 230 get it from both
        // sides, so the row loop doesn't run and the water stays open.
        const double shore = std::min(x < 160 ? leftShore : 999, x > 230 ? rightShore : 999);
        for (int y = static_cast<int>(shore); y < horizon; ++y) canvas.blend(x, y, forest, Clamp01(y - shore + 1));
    }
    for (int i = 0; i < 46; ++i) {
        const double x = i * 4.2 + Hash(i, 0, 51) * 3;
        const double base = 68 + 0.36 * x;
        // x only grows, since the step of 4.2 exceeds the random 3, so the first tree too near the
        // water ends the row. This happens near column 94, well before 46 trees, and also keeps 1
        // - x / 200 positive.
        if (base > horizon - 2) break;
        Spruce(canvas, x, base + 2, 14 + 16 * Hash(i, 1, 51) * (1 - x / 200), 7 + 3 * Hash(i, 2, 51), forest, {}, 0, i);
    }
    // Trees grow taller away from the water, reaching their full range at column 300. Seeds from
    // 100 keep their shapes apart from the left shore's.
    for (int i = 0; i < 30; ++i) {
        const double x = 246 + i * 3.6 + Hash(i, 0, 53) * 3;
        const double base = 98 - 0.5 * (x - 250);
        Spruce(canvas, x, std::min<double>(base, horizon) + 2, 12 + 14 * Hash(i, 1, 53) * std::min(1.0, (x - 240) / 60),
               6 + 3 * Hash(i, 2, 53), forest, {}, 0, 100 + i);
    }
    // The sun's warm edge on the shores facing it.
    for (int y = 40; y < horizon; ++y)
        for (int x = 1; x < canvas.width(); ++x) {
            const Colour here = canvas.get(x, y), before = canvas.get(x - 1, y);
            const bool dark = here.r + here.g + here.b < 0.5;
            if (dark && (before.r + before.g + before.b > 1.0) && x < sunX)
                canvas.blend(x, y, Rgb(190, 90, 60), 0.35);
        }

    // The lake mirrors the scene above, broken by ripples, with the sun's glitter path.
    for (int y = horizon; y < canvas.height(); ++y) {
        const double depth = (y - horizon) / double(canvas.height() - horizon);
        for (int x = 0; x < canvas.width(); ++x) {
            // The swing grows from 0.8 at the horizon to 5.8 at the bottom, so nearer water breaks
            // the image more.
            const double ripple = std::sin(y * 0.9 + Noise1(x / 9.0 + y, 61) * 5) * (0.8 + depth * 5);
            // Row 104 mirrors row 103, row 105 mirrors 102, and so on. The clamp is needed at both
            // ends: water deeper than the sky is high repeats the top row, and no ripple can read
            // a water row that is already painted.
            const int sourceY = std::clamp(2 * horizon - y - 1 + static_cast<int>(std::lround(ripple * 0.6)), 0, horizon - 1);
            // May fall outside the picture; get() then repeats the edge column.
            const int sourceX = x + static_cast<int>(std::lround(ripple * 0.8));
            // Deeper water shows less reflection: the share of dark blue rises from 18 to 73
            // percent and is complete at depth 0.7.
            Colour c = Mix(canvas.get(sourceX, sourceY) * 0.82, Rgb(26, 34, 72), 0.18 + 0.55 * Smoothstep(0, 0.7, depth));
            const double streak = Fbm2(x / 40.0, y / 1.6, 67);
            if (streak > 0.62) c = c + Rgb(255, 190, 150) * ((streak - 0.62) * 0.5 * (1 - depth));
            // The path is centred under the sun and widens downwards, with a spread of 10 pixels
            // at the horizon and 45 a hundred rows below.
            const double path = std::exp(-std::pow((x - sunX) / (10 + (y - horizon) * 0.35), 2));
            const double glitter = Smoothstep(0.45, 0.8, Noise2(x / 3.0, y / 1.3, 71)) * path * (1 - depth * 0.8);
            c = Mix(c, Rgb(255, 222, 150), glitter * 0.9);
            canvas.at(x, y) = c;
        }
    }
    // The near shore below the visible part: granite rocks and reeds.
    for (int x = 0; x < canvas.width(); ++x) {
        // The ground's edge lies between rows 318 and 334, and it covers water already painted
        // there.
        const double ground = 318 + 16 * Fbm1(x / 45.0, 81);
        for (int y = static_cast<int>(ground); y < canvas.height(); ++y)
            canvas.blend(x, y, Mix(Rgb(58, 52, 48), Rgb(30, 28, 30), Noise2(x / 6.0, y / 6.0, 83)), Clamp01(y - ground + 1));
    }
    for (int i = 0; i < 9; ++i) {
        const double cx = 20 + i * 38 + Hash(i, 0, 85) * 14, cy = 322 + Hash(i, 1, 85) * 10, r = 9 + Hash(i, 2, 85) * 9;
        for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
            for (int x = static_cast<int>(cx - 2 * r); x <= static_cast<int>(cx + 2 * r); ++x) {
                // Dividing the axes by 1.7 and 0.75 turns the circle into a flat boulder, which
                // still fits the scanned box of 2r by r on each side of the centre.
                const double d = std::hypot((x - cx) / 1.7, (y - cy) / 0.75);
                // Light comes from above and a little from the left: on the centre column the top
                // reaches 1 and the bottom about 0.375.
                const double light = Clamp01(0.75 - (y - cy) / r * 0.5 - (x - cx) / r * 0.15);
                canvas.blend(x, y, Mix(Rgb(62, 56, 54), Rgb(150, 134, 124), light), Clamp01(r - d + 0.5));
            }
    }
    // Reeds are drawn upwards from the bottom row. The sideways shift grows with k squared, so a
    // stalk is straight at its root and bends at its tip, by at most about 30 pixels for the
    // tallest.
    for (int i = 0; i < 70; ++i) {
        const double x = Hash(i, 0, 87) * canvas.width(), height = 18 + Hash(i, 1, 87) * 26;
        for (int k = 0; k < static_cast<int>(height); ++k)
            canvas.blend(static_cast<int>(x + k * k * 0.004 * (Hash(i, 2, 87) - 0.5) * 8), canvas.height() - 1 - k,
                         Rgb(60, 82, 40), 0.9);
    }

    // The five glyphs and four gaps make 38 cells, so the title spans columns 50 to 239 and rows
    // 20 to 69.
    PixelTitle(canvas, 50, 20, 5);
    return canvas;
}

// Paints from back to front: the lights are added over the stars, which therefore shine through,
// and the hills then cover whatever reached below their tops.
Canvas PaintWinterNight() {
    Canvas canvas(294, 139);
    const int horizon = 100;

    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            canvas.at(x, y) = Gradient({{0, Rgb(4, 8, 26)}, {0.6, Rgb(12, 26, 62)}, {1, Rgb(34, 58, 100)}}, y / double(horizon));
    for (int y = 0; y < horizon; ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            // About 0.8 percent of the pixels pass, some 235 stars. The excess over the threshold
            // sets the brightness, at most 0.88, fading to nothing at the horizon.
            const double h = Hash(x, y, 5);
            if (h > 0.992) canvas.add(x, y, Rgb(255, 250, 235), (h - 0.992) * 110 * (1 - y / double(horizon)));
        }

    // Two curtains of northern lights: a sharp lower hem that fades upwards, split into rays.
    for (int curtain = 0; curtain < 2; ++curtain) {
        for (int x = 0; x < canvas.width(); ++x) {
            const double hem = (curtain == 0 ? 62 : 44) + 14 * std::sin(x / 41.0 + curtain * 2.1) + 5 * std::sin(x / 15.0 + curtain);
            // Where the noise is below 0.25 the curtain vanishes, which leaves gaps along it. The
            // second curtain is weaker throughout.
            const double strength = Smoothstep(0.25, 0.7, Fbm1(x / 50.0 + curtain * 9, 91)) * (curtain == 0 ? 1.0 : 0.7);
            const double rays = 0.5 + 0.5 * Noise1(x / 2.2 + curtain * 50, 93);
            for (int y = 0; y < horizon; ++y) {
                const double above = hem - y;
                // Both branches give 1 at the hem. Upwards the glow needs 20 rows to fall to 37
                // percent, downwards only 2, which makes the hem sharp.
                const double glow = above >= 0 ? std::exp(-above / 20.0) : std::exp(above / 2.0);
                const Colour tint = Mix(Rgb(70, 255, 150), Rgb(140, 70, 210), Clamp01(above / 45.0));
                canvas.add(x, y, tint, glow * strength * rays * 0.55);
            }
        }
    }

    // A crescent moon: a bright disc partly covered by one of the sky's colour.
    const double moonX = 252, moonY = 20;
    for (int y = 0; y < 45; ++y)
        for (int x = 220; x < 285; ++x) canvas.add(x, y, Rgb(200, 210, 255), 0.18 * std::exp(-std::hypot(x - moonX, y - moonY) / 12));
    canvas.disc(moonX, moonY, 8, Rgb(250, 246, 222));
    // The covering colour is read at (266, 17), outside both discs, so it holds sky with the
    // moon's glow in it. Moving the sample inside the bright disc would hide the crescent.
    canvas.disc(moonX + 4, moonY - 3, 7, canvas.get(static_cast<int>(moonX) + 14, static_cast<int>(moonY) - 3));

    // Snowy hills with a band of distant forest along their tops.
    for (int x = 0; x < canvas.width(); ++x) {
        const double far = horizon - 4 - 10 * Fbm1(x / 40.0, 101);
        for (int y = static_cast<int>(far); y < canvas.height(); ++y)
            canvas.blend(x, y, Mix(Rgb(150, 170, 210), Rgb(110, 130, 180), Clamp01((y - far) / 12.0)), Clamp01(y - far + 1));
        // The near hill is painted after the far one in the same column and covers its lower part.
        const double near = 112 + 6 * std::sin(x / 60.0) + 4 * Fbm1(x / 25.0, 103);
        for (int y = static_cast<int>(near); y < canvas.height(); ++y) {
            const double shade = Fbm2(x / 30.0, y / 8.0, 105);
            canvas.blend(x, y, Mix(Rgb(226, 234, 250), Rgb(160, 178, 220), shade * 0.7), Clamp01(y - near + 1));
        }
    }
    for (int i = 0; i < 70; ++i) {
        const double x = i * 4.3 + Hash(i, 0, 107) * 3;
        // Must stay the same formula and seed as the far hills above, or the trees would float or
        // sink. The extra 3 rows plant their feet in the snow.
        const double ridge = horizon - 4 - 10 * Fbm1(x / 40.0, 101);
        Spruce(canvas, x, ridge + 3, 5 + 6 * Hash(i, 1, 107), 3 + 2 * Hash(i, 2, 107), Rgb(26, 38, 60), {}, 0, 300 + i);
    }

    // The cabin: red walls, white corners, a snowy roof and one warm window.
    const int cabinLeft = 176, cabinRight = 214, cabinBase = 119, eaves = 104;
    // Warm light on the snow, added from one row below the cabin and spread 2.2 times as wide as
    // it is deep.
    for (int y = cabinBase + 1; y < cabinBase + 14; ++y)
        for (int x = cabinLeft - 30; x < cabinRight + 30; ++x) {
            const double d = std::hypot((x - 196) / 2.2, y - cabinBase);
            canvas.add(x, y, Rgb(255, 170, 80), 0.35 * std::exp(-d / 6));
        }
    canvas.fillRect(cabinLeft, eaves, cabinRight, cabinBase, Rgb(142, 32, 28));
    // A darker line every third row divides the wall into boards; the white corners come
    // afterwards to cover the line ends.
    for (int y = eaves; y < cabinBase; y += 3) canvas.fillRect(cabinLeft, y, cabinRight, y + 1, Rgb(112, 24, 22));
    canvas.fillRect(cabinLeft, eaves, cabinLeft + 2, cabinBase, Rgb(236, 232, 222));
    canvas.fillRect(cabinRight - 2, eaves, cabinRight, cabinBase, Rgb(236, 232, 222));
    canvas.fillRect(190, 108, 202, 116, Rgb(236, 232, 222));
    // The pane leaves one pixel of the white frame around it, and the two bars must follow the
    // pane to stay visible.
    canvas.fillRect(191, 109, 201, 115, Rgb(255, 206, 96));
    canvas.fillRect(195, 109, 197, 115, Rgb(236, 232, 222));
    canvas.fillRect(191, 111, 201, 112, Rgb(236, 232, 222));
    // The chimney precedes the roof, which hides its foot.
    canvas.fillRect(205, 92, 209, 101, Rgb(80, 30, 26));
    for (int y = 0; y < 14; ++y) {
        // The half width grows by 1.55 a row, from 2.85 at the ridge to 23 at the eaves, past both
        // walls. The last two rows are darker, as the roof's shaded rim.
        const double half = 23 - (13 - y) * 1.55;
        canvas.fillRect(static_cast<int>(195 - half), eaves - 14 + y, static_cast<int>(195 + half + 1), eaves - 13 + y,
                        y < 12 ? Rgb(240, 244, 252) : Rgb(180, 194, 226));
    }
    // Seven puffs rise from the chimney, each larger and fainter; the opacity falls from 0.28 to
    // 0.10.
    for (int i = 0; i < 7; ++i)
        canvas.disc(208 + i * 2.2 + std::sin(i * 1.3) * 2, 88 - i * 5.5, 2 + i * 0.7, Rgb(170, 180, 205), 0.28 - i * 0.03);

    // Big snowy spruces at the left, the nearest last.
    const Colour spruce = Rgb(18, 44, 40), snow = Rgb(236, 242, 252);
    // The numbers are centre column, foot row, height and width, so this tree spans rows 70 to
    // 122. The last argument is the seed, different for each tree.
    Spruce(canvas, 58, 122, 52, 24, spruce, snow, 0.7, 1);
    Spruce(canvas, 30, 126, 70, 30, spruce, snow, 0.7, 2);
    Spruce(canvas, 84, 124, 38, 18, spruce, snow, 0.7, 3);
    Spruce(canvas, 262, 128, 46, 22, spruce, snow, 0.7, 4);
    Spruce(canvas, 282, 132, 30, 15, spruce, snow, 0.7, 5);
    return canvas;
}

// Median cut: split the box of colours with the widest channel at its median until
// there are `count` boxes, then give each box its mean.
std::vector<std::uint32_t> MedianCutPalette(const std::vector<std::uint32_t>& pixels, std::size_t count) {
    // Repeated colours stay in the box, so common ones weigh more in both the medians and the
    // means.
    std::vector<std::vector<std::uint32_t>> boxes{pixels};
    // k = 0, 1 and 2 pick red, green and blue by shifts of 16, 8 and 0.
    const auto channel = [](std::uint32_t c, int k) { return static_cast<int>((c >> (16 - 8 * k)) & 0xff); };
    const auto spread = [&](const std::vector<std::uint32_t>& box, int& widest) {
        int best = -1;
        for (int k = 0; k < 3; ++k) {
            int lo = 255, hi = 0;
            for (std::uint32_t c : box) lo = std::min(lo, channel(c, k)), hi = std::max(hi, channel(c, k));
            if (hi - lo > best) best = hi - lo, widest = k;
        }
        return best;
    };
    while (boxes.size() < count) {
        std::size_t pick = 0;
        double bestScore = -1;
        int axis = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            int k = 0;
            const int s = spread(boxes[i], k);
            // Weighing the spread by the root of the size favours large areas without ignoring
            // small, varied ones: spread 100 with 400 pixels scores 2000, spread 150 with 100
            // pixels 1500.
            const double score = s * std::sqrt(static_cast<double>(boxes[i].size()));
            // A spread above zero means at least two pixels, so neither half of a split is empty
            // and the means below never divide by zero.
            if (s > 0 && score > bestScore) bestScore = score, pick = i, axis = k;
        }
        // Each box holds a single colour by now, so the palette ends up shorter than count.
        if (bestScore < 0) break;
        std::vector<std::uint32_t>& box = boxes[pick];
        std::sort(box.begin(), box.end(), [&](std::uint32_t a, std::uint32_t b) { return channel(a, axis) < channel(b, axis); });
        // The upper half must be copied before the resize drops it. Five pixels split into two and
        // three. The cut goes by position, so equal colours can land in both halves.
        std::vector<std::uint32_t> upper(box.begin() + static_cast<std::ptrdiff_t>(box.size() / 2), box.end());
        box.resize(box.size() / 2);
        // This may move the boxes in memory, so the reference box must not be used after it.
        boxes.push_back(std::move(upper));
    }
    std::vector<std::uint32_t> palette;
    for (const auto& box : boxes) {
        double sum[3] = {0, 0, 0};
        for (std::uint32_t c : box)
            for (int k = 0; k < 3; ++k) sum[k] += channel(c, k);
        std::uint32_t c = 0;
        // Red goes in first and is shifted up twice, which gives the same 0xRRGGBB layout as the
        // pixels.
        for (int k = 0; k < 3; ++k) c = (c << 8) | static_cast<std::uint32_t>(std::lround(sum[k] / box.size()));
        palette.push_back(c);
    }
    return palette;
}

// Gives each pixel the palette entry with the smallest squared distance in red, green and blue.
// The palette is searched once per distinct colour and the answer kept in nearest. Indices are
// single bytes, so the palette may hold at most 256 entries.
std::vector<std::uint8_t> MapToPalette(const std::vector<std::uint32_t>& pixels, const std::vector<std::uint32_t>& palette) {
    std::map<std::uint32_t, std::uint8_t> nearest;
    std::vector<std::uint8_t> indices;
    indices.reserve(pixels.size());
    for (std::uint32_t c : pixels) {
        auto found = nearest.find(c);
        if (found == nearest.end()) {
            long best = -1;
            std::uint8_t bestIndex = 0;
            for (std::size_t i = 0; i < palette.size(); ++i) {
                long d = 0;
                for (int shift = 0; shift <= 16; shift += 8) {
                    const long delta = static_cast<long>((c >> shift) & 0xff) - static_cast<long>((palette[i] >> shift) & 0xff);
                    d += delta * delta;
                }
                // A negative best means nothing has been compared yet. The strict comparison gives
                // ties to the lower index, which keeps the result repeatable.
                if (best < 0 || d < best) best = d, bestIndex = static_cast<std::uint8_t>(i);
            }
            found = nearest.emplace(c, bestIndex).first;
        }
        indices.push_back(found->second);
    }
    return indices;
}

// One member of the pictures' struct: its declaration, or its initializer.
template <typename T>
void WriteMember(std::ostream& out, const char* type, const char* name, const std::vector<T>& values) {
    // The array's length comes from the same vector that WriteValues prints, so the two agree.
    out << "    " << type << " " << name << "[" << values.size() << "];\n";
}

// Writes one braced list for the struct's initializer; the comma after the last value is valid
// there.
template <typename T>
void WriteValues(std::ostream& out, const std::vector<T>& values, int perLine, bool hex) {
    out << "    {";
    for (std::size_t i = 0; i < values.size(); ++i) {
        char text[16];
        // The cast makes the argument fit both formats and prints bytes as numbers, not
        // characters. The longest text, as in 0xff000000 with its comma, takes 12 bytes with the
        // terminator.
        std::snprintf(text, sizeof text, hex ? "0x%08x," : "%u,", static_cast<unsigned>(values[i]));
        out << (i % static_cast<std::size_t>(perLine) == 0 ? "\n        " : " ") << text;
    }
    out << "\n    },\n";
}

}  // namespace

// Paints both pictures, reduces the lake to a palette with one-byte indices, and builds the whole
// source text in memory before the output is opened. Returns 2 for wrong arguments and 1 if the
// file can't be written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: about_painter OUTPUT.cpp\n";
        return 2;
    }
    const Canvas lake = PaintLake();
    const std::vector<std::uint32_t> lakeRgb = lake.toRgb();
    std::vector<std::uint32_t> palette = MedianCutPalette(lakeRgb, 256);
    const std::vector<std::uint8_t> lakeIndices = MapToPalette(lakeRgb, palette);
    // toRgb leaves the top byte zero, so it is set to 0xff here for the palette and below for the
    // winter picture.
    for (std::uint32_t& c : palette) c |= 0xff000000u;

    // The canvas is gone after this statement, so its size, 294 by 139, is written out again in
    // the generated text and must change together with PaintWinterNight.
    std::vector<std::uint32_t> night = PaintWinterNight().toRgb();
    for (std::uint32_t& c : night) c |= 0xff000000u;

    std::ostringstream out;
    out << "// Generated by about_painter; change the painter, not this file.\n"
           "#include <cstdint>\n\n#include \"resources/resources.h\"\n\n"
           "namespace vatro::resources {\nnamespace {\n\n"
           "// Read only while the About box shows. In an ELF file they fill 64 KiB windows of their\n"
           "// own: the kernel maps the pages around a faulting one within such a window, so hot\n"
           "// data beside the pictures would bring them in too. The size of a struct is a multiple\n"
           "// of its alignment, so nothing follows them in their last window either.\n"
           "#if defined(__ELF__)\n#define VATRO_OWN_WINDOWS alignas(65536)\n#else\n#define VATRO_OWN_WINDOWS\n#endif\n"
           "struct VATRO_OWN_WINDOWS AboutPictures {\n";
    // These three members and the three value lists below must keep the same order, because the
    // generated initializer is matched by position.
    WriteMember(out, "std::uint32_t", "lakePalette", palette);
    WriteMember(out, "std::uint8_t", "lakeIndices", lakeIndices);
    WriteMember(out, "std::uint32_t", "winterNight", night);
    out << "};\n\nconstexpr AboutPictures kPictures = {\n";
    WriteValues(out, palette, 8, true);
    WriteValues(out, lakeIndices, 24, false);
    WriteValues(out, night, 8, true);
    out << "};\n\n}  // namespace\n\n"
           "const platform::Image& AboutPicture1() {\n"
        << "    static constexpr platform::Image image{" << lake.width() << ", " << lake.height()
        << ", nullptr, kPictures.lakeIndices, kPictures.lakePalette};\n"
        << "    return image;\n}\n\n"
           "const platform::Image& AboutPicture2() {\n"
        << "    static constexpr platform::Image image{294, 139, kPictures.winterNight};\n"
           "    return image;\n}\n\n"
           "MemoryRange AboutPicturesMemory() { return {&kPictures, sizeof kPictures}; }\n\n"
           "}  // namespace vatro::resources\n";

    std::ofstream output(argv[1], std::ios::trunc);
    output << out.str();
    // Closing before the test flushes what is still buffered, so a full disk is noticed. A file
    // that could not be opened fails the same test.
    output.close();
    if (!output) {
        std::cerr << argv[1] << ": error: cannot write\n";
        return 1;
    }
    return 0;
}
