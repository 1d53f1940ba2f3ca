// The voices sounding on a mono channel, oldest first, with the shared pool their entries come
// from. A new voice joining a full list makes the oldest voice not yet on its way out fade.
#pragma once

#include "synth/engine/ProgramVoice.h"

#include <array>
#include <cstdint>

namespace Halvern {

struct MonoListNode {
    ProgramVoice* voice = nullptr;
    MonoListNode* newer = nullptr;
    MonoListNode* older = nullptr;
    bool flagged = false; // its voice has been told to fade
};

// Fixed storage for the entries of all 16 lists: every voice holds at most one entry, so 128
// voices can never exhaust it, and playing allocates nothing.
class MonoListPool {
public:
    static constexpr std::int32_t kNodeCount = 514;

    MonoListPool() noexcept {
        for (std::int32_t i = kNodeCount - 1; i >= 0; --i) {
            give(&nodes_[i]);
        }
    }
    MonoListPool(const MonoListPool&) = delete;
    MonoListPool& operator=(const MonoListPool&) = delete;

    // Null when every node is in use.
    [[nodiscard]] MonoListNode* take() noexcept {
        MonoListNode* node = free_;
        if (node != nullptr) {
            free_ = node->newer;
            *node = MonoListNode{};
            --freeCount_;
        }
        return node;
    }

    void give(MonoListNode* node) noexcept {
        *node = MonoListNode{};
        node->newer = free_;
        free_ = node;
        ++freeCount_;
    }

    [[nodiscard]] std::int32_t freeCount() const noexcept { return freeCount_; }

private:
    std::array<MonoListNode, kNodeCount> nodes_{};
    MonoListNode* free_ = nullptr;
    std::int32_t freeCount_ = 0;
};

class MonoVoiceList {
public:
    // Voices that may sound at once before the oldest is made to fade.
    static constexpr std::int32_t kLimit = 1;

    // Answers the voice's new entry, or null when the pool is exhausted (the voice then plays
    // without mono limiting).
    [[nodiscard]] MonoListNode* join(MonoListPool& pool, ProgramVoice& voice) noexcept {
        MonoListNode* entry = pool.take();
        if (entry == nullptr) {
            return nullptr;
        }
        entry->voice = &voice;
        if (++count_ > kLimit) {
            fadeOldest(pool, voice);
        }
        entry->older = newest_;
        if (newest_ != nullptr) {
            newest_->newer = entry;
        } else {
            oldest_ = entry;
        }
        newest_ = entry;
        return entry;
    }

    // entry must belong to this list; null is ignored.
    void leave(MonoListPool& pool, MonoListNode* entry) noexcept {
        if (entry == nullptr) {
            return;
        }
        (entry->older != nullptr ? entry->older->newer : oldest_) = entry->newer;
        (entry->newer != nullptr ? entry->newer->older : newest_) = entry->older;
        --count_;
        pool.give(entry);
    }

    // Empties the list; its voices forget their entries.
    void clear(MonoListPool& pool) noexcept {
        for (MonoListNode* entry = oldest_; entry != nullptr;) {
            MonoListNode* const newer = entry->newer;
            entry->voice->monoLink = nullptr;
            pool.give(entry);
            entry = newer;
        }
        oldest_ = nullptr;
        newest_ = nullptr;
        count_ = 0;
    }

    [[nodiscard]] std::int32_t count() const noexcept { return count_; }

private:
    void fadeOldest(MonoListPool& pool, ProgramVoice& joining) noexcept {
        MonoListNode* entry = oldest_;
        while (entry != nullptr && entry->flagged) {
            entry = entry->newer;
        }
        if (entry == nullptr) {
            return;
        }
        entry->flagged = true;
        if (entry->voice == &joining || entry->voice->beginSteal()) {
            return;
        }
        // The voice cannot fade: it leaves the list now and must not keep a stale entry.
        entry->voice->monoLink = nullptr;
        leave(pool, entry);
    }

    MonoListNode* oldest_ = nullptr;
    MonoListNode* newest_ = nullptr;
    std::int32_t count_ = 0;
};

} // namespace Halvern
