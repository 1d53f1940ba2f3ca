#!/usr/bin/env python3
"""Writes Tarsk's demo song, resources/songs/tarsk-demo.mid: about 75 seconds in A minor for
eleven channels. Meant to be played with the demo setup (resources/tarsk-demo-setup.txt), which
gives every channel its program, output pair, volume and pan.

    tools/songs/tarsk_demo.py [OUTPUT_FILE]
"""
import struct
import sys
from pathlib import Path

from smf import track_chunk, variable_length

TICKS = 480  # per quarter note
BEAT = TICKS
BAR = 4 * BEAT
STEP = BEAT // 4  # sixteenth

# Channels, in the order of the demo setup.
BASS, KICK, SNARE, HAT, PAD, LEAD, KEYS, SEQUENCE, BELLS, SWEEP, CRASH = range(11)
CHOIR_PAD = 35  # the pad's program in the breakdown
WARM_PAD = 32

# Sections, in bars.
INTRO, VERSE, CHORUS, BREAKDOWN, FINALE, END = 0, 4, 12, 20, 24, 32

# i - VI - III - VII, the breakdown leans on iv - VI - VII - v.
CHORDS = [(57, 60, 64), (53, 57, 60), (48, 52, 55), (55, 59, 62)]  # Am F C G
BREAK_CHORDS = [(50, 53, 57), (53, 57, 60), (55, 59, 62), (52, 55, 59)]  # Dm F G Em


