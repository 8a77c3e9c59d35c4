"""Synthesised looping music.

Every track is a whole number of bars long. Notes are written into a buffer
of exactly the loop's length and whatever rings past its end (release tails,
echoes) wraps around to the start, so the last sample flows into the first
and the loop has no seam. All noise comes from fixed seeds.
"""
import math
import subprocess
import tempfile
import wave
from pathlib import Path

import numpy as np

RATE = 44100
NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi(name):
    """'A4' -> 69, 'C#5' -> 73, 'Bb3' -> 58."""
    n = NOTE_NAMES[name[0]]
    i = 1
    while i < len(name) and name[i] in "#b":
        n += 1 if name[i] == "#" else -1
        i += 1
    return n + 12 * (int(name[i:]) + 1)


def freq(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


# -- instruments (each returns a mono array) ----------------------------------

def _t(dur):
    return np.arange(int(dur * RATE)) / RATE


def _additive(f0, t, gains_fn, phase_rng=None, max_h=60):
    out = np.zeros_like(t)
    for k in range(1, max_h + 1):
        fk = f0 * k
        if fk > 14000:
            break
        g = gains_fn(k, fk)
        if np.isscalar(g) and g == 0:
            continue
        out += g * np.sin(2 * math.pi * fk * t)
    return out


def saw_pluck(f0, dur, bright=3500.0, decay=6.0, release=0.03):
    t = _t(dur + release)
    fc = 300.0 + bright * np.exp(-t * decay)
    sig = _additive(f0, t, lambda k, fk: (1.0 / k) / np.sqrt(1.0 + (fk / fc) ** 4))
    env = np.minimum(1.0, t / 0.004) * np.where(t < dur, 1.0, np.exp(-(t - dur) / release * 4))
    return sig * env * 0.6


def square_lead(f0, dur, vib=0.006, release=0.08):
    t = _t(dur + release)
    vibrato = 1.0 + vib * np.sin(2 * math.pi * 5.5 * t) * np.minimum(1.0, t / 0.25)
    ph = 2 * math.pi * f0 * np.cumsum(vibrato) / RATE
    sig = np.zeros_like(t)
    for k in range(1, 40, 2):
        if f0 * k > 12000:
            break
        sig += np.sin(k * ph) / k * (1.0 / (1.0 + (k * f0 / 5000.0) ** 2))
    env = np.minimum(1.0, t / 0.01) * (0.75 + 0.25 * np.exp(-t * 8))
    env *= np.where(t < dur, 1.0, np.exp(-(t - dur) / release * 4))
    return sig * env * 0.5


def tri_bass(f0, dur, release=0.02):
    t = _t(dur + release)
    sig = np.zeros_like(t)
    for k in range(1, 16, 2):
        sig += ((-1) ** ((k - 1) // 2)) * np.sin(2 * math.pi * f0 * k * t) / (k * k)
    env = np.minimum(1.0, t / 0.003) * np.where(t < dur, 0.85 + 0.15 * np.exp(-t * 10),
                                                  np.exp(-(t - dur) / release * 4))
    return sig * env * 0.9


def pad(f0, dur, release=0.35):
    t = _t(dur + release)
    sig = np.zeros_like(t)
    for det in (-0.006, 0.0, 0.0065):
        f = f0 * (1 + det)
        sig += _additive(f, t, lambda k, fk: (1.0 / k) / (1.0 + (fk / 1400.0) ** 2), max_h=30)
    env = np.minimum(1.0, t / 0.12) * np.where(t < dur, 1.0, np.exp(-(t - dur) / release * 3))
    return sig * env * 0.22


def kick(_f=None, _d=None):
    t = _t(0.42)
    f = 45.0 + 110.0 * np.exp(-t * 28.0)
    ph = 2 * math.pi * np.cumsum(f) / RATE
    return np.sin(ph) * np.exp(-t * 7.5) * 1.0 + np.sin(2 * math.pi * 1800 * t) * np.exp(-t * 300) * 0.15


def _noise(n, seed):
    return np.random.default_rng(seed).uniform(-1.0, 1.0, n)


def _filtered_noise(n, seed, lo, hi):
    x = _noise(n, seed)
    spectrum = np.fft.rfft(x)
    fr = np.fft.rfftfreq(n, 1.0 / RATE)
    resp = 1.0 / np.sqrt(1.0 + (lo / np.maximum(fr, 1.0)) ** 4) / np.sqrt(1.0 + (fr / hi) ** 4)
    return np.fft.irfft(spectrum * resp, n)


def snare(_f=None, _d=None, seed=11):
    t = _t(0.25)
    nz = _filtered_noise(len(t), seed, 900.0, 9000.0)
    nz /= np.max(np.abs(nz))
    tone = np.sin(2 * math.pi * 185 * t) * np.exp(-t * 30)
    return (nz * np.exp(-t * 16) * 0.55 + tone * 0.45) * 0.9


def hat(_f=None, _d=None, open_=False, seed=23):
    t = _t(0.22 if open_ else 0.06)
    nz = _filtered_noise(len(t), seed, 7000.0, 16000.0)
    nz /= np.max(np.abs(nz))
    return nz * np.exp(-t * (14 if open_ else 70)) * 0.3


# -- sequencing ---------------------------------------------------------------

class Track:
    def __init__(self, bpm, bars):
        self.bpm = bpm
        self.bars = bars
        self.step = 60.0 / bpm / 4 * RATE           # samples per sixteenth
        self.length = int(round(self.step * 16 * bars))
        self.buses = {}

    def bus(self, name):
        if name not in self.buses:
            self.buses[name] = np.zeros((self.length, 2))
        return self.buses[name]

    def add(self, bus, sig, at_step, gain=1.0, pan=0.0):
        start = int(round(at_step * self.step)) % self.length
        left = gain * math.cos((pan + 1) * math.pi / 4) * math.sqrt(2)
        right = gain * math.sin((pan + 1) * math.pi / 4) * math.sqrt(2)
        b = self.bus(bus)
        idx = (start + np.arange(len(sig))) % self.length
        np.add.at(b[:, 0], idx, sig * left)
        np.add.at(b[:, 1], idx, sig * right)

    def seconds(self, steps):
        return steps * self.step / RATE

    def line(self, bus, bar, pattern, inst, gain=1.0, pan=0.0, transpose=0):
        """Plays one bar written as 16 tokens: a note name starts a note,
        '-' holds it, '.' is a rest."""
        tokens = pattern.split()
        assert len(tokens) == 16, pattern
        i = 0
        while i < 16:
            tok = tokens[i]
            if tok in ("-", "."):
                i += 1
                continue
            n = 1
            while i + n < 16 and tokens[i + n] == "-":
                n += 1
            m = midi(tok) + transpose
            self.add(bus, inst(freq(m), self.seconds(n) * 0.92), bar * 16 + i, gain, pan)
            i += n

    def drums(self, bar, pattern, gain=1.0):
        """One bar of drums: rows for kick 'k', snare 's', hat 'h', open hat 'o'."""
        kinds = {"k": (kick, 0.0, 1.0), "s": (snare, 0.0, 0.75), "h": (hat, 0.25, 0.8), "o": (None, -0.2, 0.7)}
        for key, row in pattern.items():
            assert len(row) == 16, row
            fn, pan, g = kinds[key]
            for i, ch in enumerate(row):
                if ch == "x":
                    sig = hat(open_=True) if key == "o" else fn()
                    self.add("drums", sig, bar * 16 + i, g * gain, pan)
                elif ch == "-":  # ghost note
                    sig = hat(open_=True) if key == "o" else fn()
                    self.add("drums", sig, bar * 16 + i, g * gain * 0.45, pan)

    def echo(self, bus, steps, feedback, taps=5, spread=0.6):
        """A ping-pong echo that wraps around the loop like everything else."""
        dry = self.buses[bus]
        d = int(round(steps * self.step))
        wet = np.zeros_like(dry)
        for k in range(1, taps + 1):
            g = feedback ** k
            shifted = np.roll(dry, d * k, axis=0)
            side = 0 if k % 2 else 1
            wet[:, side] += shifted.mean(axis=1) * g * (1 + spread) / 2
            wet[:, 1 - side] += shifted.mean(axis=1) * g * (1 - spread) / 2
        self.buses[bus] = dry + wet

    def room(self, bus, amount):
        """A light ambience from a few spread, decaying reflections."""
        dry = self.buses[bus]
        wet = np.zeros_like(dry)
        for i, ms in enumerate((23, 37, 53, 71, 97, 131, 173, 211)):
            d = int(ms * RATE / 1000)
            g = amount * (0.78 ** i)
            wet[:, i % 2] += np.roll(dry[:, (i + 1) % 2], d) * g
        self.buses[bus] = dry + wet

    def mixdown(self, gains):
        mix = np.zeros((self.length, 2))
        for name, g in gains.items():
            mix += self.buses.get(name, 0) * g
        mix = np.tanh(mix * 1.1) / math.tanh(1.1)
        peak = np.max(np.abs(mix))
        return mix / peak * 0.84


CHORDS = {
    "Am": ["A", "C", "E"], "F": ["F", "A", "C"], "C": ["C", "E", "G"], "G": ["G", "B", "D"],
    "Dm": ["D", "F", "A"], "Bb": ["Bb", "D", "F"], "Gm": ["G", "Bb", "D"], "A": ["A", "C#", "E"],
    "Em": ["E", "G", "B"], "E": ["E", "G#", "B"],
}


def _pad_chord(tr, bar, chord, octave=4, bars=1):
    for k, n in enumerate(CHORDS[chord]):
        o = octave if k == 0 or midi(n + str(octave)) > midi(CHORDS[chord][0] + str(octave)) else octave + 1
        tr.add("pad", pad(freq(midi(n + str(o))), tr.seconds(16 * bars) * 0.97), bar * 16, 1.0, (k - 1) * 0.4)


def _bass_bar(tr, bar, chord, pattern, octave=2):
    root = CHORDS[chord][0]
    r = root + str(octave)
    r8 = root + str(octave + 1)
    fifth = CHORDS[chord][2]
    f5 = fifth + str(octave if midi(fifth + str(octave)) > midi(r) else octave + 1)
    toks = [{"R": r, "O": r8, "F": f5}.get(x, x) for x in pattern.split()]
    tr.line("bass", bar, " ".join(toks), saw_pluck if tr.bass_saw else tri_bass, 1.0)


def _arp_bar(tr, bar, chord, octave=5, order=(0, 1, 2, 3, 2, 1, 0, 1)):
    notes = CHORDS[chord]
    seq = []
    for k in order:
        n = notes[k % 3] + str(octave + k // 3)
        if k % 3 and midi(n) < midi(notes[0] + str(octave + k // 3)):
            n = notes[k % 3] + str(octave + k // 3 + 1)
        seq.append(n)
    toks = [seq[i % len(seq)] for i in range(16)]
    tr.line("arp", bar, " ".join(toks), lambda f, d: saw_pluck(f, d, bright=5000, decay=14), 0.5, 0.3)


# -- the tracks ---------------------------------------------------------------

def zandrilo_theme():
    """150 bpm, A minor, 20 bars: intro, theme, arpeggio break, theme."""
    tr = Track(150, 20)
    tr.bass_saw = True
    prog = ["Am", "F", "C", "G"] * 5
    lead = [
        "E5 - - . E5 - D5 - C5 - - . A4 - C5 -",
        "D5 - - . C5 - A4 - F4 - - . A4 - C5 -",
        "E5 - - . G5 - E5 - D5 - - . C5 - D5 -",
        "B4 - - - - - . . G4 - A4 - B4 - D5 -",
        "E5 - - . E5 - A5 - G5 - - . E5 - D5 -",
        "C5 - - . D5 - C5 - A4 - - . C5 - F5 -",
        "E5 - - . D5 - C5 - D5 - - . E5 - G5 -",
        "A5 - - - - - - - G5 - - . D5 - B4 -",
    ]
    for bar in range(20):
        ch = prog[bar]
        _pad_chord(tr, bar, ch)
        _bass_bar(tr, bar, ch, "R . O . R . O . R . O . R . O R")
        fill = bar % 4 == 3
        d = {"k": "x...x...x...x..." if bar >= 1 else "x.......x.......",
             "s": ("....x.......x.x-" if fill else "....x.......x...") if bar >= 2 else "................",
             "h": "..x...x...x...x." if bar < 4 else "-.x--.x--.x--.x-",
             "o": "..............x." if bar % 8 == 7 else "................"}
        tr.drums(bar, d)
        if 4 <= bar < 12:
            tr.line("lead", bar, lead[bar - 4], square_lead, 0.55)
        elif 12 <= bar < 16:
            _arp_bar(tr, bar, ch)
        elif bar >= 16:
            tr.line("lead", bar, lead[bar - 16 + 4], square_lead, 0.55)
            _arp_bar(tr, bar, ch, order=(0, 2, 1, 3))
    tr.echo("lead", 3, 0.35)
    tr.echo("arp", 3, 0.3)
    tr.room("pad", 0.35)
    tr.room("lead", 0.2)
    return tr.mixdown({"drums": 0.9, "bass": 0.45, "pad": 0.18, "lead": 0.95, "arp": 0.5})


def pulse_drift():
    """140 bpm, D minor, 20 bars, offbeat bass and a call-and-answer lead."""
    tr = Track(140, 20)
    tr.bass_saw = True
    prog = ["Dm", "Bb", "F", "C", "Dm", "Bb", "Gm", "A"]
    lead = [
        "D5 - F5 - A5 - - . G5 - F5 - E5 - D5 -",
        "F5 - - - D5 - - . Bb4 - - . D5 - F5 -",
        "A5 - - . C6 - A5 - G5 - F5 - - . C5 -",
        "E5 - - - - - - . G5 - - . E5 - C5 -",
        "D5 - F5 - A5 - - . D6 - C6 - A5 - F5 -",
        "Bb5 - - . A5 - F5 - D5 - - . F5 - G5 -",
        "G5 - - . Bb5 - G5 - D5 - - . G5 - A5 -",
        "C#6 - - - - - . . A5 - - . E5 - C#5 -",
    ]
    for bar in range(20):
        ch = prog[bar % 8]
        _pad_chord(tr, bar, ch, octave=3 if ch in ("A", "Bb", "C") else 4)
        _bass_bar(tr, bar, ch, ". . R . . . R O . . R . . F R .", octave=2)
        d = {"k": "x...x...x...x...",
             "s": "....x.......x..." if bar >= 4 else "................",
             "h": "x-x-x-x-x-x-x-x-" if bar >= 2 else "..x...x...x...x.",
             "o": "..............x." if bar % 4 == 3 else "................"}
        tr.drums(bar, d)
        if 4 <= bar < 12 or bar >= 16:
            tr.line("lead", bar, lead[(bar - 4) % 8], square_lead, 0.5, -0.1)
        if 8 <= bar < 16:
            _arp_bar(tr, bar, ch, octave=4, order=(0, 1, 2, 1))
    tr.echo("lead", 6, 0.3)
    tr.echo("arp", 3, 0.35)
    tr.room("pad", 0.4)
    return tr.mixdown({"drums": 0.85, "bass": 0.55, "pad": 0.17, "lead": 1.0, "arp": 0.45})


def bright_steps():
    """160 bpm, C major, 24 bars: a light chip-style tune over a bouncing bass."""
    tr = Track(160, 24)
    tr.bass_saw = False
    prog = ["C", "G", "Am", "F"] * 6
    lead = [
        "G5 - E5 - G5 - C6 - - . B5 - G5 - E5 -",
        "D5 - - . G5 - B5 - D6 - - . B5 - G5 -",
        "A5 - - . C6 - A5 - E5 - - . A5 - C6 -",
        "F5 - A5 - C6 - - . A5 - F5 - C5 - D5 -",
        "E5 - G5 - C6 - E6 - - . D6 - C6 - G5 -",
        "B5 - - . D6 - B5 - G5 - - . B5 - D6 -",
        "C6 - - . B5 - A5 - E5 - - . A5 - B5 -",
        "C6 - - - - - - - A5 - - . F5 - G5 -",
    ]
    for bar in range(24):
        ch = prog[bar]
        _pad_chord(tr, bar, ch)
        _bass_bar(tr, bar, ch, "R . R O . R F . R . R O . F R O", octave=2)
        d = {"k": "x.....x...x....." if bar % 2 else "x.....x.x.......",
             "s": "....x.......x..." if bar >= 2 else "................",
             "h": "x.xxx.xxx.xxx.xx" if bar >= 4 else "x...x...x...x...",
             "o": "................"}
        tr.drums(bar, d)
        if 4 <= bar < 20:
            tr.line("lead", bar, lead[(bar - 4) % 8], square_lead, 0.5)
        if bar >= 12:
            _arp_bar(tr, bar, ch, octave=5, order=(0, 1, 2, 3))
    tr.echo("lead", 3, 0.3)
    tr.echo("arp", 2, 0.3)
    tr.room("pad", 0.35)
    return tr.mixdown({"drums": 0.85, "bass": 0.36, "pad": 0.18, "lead": 1.0, "arp": 0.45})


TRACKS = {
    "zandrilo_theme.ogg": zandrilo_theme,
    "pulse_drift.ogg": pulse_drift,
    "bright_steps.ogg": bright_steps,
}

VORBIS_QUALITY = "0"
SERIAL = "20240611"


def write_ogg(samples, path):
    """Encodes with oggenc at a modest quality. A fixed stream serial number
    keeps the file identical from one run to the next."""
    path = Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    pcm = np.clip(np.rint(samples * 32767.0), -32768, 32767).astype("<i2")
    with tempfile.TemporaryDirectory() as tmp:
        wav = Path(tmp) / "track.wav"
        with wave.open(str(wav), "wb") as w:
            w.setnchannels(2)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm.tobytes())
        subprocess.run(["oggenc", "--quiet", "-q", VORBIS_QUALITY, "--serial", SERIAL,
                        "-o", str(path), str(wav)], check=True)
