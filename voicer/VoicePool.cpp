// Allocation, stealing and freeing over the free and active lists.
#include "voicer/VoicePool.h"

#include <utility>

void VoicePool::add(std::unique_ptr<Voice> voice) {
    if (!voice) {
        return;
    }
    free_.pushHead(*voice);
    owned_.push_back(std::move(voice));
}

Voice* VoicePool::allocateVoice(std::int32_t channel, std::int32_t key, bool atFront) {
    // Retrigger: a key struck again releases its sounding voice, which keeps its release tail.
    for (Voice& voice : active_.headToTail()) {
        if (voice.state == VoiceState::finished) {
            freeVoice(voice);
        } else if (voice.state == VoiceState::active && voice.channel == channel &&
                   voice.key == key && !voice.released) {
            releaseOrFree(voice);
        }
    }

    std::int32_t limit = size() / 2;
    if (limit_ > 0 && limit_ < limit) {
        limit = limit_;
    }
    // Stolen voices fade out in place and still count, so one steal per note is enough to keep
    // the sounding voices near the limit.
    if (active_.size() >= limit) {
        for (Voice& voice : active_.tailToHead()) {
            if (!voice.stolen) {
                stealVoice(voice);
                break;
            }
        }
    }

    Voice* voice = nullptr;
    if (active_.size() >= size()) {
        // The pool is exhausted: cut the oldest voice and reuse it.
        voice = active_.tail();
        if (voice == nullptr) {
            return nullptr;
        }
        voice->stopVoice();
        if (atFront) {
            active_.remove(*voice);
            active_.pushHead(*voice);
        }
    } else {
        voice = free_.popHead();
        if (atFront) {
            active_.pushHead(*voice);
        } else {
            active_.pushTail(*voice);
        }
    }
    voice->channel = channel;
    voice->key = key;
    return voice;
}

void VoicePool::freeVoice(Voice& voice) {
    voice.stopVoice();
    voice.state = VoiceState::free;
    voice.stolen = false;
    active_.remove(voice);
    free_.pushHead(voice);
}

bool VoicePool::releaseOrFree(Voice& voice) {
    if (voice.releaseNote(0.0)) {
        voice.setReleased(true);
        return true;
    }
    freeVoice(voice);
    return false;
}

void VoicePool::stealVoice(Voice& voice) {
    if (!voice.beginSteal() || voice.state == VoiceState::finished) {
        freeVoice(voice);
    } else {
        voice.stolen = true;
    }
}

void VoicePool::stealAboveLimit() {
    if (limit_ > 0 && active_.size() > limit_ && !active_.tail()->stolen) {
        stealVoice(*active_.tail());
    }
}

void VoicePool::freeAll() {
    for (Voice& voice : active_.headToTail()) {
        if (voice.state != VoiceState::free) {
            freeVoice(voice);
        }
    }
}