class Track:
    """One channel's events; written in time order, note-offs before note-ons at equal times
    so a repeated key is not cut by its own previous note."""

    def __init__(self, name, channel):
        self.channel = channel
        self.events = [(0, 0, b"\xff\x03" + variable_length(len(name)) + name.encode())]

    def add(self, tick, status, *data, order=1):
        self.events.append((tick, order, bytes([status | self.channel, *data])))

    def note(self, start, length, key, velocity):
        self.add(start, 0x90, key, velocity)
        self.add(start + length, 0x80, key, 0, order=0)

    def control(self, tick, number, value):
        self.add(tick, 0xB0, number, value)

    def program(self, tick, number):
        self.add(tick, 0xC0, number, order=0)

    def bend(self, tick, amount):
        """amount -1..1 of the bend range."""
        value = max(0, min(16383, round(8192 + amount * 8191)))
        self.add(tick, 0xE0, value & 0x7F, value >> 7)

    def ramp(self, start, end, first, last, steps, write):
        for i in range(steps + 1):
            write(start + (end - start) * i // steps, first + (last - first) * i / steps)

    def chunk(self):
        return track_chunk(self.events)


def chord_at(bar):
    if BREAKDOWN <= bar < FINALE:
        return BREAK_CHORDS[bar % 4]
    return CHORDS[bar % 4]


def conductor():
    track = Track("Tarsk demo", 0)
    track.events.append((0, 0, b"\xff\x51\x03" + struct.pack(">I", round(60_000_000 / 108))[1:]))
    track.events.append((0, 0, b"\xff\x58\x04\x04\x02\x18\x08"))
    # A little ritardando into the last chord.
    track.events.append(((END - 1) * BAR, 0, b"\xff\x51\x03" + struct.pack(">I", round(60_000_000 / 96))[1:]))
    return track


def pad():
    track = Track("Pad", PAD)
    track.program(0, WARM_PAD)
    for bar in range(INTRO, END):
        if bar == BREAKDOWN:
            track.program(bar * BAR, CHOIR_PAD)
        if bar == FINALE:
            track.program(bar * BAR, WARM_PAD)
        velocity = 70 if bar < VERSE else 80
        for key in chord_at(bar):
            track.note(bar * BAR, BAR - 10, key, velocity)
    for key in (57, 60, 64, 69):
        track.note(END * BAR, 2 * BAR, key, 80)
    return track


def bass():
    track = Track("Bass", BASS)
    # Eighths with an octave jump and a ghosted push into the next bar.
    pattern = [(0, 0, 3, 110), (3, 0, 1, 80), (4, 12, 2, 100), (6, 0, 2, 95),
               (8, 0, 3, 110), (11, 7, 1, 80), (12, 12, 2, 100), (14, 10, 2, 90)]
    for bar in range(VERSE, END):
        if BREAKDOWN <= bar < BREAKDOWN + 2:
            continue
        root = chord_at(bar)[0] - 24
        if root < 28:
            root += 12
        for step, offset, length, velocity in pattern:
            track.note(bar * BAR + step * STEP, length * STEP - 30, root + offset, velocity)
    # A slide down into the finale.
    start = (FINALE - 1) * BAR + 12 * STEP
    track.ramp(start, FINALE * BAR - 10, 0.0, -1.0, 16, lambda t, v: track.bend(t, v))
    track.bend(FINALE * BAR, 0.0)
    track.note(END * BAR, 2 * BAR, 33, 115)
    return track


def drums():
    kick, snare, hat, crash = (Track("Kick", KICK), Track("Snare", SNARE),
                               Track("Hat", HAT), Track("Crash", CRASH))
    for bar in range(VERSE, END):
        start = bar * BAR
        breakdown = BREAKDOWN <= bar < FINALE
        if not breakdown:
            for beat in range(4):
                kick.note(start + beat * BEAT, STEP, 60, 127)
            if bar % 2 == 1:
                kick.note(start + 14 * STEP, STEP, 60, 80)
        if bar >= CHORUS and not breakdown:
            for beat in (1, 3):
                snare.note(start + beat * BEAT, STEP * 2, 60, 105)
            if bar % 4 == 3:
                for step in (13, 14, 15):
                    snare.note(start + step * STEP, STEP, 60, 60 + step * 3)
        for step in range(16):
            if breakdown and step % 2:
                continue
            accent = 95 if step % 4 == 2 else 70 if step % 2 == 0 else 50
            hat.note(start + step * STEP, STEP // 2, 60, accent - (20 if breakdown else 0))
    for bar in (CHORUS, FINALE, END):
        crash.note(bar * BAR, 2 * BAR, 60, 110)
    kick.note(END * BAR, BEAT, 60, 120)
    # The breakdown builds back up with a snare roll.
    for step in range(16):
        snare.note((FINALE - 1) * BAR + step * STEP, STEP, 60, 50 + step * 4)
    return [kick, snare, hat, crash]


def keys():
    """Offbeat chord stabs held by the sustain pedal, which lifts each bar."""
    track = Track("Keys", KEYS)
    for bar in range(VERSE, END):
        if BREAKDOWN <= bar < FINALE:
            continue
        start = bar * BAR
        track.control(start + 5, 64, 127)
        for step in (2, 6, 10, 14):
            for key in chord_at(bar):
                track.note(start + step * STEP, STEP, key + 12, 72 if step in (6, 14) else 62)
        track.control(start + BAR - 15, 64, 0)
    return track


def sequence():
    track = Track("Sequence", SEQUENCE)
    shape = [0, 2, 1, 2, 0, 2, 1, 3]  # chord tone indices; 3 is the octave
    for bar in range(INTRO + 2, END):
        chord = chord_at(bar)
        for step in range(16):
            index = shape[step % 8]
            key = chord[0] + 12 if index == 3 else chord[index]
            key += 12
            level = 55 + (bar - INTRO) * 2 if bar < VERSE else 78
            track.note(bar * BAR + step * STEP, STEP - 20, key, level + (12 if step % 4 == 0 else 0))
    return track


def bells():
    track = Track("Bells", BELLS)
    # Sparse answers to the pad in the intro and the breakdown.
    phrases = {INTRO: [(0, 76), (6, 72), (10, 69)], INTRO + 1: [(0, 77), (8, 72)],
               INTRO + 2: [(0, 79), (6, 76), (12, 72)], INTRO + 3: [(0, 74), (8, 71)]}
    for offset in range(4):
        phrases[BREAKDOWN + offset] = [(0, chord_at(BREAKDOWN + offset)[2] + 24),
                                       (6, chord_at(BREAKDOWN + offset)[1] + 24),
                                       (10, chord_at(BREAKDOWN + offset)[0] + 24)]
    for bar, notes in phrases.items():
        for step, key in notes:
            track.note(bar * BAR + step * STEP, 6 * STEP, key, 85)
    for bar in range(FINALE, END, 2):
        track.note(bar * BAR, 4 * STEP, 81, 70)
    track.note(END * BAR, 2 * BAR, 88, 80)
    return track


def sweep():
    """Rising sweeps into the verse, the chorus and the finale."""
    track = Track("Sweep", SWEEP)
    for bar in (VERSE, CHORUS, FINALE):
        track.note((bar - 2) * BAR, 2 * BAR - 20, 60, 90)
    return track


# The lead melody, phrase by phrase: (start in sixteenths, length in sixteenths, key).
LEAD_PHRASE_A = [(0, 6, 69), (6, 2, 72), (8, 8, 76),
                 (16, 6, 77), (22, 2, 76), (24, 8, 72),
                 (32, 6, 72), (38, 2, 74), (40, 8, 76),
                 (48, 4, 74), (52, 4, 71), (56, 8, 67)]
LEAD_PHRASE_B = [(0, 4, 76), (4, 4, 79), (8, 8, 81),
                 (16, 6, 77), (22, 2, 76), (24, 8, 77),
                 (32, 4, 79), (36, 4, 76), (40, 8, 72),
                 (48, 6, 74), (54, 2, 76), (56, 8, 74)]


def lead():
    track = Track("Lead", LEAD)
    for phrase_bar, phrase in ((CHORUS, LEAD_PHRASE_A), (CHORUS + 4, LEAD_PHRASE_B),
                               (FINALE, LEAD_PHRASE_A), (FINALE + 4, LEAD_PHRASE_B)):
        origin = phrase_bar * BAR
        for start, length, key in phrase:
            # Overlapping by a sixteenth lets the mono voice glide between notes.
            track.note(origin + start * STEP, length * STEP + (STEP if length >= 4 else -20), key, 100)
        # Vibrato swells on each long note through the modulation wheel.
        for start, length, _ in phrase:
            if length >= 8:
                begin = origin + (start + 2) * STEP
                end = origin + (start + length) * STEP
                track.ramp(begin, end, 0, 70, 8, lambda t, v: track.control(t, 1, round(v)))
                track.control(end + 5, 1, 0)
    # Bend up a whole tone into the chorus's first note, then a scoop at the end of each phrase.
    track.bend(CHORUS * BAR - STEP, -1.0)
    track.ramp(CHORUS * BAR, CHORUS * BAR + 3 * STEP, -1.0, 0.0, 12, lambda t, v: track.bend(t, v))
    for phrase_bar in (CHORUS + 4, FINALE + 4):
        fall = phrase_bar * BAR - 4 * STEP
        track.ramp(fall, phrase_bar * BAR - 10, 0.0, -0.5, 8, lambda t, v: track.bend(t, v))
        track.bend(phrase_bar * BAR, 0.0)
    # The last note: held with a slow vibrato swell and a final bend up to the fifth.
    last = END * BAR
    track.note(last, 2 * BAR, 76, 100)
    track.ramp(last + BEAT, last + 2 * BAR - BEAT, 0, 90, 16, lambda t, v: track.control(t, 1, round(v)))
    track.ramp(last + BAR, last + BAR + BEAT, 0.0, 0.5, 8, lambda t, v: track.bend(t, v))
    # Leave the wheel and the bend at rest for whatever the host plays next.
    track.bend(last + 2 * BAR + 10, 0.0)
    track.control(last + 2 * BAR + 10, 1, 0)
    return track


def song():
    tracks = [conductor(), pad(), bass(), *drums(), keys(), sequence(), bells(), sweep(), lead()]
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TICKS)
    return header + b"".join(t.chunk() for t in tracks)


def main():
    default = Path(__file__).resolve().parents[2] / "resources" / "songs" / "tarsk-demo.mid"
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else default
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_bytes(song())


if __name__ == "__main__":
    main()
