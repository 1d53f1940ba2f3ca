#!/usr/bin/env python3
"""Writes tests/plugins/bend-glide.mid: seven seconds on channel 1 for the tests that render a
song at every way of cutting the render calls. One tick is one frame at 48 kHz, so each event
sits on the frame it names: bend sweeps of hundreds of events, mod wheel ramps under held notes,
legato notes of distant keys for a mono program with glide, and notes shorter than the 32-frame
control grid, released before their first grid point or on it.

    tools/songs/bend_glide.py
"""
import struct
from pathlib import Path

from smf import track_chunk

TICKS = 24000  # per quarter note: at 120 bpm one tick is one frame at 48 kHz
GRID = 32
BEND_CENTRE = 8192
MOD_WHEEL = 1


class Track:
    def __init__(self):
        self.events = []  # (frame, order, bytes): at one frame, controls come before notes

    def bend(self, frame, amount):
        """amount: -1..1 of the program's bend range."""
        value = max(0, min(16383, BEND_CENTRE + round(amount * BEND_CENTRE)))
        self.events.append((frame, 1, bytes([0xE0, value & 0x7F, value >> 7])))

    def wheel(self, frame, value):
        self.events.append((frame, 1, bytes([0xB0, MOD_WHEEL, value])))

    def note(self, frame, length, key, velocity):
        self.events.append((frame, 2, bytes([0x90, key, velocity])))
        self.events.append((frame + length, 0, bytes([0x80, key, 0])))

    def sweep(self, start, end, step, shape):
        """Events every step frames from start to end, shape(0..1) giving each one's value."""
        for frame in range(start, end, step):
            shape(frame, (frame - start) / (end - start))


def triangle(position):
    """0 up to 1, down to -1 and back to 0."""
    if position < 0.25:
        return 4 * position
    if position < 0.75:
        return 2 - 4 * position
    return 4 * position - 4


def song():
    track = Track()

    # 0-2 s: a high note bent an octave and more each way (173-frame steps, off the grid), a
    # second key joining legato halfway and gliding under the bend.
    track.note(100, 95_011 - 100, 84, 100)
    track.sweep(1_000, 90_000, 173, lambda f, p: track.bend(f, triangle(p)))
    track.bend(90_000, 0)
    track.note(40_007, 20_006, 91, 90)

    # 2-4 s: the wheel up and down under a held note, a fifth above gliding in and out.
    track.note(96_037, 90_000 - 32, 72, 110)
    track.sweep(96_100, 140_000, 311, lambda f, p: track.wheel(f, round(127 * p)))
    track.sweep(140_000, 184_000, 311, lambda f, p: track.wheel(f, round(127 * (1 - p))))
    track.wheel(184_000, 0)
    track.note(150_003, 20_006, 79, 96)

    # 4-6.5 s: overlapping notes leaping by octaves, each gliding from the last, with a gentle
    # bend over the first half.
    for i, key in enumerate([36, 60, 43, 79, 48, 96, 55]):
        track.note(192_000 + 15_000 * i + 7 * i, 20_000, key, 70 + 8 * i)
    track.sweep(200_001, 240_000, 401, lambda f, p: track.bend(f, 0.5 * triangle(p / 2)))
    track.bend(240_000, 0)

    # 6.5-7.1 s: notes that end before their first grid point (the last one on it), alone and over
    # a held note.
    for start, length, key in [(312_000 + 3, 20, 67), (314_976 + 29, 2, 74), (318_016 + 1, 30, 62)]:
        track.note(start, length, key, 100)
    track.note(320_000 + 11, 20_000, 60, 100)
    track.note(324_992 + 9, 11, 72, 120)
    track.note(330_016 + 31, 1, 84, 120)

    body = bytes([0xFF, 0x51, 0x03]) + struct.pack(">I", 500_000)[1:]
    track.events.append((0, 0, body))
    return b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS) + track_chunk(track.events)


def main():
    out = Path(__file__).resolve().parents[2] / "tests" / "plugins" / "bend-glide.mid"
    out.write_bytes(song())


if __name__ == "__main__":
    main()
