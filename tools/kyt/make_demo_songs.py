#!/usr/bin/env python3
"""Writes the demo songs in resources/songs/: a short piece for each instrument.

    tools/kyt/make_demo_songs.py [OUTPUT_DIR]
"""
import struct
import sys
from pathlib import Path

TICKS = 480  # per quarter note


def variable_length(value):
    groups = [value & 0x7F]
    value >>= 7
    while value:
        groups.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(groups))


def track(events):
    """events: (tick, bytes) in any order; written in time order, ending with end-of-track."""
    data = bytearray()
    now = 0
    for tick, message in sorted(events, key=lambda e: e[0]):
        data += variable_length(tick - now) + message
        now = tick
    data += variable_length(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + data


def song(format_, tracks):
    return b"MThd" + struct.pack(">IHHH", 6, format_, len(tracks), TICKS) + b"".join(tracks)


def tempo(tick, bpm):
    return (tick, b"\xff\x51\x03" + struct.pack(">I", round(60_000_000 / bpm))[1:])


def name(text):
    return (0, b"\xff\x03" + variable_length(len(text)) + text.encode())


def note(events, channel, start, length, key, velocity):
    events.append((start, bytes([0x90 | channel, key, velocity])))
    events.append((start + length, bytes([0x80 | channel, key, 0])))


def tarsk_song():
    bar = 4 * TICKS
    conductor = [name("Tarsk demo"), tempo(0, 112), tempo(7 * bar, 100), tempo(7 * bar + 2 * TICKS, 84)]
    chords = [(57, 60, 64), (53, 57, 60), (48, 52, 55), (55, 59, 62)]  # Am F C G
    pads, bass, lead = [name("Pad")], [name("Bass")], [name("Lead")]
    for b in range(8):
        chord = chords[b % 4]
        start = b * bar
        for key in chord:
            note(pads, 0, start, bar - 20, key, 48)
        root = chord[0] - 24
        for beat, offset in enumerate((0, 12, 7, 12)):
            note(bass, 1, start + beat * TICKS, TICKS - 60, root + offset, 76)
        if b < 7:
            for step in range(8):
                key = chord[step % 3] + 12 + (12 if step >= 6 else 0)
                note(lead, 2, start + step * TICKS // 2, TICKS // 2 - 30, key, 60 + (step % 2) * 12)
    note(lead, 2, 7 * bar, bar, 69 + 12, 80)
    return song(1, [track(conductor), track(pads), track(bass), track(lead)])


def ostrel_song():
    bar = 4 * TICKS
    events = [name("Ostrel demo"), tempo(0, 96)]
    riff = [(0, 40, 2), (2, 40, 1), (3, 43, 1), (4, 45, 2), (6, 47, 1), (7, 45, 1)]  # eighths
    for b in range(8):
        transpose = (0, 0, 5, 5, 7, 5, 0, 0)[b]
        start = b * bar
        # Pick position moves from the bridge toward the neck over the piece (controller 100).
        events.append((start, bytes([0xB0, 100, 20 + b * 12])))
        for eighth, key, length in riff:
            velocity = 110 if eighth == 0 else 85
            note(events, 0, start + eighth * TICKS // 2, length * TICKS // 2 - 40, key + transpose, velocity)
    note(events, 0, 8 * bar, 2 * bar, 28, 120)
    return song(0, [track(events)])


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "resources" / "songs"
    out.mkdir(parents=True, exist_ok=True)
    (out / "tarsk-demo.mid").write_bytes(tarsk_song())
    (out / "ostrel-demo.mid").write_bytes(ostrel_song())


if __name__ == "__main__":
    main()
