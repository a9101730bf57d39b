#!/usr/bin/env python3
"""Synthesise the game's two sounds as 22050 Hz mono 16-bit WAV files.

bg_sound.wav  - a gentle 8-bar loop in C major (I-vi-IV-V), marimba melody,
                plucked arpeggio, soft pad, bass and a light shaker. Note tails
                wrap around the buffer so the file loops without a seam.
btnSound.wav  - a short soft "pop" for button presses.

Usage: make_sounds.py [OUTPUT_DIR]   (default: <repo>/assets/sounds)
The output is byte-for-byte the same on every run.
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050
NYQUIST_GUARD = 0.45 * RATE  # drop partials this high to avoid aliasing

BPM = 100
BEAT = 60.0 / BPM
BAR = 4 * BEAT
BARS = 8

MUSIC_PEAK_DB = -3.0
CLICK_PEAK_DB = -6.0  # quieter than the music so taps never startle

# Chord per bar: (bass root, chord tones for arpeggio/pad) as MIDI numbers.
C, AM, F, G = (
    (48, (60, 64, 67)),
    (45, (57, 60, 64)),
    (41, (57, 60, 65)),
    (43, (55, 59, 62)),
)
PROGRESSION = [C, AM, F, G, C, AM, F, G]

# Melody: (bar, beat within bar, MIDI note, length in beats).
MELODY = [
    (0, 0, 76, 1), (0, 1, 79, 1), (0, 2, 84, 1.5), (0, 3.5, 79, 0.5),
    (1, 0, 81, 1), (1, 1, 79, 0.5), (1, 1.5, 76, 0.5), (1, 2, 72, 2),
    (2, 0, 77, 1), (2, 1, 81, 1), (2, 2, 84, 1), (2, 3, 81, 1),
    (3, 0, 79, 1.5), (3, 1.5, 77, 0.5), (3, 2, 74, 1), (3, 3, 71, 1),
    (4, 0, 72, 0.5), (4, 0.5, 76, 0.5), (4, 1, 79, 1), (4, 2, 84, 1),
    (4, 3, 86, 0.5), (4, 3.5, 84, 0.5),
    (5, 0, 81, 1.5), (5, 1.5, 79, 0.5), (5, 2, 76, 1), (5, 3, 81, 1),
    (6, 0, 84, 1), (6, 1, 81, 0.5), (6, 1.5, 77, 0.5), (6, 2, 81, 1),
    (6, 3, 79, 1),
    # Ends on F over G so the loop resolves onto the opening E.
    (7, 0, 79, 1), (7, 1, 74, 1), (7, 2, 71, 1), (7, 3, 77, 1),
]

# (partial ratio, amplitude, decay time constant in seconds)
MARIMBA = [(1.0, 1.0, 0.45), (4.0, 0.35, 0.08), (10.0, 0.07, 0.025)]
PLUCK = [(1.0, 1.0, 0.35), (2.0, 0.45, 0.20), (3.0, 0.20, 0.12),
         (4.0, 0.10, 0.08)]
BASS = [(1.0, 1.0, 0.9), (2.0, 0.30, 0.4), (3.0, 0.08, 0.2)]


def midi_hz(n):
    return 440.0 * 2.0 ** ((n - 69) / 12.0)


def db_gain(db):
    return 10.0 ** (db / 20.0)


def envelope(t, length, attack, release):
    """Raised-cosine attack and release, so every note starts and ends at 0."""
    if t < attack:
        return 0.5 - 0.5 * math.cos(math.pi * t / attack)
    left = length - t
    if left < release:
        return 0.5 - 0.5 * math.cos(math.pi * max(left, 0.0) / release)
    return 1.0


def note(freq, length, partials, attack=0.004, release=0.05, amp=1.0):
    """Additive tone: each partial has its own exponential decay."""
    parts = [(2.0 * math.pi * freq * r, a, 1.0 / tau)
             for r, a, tau in partials if freq * r < NYQUIST_GUARD]
    norm = amp / sum(a for _, a, _ in parts)
    out = []
    for i in range(int(length * RATE)):
        t = i / RATE
        s = 0.0
        for w, a, k in parts:
            s += a * math.exp(-k * t) * math.sin(w * t)
        out.append(s * norm * envelope(t, length, attack, release))
    return out


def pad(freqs, length, amp):
    """Slow-swelling sine chord with a gentle tremolo to fill the background."""
    out = []
    for i in range(int(length * RATE)):
        t = i / RATE
        s = sum(math.sin(2.0 * math.pi * f * t)
                + 0.15 * math.sin(4.0 * math.pi * f * t) for f in freqs)
        trem = 1.0 - 0.15 * (0.5 - 0.5 * math.cos(2.0 * math.pi * 2.5 * t))
        out.append(s * trem * amp / len(freqs) * envelope(t, length, 0.6, 0.8))
    return out


def shaker(rng, length, amp):
    """High-passed noise burst; short attack so it ticks rather than hisses."""
    out = []
    prev = 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        x = rng.uniform(-1.0, 1.0)
        hp, prev = x - prev, x  # first difference tilts the noise bright
        out.append(0.5 * hp * amp * math.exp(-t / 0.02)
                   * envelope(t, length, 0.003, 0.02))
    return out


def mix(buf, start, samples):
    """Add samples into buf, wrapping past the end back to the start."""
    n = len(buf)
    pos = start % n
    for s in samples:
        buf[pos] += s
        pos += 1
        if pos == n:
            pos = 0


def normalise(buf, peak_db):
    peak = max(abs(s) for s in buf)
    g = db_gain(peak_db) / peak
    return [s * g for s in buf]


def rotate_to_zero_crossing(buf, search):
    """Rotate a looped buffer so it starts on the nearest upward zero crossing.

    Rotation keeps the wrap continuous; the shift is a few samples at most.
    """
    n = len(buf)
    for d in range(search):
        for k in (d, -d):
            if buf[(k - 1) % n] < 0.0 <= buf[k % n]:
                k %= n
                return buf[k:] + buf[:k]
    return buf


def write(path, samples):
    frames = struct.pack(
        "<%dh" % len(samples),
        *(max(-32767, min(32767, int(round(s * 32767.0)))) for s in samples))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def at(bar, beat):
    return int(round((bar * BAR + beat * BEAT) * RATE))


def make_music():
    rng = random.Random(20240607)
    buf = [0.0] * int(round(BARS * BAR * RATE))

    for bar, beat, n, beats in MELODY:
        length = max(beats * BEAT + 0.5, 1.1)  # let the bar ring on
        vel = 0.9 + 0.1 * rng.random()
        mix(buf, at(bar, beat), note(midi_hz(n), length, MARIMBA, amp=0.34 * vel))

    for bar, (root, tones) in enumerate(PROGRESSION):
        # Broken chord on eighths: root, fifth, third, fifth, up an octave late.
        order = [0, 2, 1, 2, 0, 2, 1, 2]
        for i, idx in enumerate(order):
            n = tones[idx] + (12 if i == 6 else 0)
            vel = (0.8 if i % 2 else 1.0) * (0.9 + 0.1 * rng.random())
            mix(buf, at(bar, i * 0.5),
                note(midi_hz(n), 0.7, PLUCK, attack=0.006, amp=0.10 * vel))

        mix(buf, at(bar, 0),
            pad([midi_hz(t) for t in tones], BAR + 0.8, 0.07))

        fifth = root + 7
        for beat, n, beats in ((0, root, 1.5), (2, fifth if bar % 2 else root, 1),
                               (3.5, root, 0.5)):
            mix(buf, at(bar, beat),
                note(midi_hz(n), beats * BEAT + 0.15, BASS, attack=0.01,
                     release=0.08, amp=0.30))

        for i in range(8):
            accent = 1.0 if i % 2 else 0.55
            mix(buf, at(bar, i * 0.5),
                shaker(rng, 0.09, 0.08 * accent * (0.85 + 0.15 * rng.random())))

    buf = normalise(buf, MUSIC_PEAK_DB)
    return rotate_to_zero_crossing(buf, RATE // 100)


def make_click():
    """90 ms pop: a sine sweeping quickly upward with a fast exponential decay."""
    length = 0.09
    f0, f1, sweep = 520.0, 1050.0, 0.025
    out = []
    phase = 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        f = f1 if t >= sweep else f0 * (f1 / f0) ** (t / sweep)
        s = math.sin(phase) + 0.2 * math.sin(2.0 * phase)
        out.append(s * math.exp(-t / 0.022) * envelope(t, length, 0.002, 0.03))
        phase += 2.0 * math.pi * f / RATE
    return normalise(out, CLICK_PEAK_DB)


BELL = ((1.0, 1.0, 0.35), (2.0, 0.4, 0.18), (3.0, 0.15, 0.09))


def chime(notes, gap, tail, peak_db):
    """Bell-like notes one after another (MIDI numbers), each left to ring out."""
    length = gap * (len(notes) - 1) + tail
    out = [0.0] * int(length * RATE)
    for i, n in enumerate(notes):
        tone = note(midi_hz(n), tail, BELL, attack=0.003, release=tail * 0.6)
        start = int(i * gap * RATE)
        for j, v in enumerate(tone):
            if start + j < len(out):
                out[start + j] += v
    return normalise(out, peak_db)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = argv[1] if len(argv) > 1 else os.path.join(here, "..", "assets", "sounds")
    os.makedirs(out_dir, exist_ok=True)
    write(os.path.join(out_dir, "bg_sound.wav"), make_music())
    write(os.path.join(out_dir, "btnSound.wav"), make_click())
    # Soft effects under the music: a decoration landing, the show screen's cheer, a
    # picture saved or printed.
    write(os.path.join(out_dir, "fxSparkle.wav"), chime([96, 100], 0.06, 0.3, -12.0))
    write(os.path.join(out_dir, "fxCheer.wav"), chime([72, 76, 79, 84, 88], 0.11, 0.7, -9.0))
    write(os.path.join(out_dir, "fxConfirm.wav"), chime([79, 84], 0.09, 0.4, -10.0))


if __name__ == "__main__":
    main(sys.argv)
