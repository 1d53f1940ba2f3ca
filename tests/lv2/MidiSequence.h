// A MIDI input port's buffer as a host fills it for one run: an atom sequence of MIDI events in
// frame order, with room fixed at construction so refilling it never allocates.
#pragma once

#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

class MidiSequence {
public:
    MidiSequence(LV2_URID sequenceType, LV2_URID midiEventType, std::size_t capacity = 1 << 16)
        : midiEventType_(midiEventType), words_(capacity / sizeof(std::uint64_t)) {
        sequence()->atom.type = sequenceType;
        clear();
    }

    // No events.
    void clear() {
        sequence()->atom.size = sizeof(LV2_Atom_Sequence_Body);
        sequence()->body.unit = 0;
        sequence()->body.pad = 0;
    }
    // Appends one event of up to 3 bytes; false when the buffer is full.
    bool add(std::int64_t frame, std::initializer_list<std::uint8_t> bytes) {
        std::uint8_t data[3] = {};
        std::size_t size = 0;
        for (const std::uint8_t b : bytes)
            if (size < sizeof data)
                data[size++] = b;
        return addRaw(frame, midiEventType_, data, static_cast<std::uint32_t>(size));
    }
    // Appends an event of any type and body.
    bool addRaw(std::int64_t frame, LV2_URID type, const void* body, std::uint32_t size) {
        LV2_Atom_Sequence* seq = sequence();
        const std::size_t used = sizeof(LV2_Atom) + seq->atom.size;
        const std::size_t needed = lv2_atom_pad_size(sizeof(LV2_Atom_Event) + size);
        if (used + needed > words_.size() * sizeof(std::uint64_t))
            return false;
        auto* at = reinterpret_cast<std::uint8_t*>(seq) + used;
        LV2_Atom_Event event{};
        event.time.frames = frame;
        event.body.type = type;
        event.body.size = size;
        std::memcpy(at, &event, sizeof event);
        std::memcpy(at + sizeof event, body, size);
        seq->atom.size += static_cast<std::uint32_t>(needed);
        return true;
    }

    [[nodiscard]] LV2_Atom_Sequence* sequence() {
        return reinterpret_cast<LV2_Atom_Sequence*>(words_.data());
    }

private:
    LV2_URID midiEventType_;
    std::vector<std::uint64_t> words_;
};
