// What the multi-timbral engine needs of a synthesizer voice beyond Voice: the program record
// the note plays, the three reactions to a change of that record, and the voice's entry in its
// channel's mono list.
#pragma once

#include "voicer/Voice.h"

namespace Halvern {

class PellVoices;
struct MonoListNode;
struct ProgramRecord;

class ProgramVoice : public Voice {
public:
    // The engine's addVoice supplies the effect.
    explicit ProgramVoice(PellVoices& owner) noexcept : engine(owner) {}

    // Each runs after a parameter write to programRecord, in the writer's thread while the
    // audio thread is kept out.
    // Tune, ranges, oscillator frequencies and bend.
    virtual void pitchUpdate() = 0;
    // The modulation mix and depths.
    virtual void modulationUpdate() = 0;
    // Every coefficient; reset (note start only) also clears the filter memory.
    virtual void fullUpdate(bool reset) = 0;
    // Whether the note may end, or be stolen, at one of the control grid's next points.
    [[nodiscard]] virtual bool mayEnd() const { return true; }

    PellVoices& engine;
    // The record the channel played when the note started; null before the first note. A
    // channel that moves to another program later leaves sounding notes on this one.
    const ProgramRecord* programRecord = nullptr;
    // The voice's entry in its channel's mono list, or null. The engine clears it when it
    // empties the list.
    MonoListNode* monoLink = nullptr;
};

} // namespace Halvern
