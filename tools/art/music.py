"""Music loops: a small pattern synthesiser (bass, chord arpeggio, lead, drums) written to
WAV and encoded to MP3 with lame. A track is a whole number of bars, so it loops without a
gap; each one is about half a minute."""

import math
import os
import struct
import subprocess
import tempfile
import wave

from style import rng

RATE = 22050

NOTE = {n: i for i, n in enumerate("C C# D D# E F F# G G# A A# B".split())}


def freq(name, octave):
    return 440.0 * 2 ** ((NOTE[name] + 12 * (octave - 4) - 9) / 12)


# name -> (tempo, key progression of (root, minor?) per bar, lead scale degrees seed, wave)
TRACKS = {
    "daytime": dict(bpm=120, chords=[("C", 0), ("G", 0), ("A", 1), ("F", 0)] * 4, lead="square", swing=0),
    "sky": dict(bpm=100, chords=[("F", 0), ("C", 0), ("D", 1), ("A#", 0)] * 3 + [("F", 0), ("C", 0), ("A#", 0), ("C", 0)],
                lead="triangle", swing=0),
    "castle": dict(bpm=132, chords=[("A", 1), ("F", 0), ("C", 0), ("G", 0)] * 4, lead="square", swing=0),
    "snow": dict(bpm=96, chords=[("D", 0), ("A", 0), ("B", 1), ("G", 0)] * 3, lead="sine", swing=0),
}


def _osc(kind, phase):
    x = phase % 1.0
    if kind == "square":
        return 1.0 if x < 0.5 else -1.0
    if kind == "triangle":
        return 4 * abs(x - 0.5) - 1
    if kind == "saw":
        return 2 * x - 1
    return math.sin(2 * math.pi * x)


def _chord(root, minor):
    r = NOTE[root]
    third = 3 if minor else 4
    names = list(NOTE.keys())
    return [names[(r + k) % 12] for k in (0, third, 7)], [(r + k) // 12 for k in (0, third, 7)]


def render(name, out_path):
    t = TRACKS[name]
    r = rng("music", name)
    beat = 60.0 / t["bpm"]
    bars = len(t["chords"])
    n = int(bars * 4 * beat * RATE)
    buf = [0.0] * n

    def add_note(start, dur, f, amp, kind, attack=0.005, release=0.08):
        s0 = int(start * RATE)
        length = int(dur * RATE)
        ph = 0.0
        step = f / RATE
        for i in range(length):
            k = s0 + i
            if k >= n:
                k -= n
            tt = i / RATE
            env = min(1.0, tt / attack) * min(1.0, (dur - tt) / release) if dur > release else 1.0
            buf[k] += amp * env * _osc(kind, ph)
            ph += step

    def add_noise(start, dur, amp, seed):
        s0 = int(start * RATE)
        g = rng("noise", name, seed)
        prev = 0.0
        for i in range(int(dur * RATE)):
            k = (s0 + i) % n
            v = g.uniform(-1, 1)
            hp = v - prev
            prev = v
            buf[k] += amp * hp * (1 - i / (dur * RATE)) ** 3

    def add_kick(start):
        s0 = int(start * RATE)
        ph = 0.0
        for i in range(int(0.18 * RATE)):
            k = (s0 + i) % n
            tt = i / RATE
            f = 50 + 90 * math.exp(-tt * 30)
            ph += f / RATE
            buf[k] += 0.55 * math.sin(2 * math.pi * ph) * math.exp(-tt * 14)

    scale_pool = []
    for bar, (root, minor) in enumerate(t["chords"]):
        names, octs = _chord(root, minor)
        t0 = bar * 4 * beat
        # bass: root on beats 1 and 3, fifth on the offbeats
        for b in range(4):
            nm = names[0] if b % 2 == 0 else names[2]
            add_note(t0 + b * beat, beat * 0.9, freq(nm, 2 + octs[0 if b % 2 == 0 else 2]), 0.22, "triangle")
        # arpeggio in eighths
        for e in range(8):
            k = (0, 1, 2, 1)[e % 4]
            add_note(t0 + e * beat / 2, beat * 0.45, freq(names[k], 4 + octs[k]), 0.07, "square" if name != "snow" else "sine")
        # lead: a motif that changes every two bars, drawn from the chord tones
        if bar % 2 == 0:
            scale_pool = [(r.choice((0, 1, 2)), r.choice((0.5, 1.0, 1.0, 1.5))) for _ in range(6)]
        pos = 0.0
        for k, d in scale_pool:
            if pos >= 4:
                break
            if r.random() < 0.85:
                add_note(t0 + pos * beat, min(d, 4 - pos) * beat * 0.9, freq(names[k], 5 + octs[k]), 0.09, t["lead"])
            pos += d
        # drums
        for b in range(4):
            if b % 2 == 0:
                add_kick(t0 + b * beat)
            else:
                add_noise(t0 + b * beat, 0.12, 0.25, bar * 4 + b)
            add_noise(t0 + b * beat + beat / 2, 0.04, 0.12, 1000 + bar * 4 + b)
    peak = max(abs(v) for v in buf) or 1.0
    gain = 0.85 / peak
    os.makedirs(os.path.dirname(out_path), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        wav_path = os.path.join(tmp, "track.wav")
        with wave.open(wav_path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, v * gain)) * 32767)) for v in buf))
        subprocess.run(["lame", "--quiet", "-m", "m", "-b", "64", "--noreplaygain", wav_path, out_path], check=True)
    return bars * 4 * beat
