// A song's channel events stamped with the sample frame they sound at.
#include "protocol/host/EventSchedule.h"

#include "protocol/host/TempoMap.h"

#include <algorithm>
#include <array>
#include <bitset>

namespace kyt {
namespace {

constexpr std::uint8_t kNoteOff = 0x80;
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kController = 0xB0;
constexpr std::uint8_t kSustainPedal = 64;

// Keys held and pedals down at the end of the song.
class HeldNotes {
public:
    // A note-on of velocity 0 is treated as a release. Each press adds one to the key's count, so
    // a key struck twice without release gets two note-offs at the end. A release with no counted
    // press is ignored, so the count never drops below zero.
    void track(const std::uint8_t* bytes) {
        const int channel = bytes[0] & 0x0F;
        const int kind = bytes[0] & 0xF0;
        if (kind == kNoteOn && bytes[2] > 0)
            ++held_[channel][bytes[1]];
        else if ((kind == kNoteOff || kind == kNoteOn) && held_[channel][bytes[1]] > 0)
            --held_[channel][bytes[1]];
        else if (kind == kController && bytes[1] == kSustainPedal)
            pedalDown_[static_cast<std::size_t>(channel)] = bytes[2] >= 64;
    }

    // All releases go at one frame: a velocity-0 note-off for each counted press, then a pedal-up
    // for each channel whose pedal is still down, taking channels 0 to 15 in turn.
    void releaseAll(std::uint64_t frame, std::vector<ScheduledEvent>& events) const {
        for (int channel = 0; channel < 16; ++channel) {
            const auto status = static_cast<std::uint8_t>(channel);
            for (int key = 0; key < 128; ++key)
                for (int n = 0; n < held_[channel][key]; ++n)
                    events.push_back(
                        {frame, {std::uint8_t(kNoteOff | status), std::uint8_t(key), 0}});
            if (pedalDown_[static_cast<std::size_t>(channel)])
                events.push_back({frame, {std::uint8_t(kController | status), kSustainPedal, 0}});
        }
    }

private:
    // Per channel and key, the presses not yet released.
    std::array<std::array<std::uint16_t, 128>, 16> held_{};
    std::bitset<16> pedalDown_;
};

} // namespace

EventSchedule::EventSchedule(const midifile::Song& song, std::uint32_t sampleRate) {
    const midifile::TempoMap tempo(song);
    events_.reserve(song.events.size());
    HeldNotes held;
    for (const midifile::ChannelEvent& e : song.events) {
        events_.push_back(
            {tempo.frameAt(e.tick, sampleRate), {e.bytes[0], e.bytes[1], e.bytes[2]}});
        held.track(e.bytes);
    }
    // The end is never earlier than the last event, so the releases appended at it keep the list
    // in order.
    endFrame_ = tempo.frameAt(song.endTick, sampleRate);
    if (!events_.empty())
        endFrame_ = std::max(endFrame_, events_.back().frame);
    held.releaseAll(endFrame_, events_);
}

std::size_t EventSchedule::maxEventsPerBlock(std::uint32_t blockSize) const {
    std::size_t most = 0;
    // Only consecutive events with the same block number are counted together, so frames must be
    // in order. With blockSize 512 and frames 100, 511, 512, the blocks are 0, 0, 1, giving runs
    // of 2 and 1 and a result of 2.
    for (std::size_t first = 0; first < events_.size();) {
        const std::uint64_t block = events_[first].frame / blockSize;
        std::size_t last = first;
        while (last < events_.size() && events_[last].frame / blockSize == block)
            ++last;
        most = std::max(most, last - first);
        first = last;
    }
    return most;
}

} // namespace kyt
