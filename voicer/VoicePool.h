// The voices an allocator owns, kept in a free list and an active list, with the choice of a
// voice for every note and the stealing that keeps the sounding voices within a limit.
#pragma once

#include "voicer/Voice.h"
#include "voicer/VoiceList.h"

#include <cstdint>
#include <memory>
#include <vector>

class VoicePool {
public:
    VoicePool() = default;
    VoicePool(const VoicePool&) = delete;
    VoicePool& operator=(const VoicePool&) = delete;

    // Takes ownership; the voice joins the free list. A null voice is ignored.
    void add(std::unique_ptr<Voice> voice);

    void setLimit(std::int32_t n) noexcept { limit_ = n; } // 0 = none
    [[nodiscard]] std::int32_t limit() const noexcept { return limit_; }
    // Voices owned.
    [[nodiscard]] std::int32_t size() const noexcept {
        return static_cast<std::int32_t>(owned_.size());
    }
    // Voices in the active list: sounding, fading after a steal, or finished and not yet freed.
    [[nodiscard]] std::int32_t activeCount() const noexcept { return active_.size(); }
    // The active list, newest first.
    [[nodiscard]] VoiceList::HeadToTail active() const noexcept { return active_.headToTail(); }
    // The active list, oldest first.
    [[nodiscard]] VoiceList::TailToHead activeOldestFirst() const noexcept {
        return active_.tailToHead();
    }

    // A voice for a new note, placed newest (atFront) or oldest in the active list, with its
    // channel and key set. Releases the key's sounding voice, frees finished voices and steals
    // one voice when the limit is reached; cuts the oldest voice when none is free. Null only
    // when the pool owns no voice.
    [[nodiscard]] Voice* allocateVoice(std::int32_t channel, std::int32_t key, bool atFront);
    // Stops the voice and returns it to the free list.
    void freeVoice(Voice& voice);
    // Releases the voice, or frees it when it cannot release; answers whether it still sounds.
    bool releaseOrFree(Voice& voice);
    // A stolen voice fades out in place; one that cannot is freed.
    void stealVoice(Voice& voice);
    // After the limit was lowered: steals the oldest voice while more voices sound than it
    // allows, one per call, so they thin out instead of being cut all at once.
    void stealAboveLimit();
    void freeAll();

private:
    std::vector<std::unique_ptr<Voice>> owned_;
    VoiceList free_;
    VoiceList active_; // head newest, tail oldest
    std::int32_t limit_ = 0;
};
