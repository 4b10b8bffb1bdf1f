/*
 * Resamples pictures by area and caches the results. Spans() works out, per axis, how much of each
 * source cell a destination cell covers; SmoothScaled() multiplies the row and column shares into
 * pixel weights. SmoothImages::scaled() repeats that work when the key is new or the picture's
 * content has changed.
 */
#include "ui/smooth_images.h"

#include <algorithm>

namespace vatro::ui {

namespace {

// The share of every source cell in every destination cell along one axis, in units of
// 1/destination of a source cell, so that the sums stay exact integers.
struct Span {
    int first = 0;
    std::vector<std::int64_t> weights;
};

// Both axes are measured in source * destination units, where a destination cell is `source` long
// and a source cell `destination` long. Going from 2 cells to 3, the middle one runs from 2 to 4
// and takes 1 from each source cell. The weights of a span add up to `source`.
std::vector<Span> Spans(int source, int destination) {
    std::vector<Span> spans(static_cast<std::size_t>(destination));
    for (int d = 0; d < destination; ++d) {
        const std::int64_t from = static_cast<std::int64_t>(d) * source, to = from + source;
        Span& span = spans[static_cast<std::size_t>(d)];
        span.first = static_cast<int>(from / destination);
        for (int s = span.first; s < source && static_cast<std::int64_t>(s) * destination < to; ++s) {
            const std::int64_t left = std::max<std::int64_t>(from, static_cast<std::int64_t>(s) * destination);
            const std::int64_t right = std::min<std::int64_t>(to, static_cast<std::int64_t>(s + 1) * destination);
            span.weights.push_back(right - left);
        }
    }
    return spans;
}

}  // namespace

std::vector<std::uint32_t> SmoothScaled(const platform::Image& picture, int width, int height) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(std::max(0, width) * std::max(0, height)), 0);
    if (picture.empty() || width <= 0 || height <= 0) return out;
    const std::vector<Span> columns = Spans(picture.width, width), rows = Spans(picture.height, height);
    // The total weight behind one device pixel: the row weights add up to the picture's height and
    // the column weights to its width.
    const std::int64_t whole = static_cast<std::int64_t>(picture.width) * picture.height;
    for (int y = 0; y < height; ++y) {
        const Span& row = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x) {
            const Span& column = columns[static_cast<std::size_t>(x)];
            std::int64_t opaque = 0, r = 0, g = 0, b = 0;
            for (std::size_t j = 0; j < row.weights.size(); ++j) {
                for (std::size_t i = 0; i < column.weights.size(); ++i) {
                    const std::uint32_t p =
                        picture.at(column.first + static_cast<int>(i), row.first + static_cast<int>(j));
                    if ((p >> 24) == 0) continue;
                    const std::int64_t w = row.weights[j] * column.weights[i];
                    opaque += w;
                    r += w * ((p >> 16) & 0xff);
                    g += w * ((p >> 8) & 0xff);
                    b += w * (p & 0xff);
                }
            }
            // Skipped pixels stay 0, which is transparent. For a 2 by 2 picture the whole is 4, so
            // an opaque weight of 2 is painted and 1 is not.
            if (opaque == 0 || 2 * opaque < whole) continue;
            // Dividing by the opaque weight keeps transparent parts from darkening the edges.
            // Adding half of it first rounds to nearest: a sum of 510 over 4 gives 128.
            auto channel = [&](std::int64_t sum) { return static_cast<std::uint32_t>((sum + opaque / 2) / opaque); };
            out[static_cast<std::size_t>(y * width + x)] = 0xff000000u | channel(r) << 16 | channel(g) << 8 | channel(b);
        }
    }
    return out;
}

const platform::Image& SmoothImages::scaled(const platform::Image& picture, platform::Size size) {
    // The content hash catches a buffer that now holds another picture of the same size.
    std::uint64_t hash = 1469598103934665603ull;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) hash = (hash ^ picture.at(x, y)) * 1099511628211ull;
    // Map entries stay in place as others are added, so a returned reference remains valid; a
    // changed picture under the same key overwrites the image it refers to.
    Entry& entry = entries_[Key{picture.data(), picture.width, picture.height, size.width, size.height}];
    if (entry.image.pixels == nullptr || entry.hash != hash) {
        entry.hash = hash;
        entry.pixels = SmoothScaled(picture, size.width, size.height);
        // The image borrows the entry's pixels, so it has to be set again after they are replaced.
        entry.image = {size.width, size.height, entry.pixels.data()};
    }
    return entry.image;
}

}  // namespace vatro::ui
