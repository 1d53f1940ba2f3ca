// Number texts for hosts, built in a scratch buffer and then cut to the caller's length.
#include "protocol/TextFormat.h"

#include "protocol/BoundedText.h"

#include <cmath>
#include <cstddef>
#include <string_view>

namespace KytPlugin {
namespace {

constexpr int kPrecision = 8;
constexpr std::string_view kHuge = "Huge!";

std::size_t bufferSize(std::int32_t maxLen) {
    return static_cast<std::size_t>(maxLen) + 1;
}

} // namespace

void formatFloat(float value, char* text, std::int32_t maxLen) noexcept {
    if (!text || maxLen < 0)
        return;
    const bool negative = value < 0;
    const double magnitude = std::fabs(static_cast<double>(value));
    if (!std::isfinite(magnitude) || magnitude > (negative ? 9999999.0 : 99999999.0)) {
        copyBounded(text, kHuge, bufferSize(maxLen));
        return;
    }

    // Sign, at most eight integer digits, the point and the fraction digits fit easily.
    char scratch[32];
    char* const integerEnd = scratch + 12;
    char* first = integerEnd;
    *--first = '.';
    int count = negative ? 2 : 1;
    // Every integer digit is written: the "Huge!" limits already keep the text short, and
    // stopping at eight characters would drop the leading digit of 12345678.
    double integer = std::floor(magnitude);
    do {
        *--first = static_cast<char>('0' + static_cast<int>(std::fmod(integer, 10.0)));
        ++count;
        integer = std::floor(integer / 10.0);
    } while (integer >= 1.0);
    if (negative)
        *--first = '-';

    char* last = integerEnd;
    if (count < kPrecision) {
        const int places = kPrecision - count;
        double fraction = std::fmod(magnitude, 1.0) * std::pow(10.0, places);
        for (int i = places - 1; i >= 0; --i) {
            if (fraction <= 0) {
                last[i] = '0';
            } else {
                last[i] = static_cast<char>('0' + static_cast<int>(std::fmod(fraction, 10.0)));
                fraction /= 10.0;
            }
        }
        last += places;
    }
    copyBounded(text, std::string_view(first, static_cast<std::size_t>(last - first)),
                bufferSize(maxLen));
}

void formatDecibels(float gain, char* text, std::int32_t maxLen) noexcept {
    if (!text || maxLen < 0)
        return;
    if (gain <= 0) {
        copyBounded(text, "-oo", bufferSize(maxLen));
        return;
    }
    formatFloat(static_cast<float>(20.0 * std::log10(static_cast<double>(gain))), text, maxLen);
}

void formatInteger(std::int32_t value, char* text, std::int32_t maxLen) noexcept {
    if (!text || maxLen < 0)
        return;
    if (value >= 100000000) {
        copyBounded(text, kHuge, bufferSize(maxLen));
        return;
    }
    char scratch[16];
    char* const end = scratch + sizeof scratch;
    char* first = end;
    // Wide enough to negate the most negative int32.
    std::int64_t magnitude = value < 0 ? -static_cast<std::int64_t>(value) : value;
    do {
        *--first = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (value < 0)
        *--first = '-';
    copyBounded(text, std::string_view(first, static_cast<std::size_t>(end - first)),
                bufferSize(maxLen));
}

} // namespace KytPlugin
