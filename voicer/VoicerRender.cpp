// The render pass: every voice adds its block, starting and releasing at the frame its event
// asked for, inside this block or a later one.
#include "voicer/Voicer.h"

#include "protocol/AudioBuffers.h"

#include <algorithm>

void Voicer::renderVoices(float** inputs, float** outputs, std::int32_t frames) {
    VoiceGuard::Holder hold(guard_);
    renderVoicesHeld(inputs, outputs, frames);
}

void Voicer::renderVoicesHeld(float** inputs, float** outputs, std::int32_t frames) {
    if (frames <= 0) {
        return;
    }
    frameClock_ = wrappingAdd(frameClock_, frames);
    if (pool_.activeCount() == 0) {
        return;
    }

    pool_.stealAboveLimit();
    for (Voice& voice : pool_.active()) {
        switch (voice.state) {
        case VoiceState::finished:
            pool_.freeVoice(voice);
            break;
        case VoiceState::active:
            renderVoice(voice, inputs, outputs, frames);
            break;
        case VoiceState::free:
            break;
        }
    }
}

void Voicer::renderVoicesReplacing(float** inputs, float** outputs, std::int32_t frames) {
    KytPlugin::clearChannels(outputs, record_->outputCount, frames);
    renderVoices(inputs, outputs, frames);
}

// Small, so the pass inlines it: most blocks of most voices take this path.
void Voicer::renderVoice(Voice& voice, float** inputs, float** outputs, std::int32_t frames) {
    if (voice.startOffset != 0 || voice.noteOffOffset != 0) {
        renderVoiceAtOffsets(voice, inputs, outputs, frames);
        return;
    }
    if (voice.noteOffSeen &&
        (seenNoteOffRelease_ == SeenNoteOffRelease::everyBlock || !voice.released)) {
        pool_.releaseOrFree(voice);
    }
    // A voice freed just now still plays this block.
    voice.render(inputs, outputs, frames, 0);
}

void Voicer::renderVoiceAtOffsets(Voice& voice, float** inputs, float** outputs,
                                  std::int32_t frames) {
    std::int32_t start = voice.startOffset;
    std::int32_t noteOff = voice.noteOffOffset;

    if (start != 0 && frames <= start) {
        voice.setStartOffset(start - frames);
        if (noteOff != 0) {
            voice.setNoteOffOffset(noteOff - frames);
        }
        return;
    }
    start = std::max(start, 0);

    if (noteOff == 0) {
        voice.setStartOffset(0);
        renderShifted(voice, inputs, outputs, frames - start, start);
        return;
    }
    if (frames <= noteOff) {
        voice.setNoteOffOffset(noteOff - frames);
        voice.setStartOffset(0);
        renderShifted(voice, inputs, outputs, frames - start, start);
        return;
    }

    // A note-off that arrived before its note started releases the note as it starts.
    noteOff = std::max(noteOff, start);
    voice.setStartOffset(0);
    voice.setNoteOffOffset(0);
    if (noteOff > start) {
        renderShifted(voice, inputs, outputs, noteOff - start, start);
    }
    if (pool_.releaseOrFree(voice)) {
        renderShifted(voice, inputs, outputs, frames - noteOff, noteOff);
    }
}

void Voicer::renderShifted(Voice& voice, float** inputs, float** outputs, std::int32_t frames,
                           std::int32_t offset) {
    voice.render(shiftedInputs_.shift(inputs, record_->inputCount, offset),
                 shiftedOutputs_.shift(outputs, record_->outputCount, offset), frames, offset);
}
