// Channel messages from an atom sequence, read without trusting its sizes beyond its own.
#include "lv2/MidiInput.h"

#include <lv2/atom/util.h>

#include <algorithm>
#include <cstring>

namespace KytLv2 {
namespace {

// The length of a channel message with this status byte, or 0 for anything else (system
// messages, data bytes).
std::size_t channelMessageLength(std::uint8_t status) {
    // Bytes below 0x80 are data bytes and 0xF0 and above are system messages, so both answer 0 and
    // the event is skipped.
    if (status < 0x80 || status >= 0xF0)
        return 0;
    const std::uint8_t kind = status & 0xF0;
    // Program change (0xC_) and channel pressure (0xD_) carry one data byte and all other channel
    // kinds carry two; for example 0xC3 gives 2 and 0xB3 gives 3.
    return kind == 0xC0 || kind == 0xD0 ? 2 : 3;
}

} // namespace

void MidiInput::begin(const LV2_Atom_Sequence* sequence, std::uint32_t frames) noexcept {
    // A null, mistyped or undersized sequence leaves both pointers null, so done() is true and
    // read() answers 0.
    at_ = end_ = nullptr;
    lastFrame_ = 0;
    // This is the last frame index of the run. A run of 0 frames still clamps every event to frame
    // 0.
    finalFrame_ = frames > 0 ? frames - 1 : 0;
    if (sequence == nullptr || sequence->atom.type != sequenceType_ ||
        sequence->atom.size < sizeof(LV2_Atom_Sequence_Body))
        return;
    // The atom's size counts from the body, which starts with LV2_Atom_Sequence_Body, so events
    // begin just past it and end_ is body plus size.
    const auto* body = reinterpret_cast<const std::uint8_t*>(&sequence->body);
    at_ = body + sizeof(LV2_Atom_Sequence_Body);
    end_ = body + sequence->atom.size;
}

std::size_t MidiInput::read(std::span<kyt::ScheduledEvent> out) noexcept {
    std::size_t count = 0;
    // When out fills up, at_ stays at the next unread event, so a later read() continues from
    // there.
    while (count < out.size() && at_ != end_) {
        const auto remaining = static_cast<std::size_t>(end_ - at_);
        if (remaining < sizeof(LV2_Atom_Event)) {
            at_ = end_;
            break;
        }
        LV2_Atom_Event header;
        // The header is copied out, so the read does not depend on at_'s alignment.
        std::memcpy(&header, at_, sizeof header);
        // remaining is at least a header here, so the subtraction cannot wrap.
        if (header.body.size > remaining - sizeof header) {
            at_ = end_;
            break;
        }
        const std::uint8_t* bytes = at_ + sizeof header;
        const std::size_t padded = lv2_atom_pad_size(sizeof header + header.body.size);
        // The step is rounded up to 8 bytes (16 + 3 = 19 becomes 24). A step reaching past the end
        // lands exactly on end_, so done() can compare for equality.
        at_ = padded >= remaining ? end_ : at_ + padded;

        // at_ has already moved on, so skipping here loses nothing.
        if (header.body.type != midiEventType_ || header.body.size == 0)
            continue;
        const std::size_t length = channelMessageLength(bytes[0]);
        if (length == 0 || header.body.size < length ||
            std::any_of(bytes + 1, bytes + length, [](std::uint8_t b) { return b >= 0x80; }))
            continue;
        const std::int64_t time = header.time.frames;
        // Negative times become 0, and then each time is held between the previous event's frame
        // and the final frame. For a 64-frame run with times 10, 5 and 80, the frames are 10, 10
        // and 63.
        const std::uint64_t frame =
            std::clamp(time < 0 ? 0 : static_cast<std::uint64_t>(time), lastFrame_, finalFrame_);
        lastFrame_ = frame;
        kyt::ScheduledEvent& event = out[count++];
        event.frame = frame;
        event.bytes[0] = bytes[0];
        event.bytes[1] = bytes[1];
        // Two-byte messages get a zero third byte.
        event.bytes[2] = length == 3 ? bytes[2] : 0;
    }
    return count;
}

} // namespace KytLv2
