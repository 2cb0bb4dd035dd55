#!/usr/bin/env python3
"""Writes data/AppSounds/searching.wav, the sound Extended Find plays when a search
starts: two short rising pings, as a sonar's, 8-bit mono at 11025 Hz like the
program's other sounds. The same bytes every time.

Usage: tools/make_searching_wav.py [output-file]
"""
import math
import os
import sys
import wave

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), '..', 'data', 'AppSounds', 'searching.wav')
RATE = 11025


def ping(start_hz, end_hz, seconds, volume):
    """A tone gliding from start_hz to end_hz that fades out, as floats in -1..1."""
    count = int(RATE * seconds)
    samples = []
    phase = 0.0
    for i in range(count):
        t = i / count
        phase += 2 * math.pi * (start_hz + (end_hz - start_hz) * t) / RATE
        attack = min(1.0, i / (0.004 * RATE))  # no click at the start
        samples.append(volume * attack * math.exp(-5.0 * t) * math.sin(phase))
    return samples


def main():
    sound = ping(880, 1320, 0.12, 0.6) + [0.0] * int(RATE * 0.04) + ping(1175, 1760, 0.16, 0.5)
    frames = bytes(max(0, min(255, round(128 + 127 * s))) for s in sound)
    with wave.open(OUT, 'wb') as out:
        out.setnchannels(1)
        out.setsampwidth(1)
        out.setframerate(RATE)
        out.writeframes(frames)


if __name__ == '__main__':
    main()
