#!/usr/bin/env python3
"""Writes resources/songs/ostrel-groove.mid: a 45-second bass line for Ostrel in E minor at
100 bpm. Four sections, each on its own program (MIDI program change): a funk line with ghost
notes on Bassic Bass, a legato melody on Fretless that pitch bend lifts a whole tone, a slap
octave groove on Slap Frets, a sixteenth sequence on Synth Bass 3 whose Shape (controller 104)
opens up bar by bar, and a last low E back on Bassic Bass.

    tools/songs/ostrel_groove.py
"""
import struct
from pathlib import Path

from smf import track_chunk, variable_length

TICKS = 480  # per quarter note
SIXTEENTH = TICKS // 4
BAR = 16 * SIXTEENTH
BPM = 100

BASSIC_BASS, FRETLESS, SLAP_FRETS, SYNTH_BASS_3 = 0, 3, 10, 15
SHAPE = 104
CHANNEL_VOLUME = 7
BEND_CENTRE = 8192


class Track:
    def __init__(self):
        self.events = []  # (tick, order, bytes): at one tick, controls come before notes

    def meta(self, tick, kind, data):
        self.events.append((tick, 0, bytes([0xFF, kind]) + variable_length(len(data)) + data))

    def program(self, tick, number):
        self.events.append((tick, 1, bytes([0xC0, number])))

    def controller(self, tick, number, value):
        self.events.append((tick, 1, bytes([0xB0, number, value])))

    def bend(self, tick, semitones):
        value = BEND_CENTRE + round(semitones / 2 * BEND_CENTRE)
        value = max(0, min(16383, value))
        self.events.append((tick, 1, bytes([0xE0, value & 0x7F, value >> 7])))

    def note(self, tick, length, key, velocity):
        self.events.append((tick, 2, bytes([0x90, key, velocity])))
        self.events.append((tick + length, 0, bytes([0x80, key, 0])))

    def bar(self, start, pattern, transpose=0, gap=12):
        """pattern: (sixteenth, sixteenths long, key, velocity); notes end gap ticks early."""
        for step, length, key, velocity in pattern:
            self.note(start + step * SIXTEENTH, length * SIXTEENTH - gap, key + transpose, velocity)

    def chunk(self):
        return track_chunk(self.events)


E1, G1, A1, B1, C2, D2, E2, FS2, G2, A2, B2, D3 = 28, 31, 33, 35, 36, 38, 40, 42, 43, 45, 47, 50
GHOST = 38  # velocity of the muted, barely-there notes between the real ones

FUNK_ONE = [(0, 2, E1, 118), (3, 1, E1, GHOST), (4, 1, E2, 100), (6, 2, G1, 96), (8, 2, A1, 108),
            (10, 1, A1, GHOST), (11, 1, B1, 92), (12, 3, D2, 100), (15, 1, E2, 86)]
FUNK_TWO = [(0, 2, E1, 118), (3, 1, E1, GHOST), (4, 1, E2, 100), (6, 1, D2, 90), (7, 1, E2, 96),
            (8, 3, G2, 104), (11, 1, E2, 80), (12, 2, D2, 96), (14, 1, B1, 82), (15, 1, A1, 84)]
FUNK_TURN = [(0, 2, C2, 112), (3, 1, C2, GHOST), (4, 2, D2, 100), (6, 1, E2, 94), (7, 1, G2, 96),
             (8, 4, B1, 110), (12, 1, B1, GHOST + 10), (13, 1, D2, 90), (14, 1, FS2, 96),
             (15, 1, G2, 100)]

MELODY_ONE = [(0, 6, E2, 100), (6, 2, G2, 88), (8, 4, B2, 100), (12, 4, A2, 92)]
MELODY_TWO = [(0, 6, G2, 100), (6, 2, FS2, 86), (8, 7, E2, 96), (15, 1, D2, 76)]

SLAP = [(0, 1, E1, 122), (1, 1, E1, GHOST), (2, 1, E2, 108), (3, 1, E1, GHOST),
        (4, 1, G1, 116), (5, 1, G1, GHOST), (6, 1, G2, 104), (7, 1, G1, GHOST),
        (8, 1, A1, 120), (9, 1, A1, GHOST), (10, 1, A2, 108), (11, 1, A1, GHOST),
        (12, 1, B1, 114), (13, 1, B2, 98), (14, 1, D2, 100), (15, 1, E2, 106)]
SLAP_FILL = SLAP[:8] + [(8, 2, C2, 118), (10, 1, C2, GHOST), (11, 1, D2, 100), (12, 2, D2, 110),
                        (14, 1, FS2, 100), (15, 1, G2, 104)]

SEQUENCE = [(step, 1, key, 112 if step % 4 == 0 else 84 if step % 2 == 0 else 70)
            for step, key in enumerate([E1, E1, E2, E1, D2, E1, B1, E1,
                                        E1, E1, E2, E1, G2, FS2, D2, B1])]


def groove():
    track = Track()
    track.meta(0, 0x03, b"Ostrel groove")
    track.meta(0, 0x51, struct.pack(">I", round(60_000_000 / BPM))[1:])
    track.meta(0, 0x58, bytes([4, 2, 24, 8]))

    # Bars 1-4: the funk line, with a one-beat pickup into the Fretless section.
    track.program(0, BASSIC_BASS)
    for bar, pattern in enumerate([FUNK_ONE, FUNK_TWO, FUNK_ONE, FUNK_TURN]):
        track.bar(bar * BAR, pattern, transpose=5 if bar == 2 else 0)

    # Bars 5-8: legato melody; the second half bent up a whole tone, its last note a quarter
    # tone flat of that, before the bend comes home.
    start = 4 * BAR
    track.program(start, FRETLESS)
    track.controller(start, CHANNEL_VOLUME, 80)  # the fretless rings long: sit it back
    for bar, pattern in enumerate([MELODY_ONE, MELODY_TWO, MELODY_ONE, MELODY_TWO]):
        if bar == 2:
            track.bend(start + bar * BAR, 2)
        if bar == 3:
            track.bend(start + bar * BAR + 15 * SIXTEENTH, 1.5)
        track.bar(start + bar * BAR, pattern, gap=-20)  # slight overlaps: legato
    track.bend(start + 4 * BAR, 0)

    # Bars 9-12: thumb and pop.
    start = 8 * BAR
    track.program(start, SLAP_FRETS)
    track.controller(start, CHANNEL_VOLUME, 127)
    for bar in range(4):
        track.bar(start + bar * BAR, SLAP_FILL if bar == 3 else SLAP, gap=30)

    # Bars 13-16: the sequence, its pluck shape opening every bar.
    start = 12 * BAR
    track.program(start, SYNTH_BASS_3)
    for bar in range(4):
        track.controller(start + bar * BAR, SHAPE, 70 + 14 * bar)
        track.bar(start + bar * BAR, SEQUENCE, transpose=(0, 0, 5, 7)[bar], gap=40)

    # Bars 17-18: home on a long low E with an octave answer.
    start = 16 * BAR
    track.program(start, BASSIC_BASS)
    track.controller(start, CHANNEL_VOLUME, 99)
    track.bar(start, [(0, 2, E1, 120), (3, 1, E1, GHOST), (4, 1, E2, 104), (6, 10, E1, 110)])
    track.note(start + BAR, BAR - 60, E1, 96)
    return b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS) + track.chunk()


def main():
    out = Path(__file__).resolve().parents[2] / "resources" / "songs" / "ostrel-groove.mid"
    out.write_bytes(groove())


if __name__ == "__main__":
    main()
