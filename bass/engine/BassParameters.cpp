// Ostrel's value texts and the reading of typed values.
#include "bass/engine/BassParameters.h"

#include "protocol/TextFormat.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace {

constexpr bool rowsAreInNumberOrder() {
    for (std::int32_t i = 0; i < BassParameterNumber::kCount; ++i)
        if (kBassParameters[static_cast<std::size_t>(i)].number != i)
            return false;
    return true;
}
static_assert(rowsAreInNumberOrder(), "a parameter's row must sit at its number");

constexpr long kLowestDecibels = -96;
// Decibel texts are cut one character shorter than the others: -1.938 dB shows "-1.9".
constexpr std::int32_t kDecibelTextLength = kBassValueTextLength - 1;

// Leading whitespace and a sign, then digits up to the first other character; no digits reads
// as 0. Saturates rather than overflowing, so huge numbers stay out of range.
long readInteger(std::string_view text) noexcept {
    std::size_t at = 0;
    const auto next = [&] { return at < text.size() ? text[at] : '\0'; };
    while (next() == ' ' || (next() >= '\t' && next() <= '\r')) {
        ++at;
    }
    const bool negative = next() == '-';
    if (next() == '-' || next() == '+') {
        ++at;
    }
    long magnitude = 0;
    for (; next() >= '0' && next() <= '9'; ++at) {
        magnitude = std::min(magnitude * 10 + (next() - '0'), long{INT_MAX});
    }
    return negative ? -magnitude : magnitude;
}

} // namespace

void formatBassValue(std::int32_t number, float value, char* text) noexcept {
    if (text == nullptr) {
        return;
    }
    if (!isBassParameter(number)) {
        text[0] = '\0';
        return;
    }
    const BassValueText kind = kBassParameters[static_cast<std::size_t>(number)].text;
    if (kind == BassValueText::decibels) {
        KytPlugin::formatDecibels(value, text, kDecibelTextLength);
    } else {
        const auto percent = static_cast<std::int32_t>(value * 100.0f);
        std::snprintf(text, kBassValueTextLength + 1, "%d",
                      kind == BassValueText::lossPercent ? 100 - percent : percent);
    }
    text[kBassValueTextLength] = '\0';
}

std::optional<float> parseBassValue(std::int32_t number, std::string_view text) noexcept {
    if (!isBassParameter(number)) {
        return std::nullopt;
    }
    const BassValueText kind = kBassParameters[static_cast<std::size_t>(number)].text;
    const long typed = readInteger(text);
    if (kind == BassValueText::decibels) {
        if (typed < kLowestDecibels || typed > 0) {
            return std::nullopt;
        }
        return static_cast<float>(std::pow(10.0, typed / 20.0));
    }
    if (typed < 0 || typed > 100) {
        return std::nullopt;
    }
    const long percent = kind == BassValueText::lossPercent ? 100 - typed : typed;
    // The middle of the step, so the text shows the number typed; 100 can only reach the top.
    return std::min(static_cast<float>((percent + 0.5) / 100.0), 1.0f);
}
