// Median cut over the distinct colours of a picture.
#include "tools/artwork/Palette.h"

#include <algorithm>
#include <array>
#include <map>

namespace Artwork {
namespace {

// One distinct colour, with its channels widened to int, and the number of pixels that have it.
struct Entry {
    std::array<int, 4> channels; // r, g, b, a
    std::size_t count;
};

// Packs r, g, b and a into one 32-bit key with red in the top byte, so the map below orders
// colours by red, then green, blue and alpha.
std::uint32_t key(Rgba8 c) {
    return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) |
           c.a;
}

// A group of distinct colours that will share one palette entry.
struct Box {
    std::vector<Entry> entries;

    // The channel with the widest spread and that spread.
    std::pair<int, int> widest() const {
        // Starting bestRange at -1 makes channel 0 win even with zero spread. A later channel
        // replaces it only with a strictly wider spread, so ties go to the earlier of r, g, b, a.
        // entries must not be empty.
        int best = 0;
        int bestRange = -1;
        for (int c = 0; c < 4; ++c) {
            const auto [low, high] = std::minmax_element(
                entries.begin(), entries.end(),
                [c](const Entry& a, const Entry& b) { return a.channels[c] < b.channels[c]; });
            if (high->channels[c] - low->channels[c] > bestRange) {
                best = c;
                bestRange = high->channels[c] - low->channels[c];
            }
        }
        return {best, bestRange};
    }

    // The mean of the box's colours weighted by pixel count, rounded half up: 3 pixels of red 10
    // and 1 of red 20 give (30 + 20) / 4 = 12.5, stored as 13.
    Rgba8 average() const {
        std::array<double, 4> sum{};
        double weight = 0;
        for (const Entry& e : entries) {
            for (int c = 0; c < 4; ++c)
                sum[c] += static_cast<double>(e.channels[c]) * e.count;
            weight += e.count;
        }
        const auto channel = [&](int c) {
            return static_cast<std::uint8_t>(sum[c] / weight + 0.5);
        };
        return {channel(0), channel(1), channel(2), channel(3)};
    }
};

} // namespace

IndexedPixels reduceToPalette(const Image& image, std::size_t maxColours) {
    std::vector<Rgba8> pixels;
    pixels.reserve(static_cast<std::size_t>(image.width()) * image.height());
    std::map<std::uint32_t, std::size_t> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            Rgba8 p = image.pixel(x, y);
            // Every fully transparent pixel becomes all zeros whatever its other channels, so all
            // of them share one key and one palette entry.
            if (p.a == 0)
                p = {};
            // Pixels are kept in row order so the indices come out in the same order.
            pixels.push_back(p);
            ++counts[key(p)];
        }

    // A single box starts out holding every distinct colour.
    std::vector<Box> boxes(1);
    for (const auto& [k, count] : counts)
        boxes[0].entries.push_back({{static_cast<int>(k >> 24), static_cast<int>((k >> 16) & 0xff),
                                     static_cast<int>((k >> 8) & 0xff), static_cast<int>(k & 0xff)},
                                    count});
    // Split the box with the widest channel at its weighted median until there are enough.
    while (boxes.size() < maxColours) {
        // boxes.size() marks that no box was found. Only a box with at least two colours can be
        // split, and because its colours are distinct its spread is then above zero.
        std::size_t chosen = boxes.size();
        int chosenRange = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].entries.size() < 2)
                continue;
            const int range = boxes[i].widest().second;
            // The comparison is strict, so among boxes with equal spread the earliest wins.
            if (range > chosenRange) {
                chosen = i;
                chosenRange = range;
            }
        }
        // Every box now holds one colour, so the palette is exact and has fewer than maxColours
        // entries.
        if (chosen == boxes.size())
            break;
        Box& box = boxes[chosen];
        const int channel = box.widest().first;
        std::sort(box.entries.begin(), box.entries.end(),
                  [channel](const Entry& a, const Entry& b) {
                      return a.channels[channel] < b.channels[channel];
                  });
        std::size_t total = 0;
        for (const Entry& e : box.entries)
            total += e.count;
        std::size_t running = 0;
        std::size_t cut = 1;
        // The cut takes entries until the lower part holds at least half the pixels, but stays
        // between 1 and size - 1 so neither half is empty. With counts 5, 1, 1, 3 (total 10),
        // running is 5 after the first entry and 2 × 5 ≥ 10, so cut is 1 and the upper box gets
        // the other three.
        for (; cut < box.entries.size() - 1; ++cut) {
            running += box.entries[cut - 1].count;
            if (2 * running >= total)
                break;
        }
        Box upper;
        upper.entries.assign(box.entries.begin() + static_cast<std::ptrdiff_t>(cut),
                             box.entries.end());
        // box must not be used after the push_back, which may move the vector's elements.
        box.entries.resize(cut);
        boxes.push_back(std::move(upper));
    }

    IndexedPixels result;
    // Each original colour key is mapped to the index of the box that holds it, so each pixel's
    // index is one lookup.
    std::map<std::uint32_t, std::uint8_t> indexOf;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // Rounding means a box whose weighted mean alpha is below 0.5 also ends up all zeros.
        Rgba8 colour = boxes[i].average();
        // A box holding only the transparent colour stays exactly transparent.
        if (colour.a == 0)
            colour = {};
        result.palette.push_back(colour);
        for (const Entry& e : boxes[i].entries)
            indexOf[key({static_cast<std::uint8_t>(e.channels[0]),
                         static_cast<std::uint8_t>(e.channels[1]),
                         static_cast<std::uint8_t>(e.channels[2]),
                         static_cast<std::uint8_t>(e.channels[3])})] = static_cast<std::uint8_t>(i);
    }
    result.indices.reserve(pixels.size());
    for (const Rgba8& p : pixels)
        result.indices.push_back(indexOf.at(key(p)));
    return result;
}

} // namespace Artwork
