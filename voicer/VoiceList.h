// An intrusive list of voices, linked through the voices themselves, so moving a voice between
// the free and the active list never allocates.
#pragma once

#include "voicer/Voice.h"

#include <cstdint>

class VoiceList {
public:
    enum class Direction {
        headToTail,
        tailToHead,
    };

    // The voices of a list from one end to the other, for range-for. Each step reads the next
    // voice before handing out the current one, so the loop may move the voice it holds to
    // another list; it must not move any other.
    template <Direction direction> class Range {
    public:
        class Iterator {
        public:
            Iterator() noexcept = default;
            explicit Iterator(Voice* voice) noexcept
                : voice_(voice), following_(VoiceList::following<direction>(voice)) {}

            Voice& operator*() const noexcept { return *voice_; }
            Iterator& operator++() noexcept {
                voice_ = following_;
                following_ = VoiceList::following<direction>(voice_);
                return *this;
            }
            bool operator==(const Iterator& other) const noexcept { return voice_ == other.voice_; }

        private:
            Voice* voice_ = nullptr;
            Voice* following_ = nullptr;
        };

        explicit Range(Voice* first) noexcept : first_(first) {}
        Iterator begin() const noexcept { return Iterator(first_); }
        Iterator end() const noexcept { return Iterator(); }

    private:
        Voice* first_;
    };

    using HeadToTail = Range<Direction::headToTail>;
    using TailToHead = Range<Direction::tailToHead>;

    VoiceList() = default;
    VoiceList(const VoiceList&) = delete;
    VoiceList& operator=(const VoiceList&) = delete;

    [[nodiscard]] HeadToTail headToTail() const noexcept { return HeadToTail(head_); }
    [[nodiscard]] TailToHead tailToHead() const noexcept { return TailToHead(tail_); }
    [[nodiscard]] Voice* head() const noexcept { return head_; }
    [[nodiscard]] Voice* tail() const noexcept { return tail_; }
    [[nodiscard]] std::int32_t size() const noexcept { return size_; }

    // voice must be in no list.
    void pushHead(Voice& voice) noexcept {
        voice.prev = nullptr;
        voice.next = head_;
        if (head_ != nullptr) {
            head_->prev = &voice;
        } else {
            tail_ = &voice;
        }
        head_ = &voice;
        ++size_;
    }

    // voice must be in no list.
    void pushTail(Voice& voice) noexcept {
        voice.next = nullptr;
        voice.prev = tail_;
        if (tail_ != nullptr) {
            tail_->next = &voice;
        } else {
            head_ = &voice;
        }
        tail_ = &voice;
        ++size_;
    }

    // voice must be in this list.
    void remove(Voice& voice) noexcept {
        if (voice.prev != nullptr) {
            voice.prev->next = voice.next;
        } else {
            head_ = voice.next;
        }
        if (voice.next != nullptr) {
            voice.next->prev = voice.prev;
        } else {
            tail_ = voice.prev;
        }
        voice.next = nullptr;
        voice.prev = nullptr;
        --size_;
    }

    // Null when the list is empty.
    Voice* popHead() noexcept {
        Voice* const voice = head_;
        if (voice != nullptr) {
            remove(*voice);
        }
        return voice;
    }

private:
    template <Direction direction> static Voice* following(const Voice* voice) noexcept {
        if (voice == nullptr) {
            return nullptr;
        }
        return direction == Direction::headToTail ? voice->next : voice->prev;
    }

    Voice* head_ = nullptr;
    Voice* tail_ = nullptr;
    std::int32_t size_ = 0;
};
