"""Sound effects, synthesised with sox: short, normalised, mono 22.05 kHz WAV.

Each effect is a sox recipe (one or more synth passes mixed together). sox runs in its
repeatable mode without dither, so the noise generators and therefore the files are the
same on every run.
"""

import os
import subprocess
import tempfile

RATE = "22050"

# name -> list of synth passes (each a list of sox "synth" and effect arguments); passes are
# mixed. Durations are in seconds.
EFFECTS = {
    "jump": [["synth", "0.2", "square", "260-720", "lowpass", "2500", "fade", "t", "0.005", "0.2", "0.1"]],
    "jump_spring": [["synth", "0.35", "sine", "180-900", "tremolo", "18", "60", "fade", "t", "0.005", "0.35", "0.15"]],
    "jump_bike": [["synth", "0.18", "triangle", "300-520", "fade", "t", "0.005", "0.18", "0.08"]],
    "jump_truck": [["synth", "0.3", "brownnoise", "lowpass", "600", "fade", "t", "0.01", "0.3", "0.15"],
                   ["synth", "0.3", "sawtooth", "90-160", "lowpass", "900", "fade", "t", "0.01", "0.3", "0.15"]],
    "flap": [["synth", "0.16", "pinknoise", "bandpass", "900", "500", "fade", "t", "0.01", "0.16", "0.1"]],
    "boost": [["synth", "0.6", "pinknoise", "highpass", "400", "fade", "t", "0.05", "0.6", "0.3"],
              ["synth", "0.6", "sawtooth", "120-420", "lowpass", "1200", "fade", "t", "0.05", "0.6", "0.3"]],
    "engine": [["synth", "1.0", "sawtooth", "84", "lowpass", "700", "tremolo", "12", "40"],
               ["synth", "1.0", "square", "42", "lowpass", "300"]],
    "land": [["synth", "0.14", "sine", "140-60", "fade", "t", "0", "0.14", "0.1"],
             ["synth", "0.14", "brownnoise", "lowpass", "500", "fade", "t", "0", "0.14", "0.12"]],
    "pickup": [["synth", "0.09", "square", "988", "lowpass", "4000", "pad", "0", "0.09"],
               ["synth", "0.18", "square", "1480", "lowpass", "4000", "pad", "0.07", "0", "fade", "t", "0", "0.25", "0.12"]],
    "invincible": [["synth", "1.0", "sine", "784", "tremolo", "8", "90"],
                   ["synth", "1.0", "sine", "1175", "tremolo", "6", "80"],
                   ["synth", "1.0", "triangle", "392", "tremolo", "4", "60"]],
    "die": [["synth", "0.6", "square", "640-120", "lowpass", "2000", "fade", "t", "0", "0.6", "0.3"]],
    "crash": [["synth", "0.6", "brownnoise", "lowpass", "1500", "fade", "t", "0", "0.6", "0.5"],
              ["synth", "0.6", "square", "300-80", "lowpass", "800", "fade", "t", "0", "0.6", "0.5"]],
    "win": [["synth", "0.16", "square", "523", "lowpass", "3000", "pad", "0", "0.54"],
            ["synth", "0.16", "square", "659", "lowpass", "3000", "pad", "0.14", "0.4"],
            ["synth", "0.16", "square", "784", "lowpass", "3000", "pad", "0.28", "0.26"],
            ["synth", "0.4", "square", "1047", "lowpass", "3000", "pad", "0.42", "0", "fade", "t", "0", "0.82", "0.3"]],
    "lose": [["synth", "0.35", "triangle", "392", "pad", "0", "0.45"],
             ["synth", "0.45", "triangle", "330-300", "pad", "0.35", "0", "fade", "t", "0", "0.8", "0.35"]],
    "step_l": [["synth", "0.05", "brownnoise", "lowpass", "900", "fade", "t", "0", "0.05", "0.045"]],
    "step_r": [["synth", "0.05", "brownnoise", "lowpass", "700", "fade", "t", "0", "0.05", "0.045"]],
    "step_metal_l": [["synth", "0.07", "square", "1800", "bandpass", "1800", "300", "fade", "t", "0", "0.07", "0.06"]],
    "step_metal_r": [["synth", "0.07", "square", "1600", "bandpass", "1600", "300", "fade", "t", "0", "0.07", "0.06"]],
    "spring_l": [["synth", "0.08", "sine", "500-900", "fade", "t", "0", "0.08", "0.06"]],
    "spring_r": [["synth", "0.08", "sine", "450-800", "fade", "t", "0", "0.08", "0.06"]],
    "rumble_l": [["synth", "0.12", "sawtooth", "70", "lowpass", "400", "fade", "t", "0.01", "0.12", "0.06"]],
    "rumble_r": [["synth", "0.12", "sawtooth", "64", "lowpass", "400", "fade", "t", "0.01", "0.12", "0.06"]],
    "swish": [["synth", "0.22", "pinknoise", "bandpass", "2200", "1200", "fade", "t", "0.02", "0.22", "0.15"]],
    "zap": [["synth", "0.14", "square", "1800-400", "lowpass", "5000", "fade", "t", "0", "0.14", "0.1"]],
    "tick": [["synth", "0.06", "square", "1200", "lowpass", "3000", "fade", "t", "0", "0.06", "0.05"]],
    "clack": [["synth", "0.1", "brownnoise", "bandpass", "400", "200", "fade", "t", "0", "0.1", "0.08"]],
    "boom": [["synth", "0.7", "brownnoise", "lowpass", "900", "fade", "t", "0", "0.7", "0.6"],
             ["synth", "0.5", "sine", "110-40", "fade", "t", "0", "0.5", "0.4"]],
    "toss": [["synth", "0.2", "pinknoise", "bandpass", "1000", "500", "fade", "t", "0.02", "0.2", "0.1"]],
    "cannon": [["synth", "0.45", "brownnoise", "lowpass", "600", "fade", "t", "0", "0.45", "0.4"],
               ["synth", "0.3", "sine", "90-45", "fade", "t", "0", "0.3", "0.25"]],
    "open": [["synth", "0.12", "sine", "1047", "pad", "0", "0.5", "fade", "t", "0", "0.62", "0.5"],
             ["synth", "0.12", "sine", "1319", "pad", "0.1", "0.4", "fade", "t", "0", "0.62", "0.4"],
             ["synth", "0.12", "sine", "1568", "pad", "0.2", "0.3", "fade", "t", "0", "0.62", "0.3"],
             ["synth", "0.3", "sine", "2093", "pad", "0.3", "0.02", "fade", "t", "0", "0.62", "0.3"]],
    "caw": [["synth", "0.28", "sawtooth", "700-520", "bandpass", "1200", "800", "tremolo", "30", "50",
             "fade", "t", "0.01", "0.28", "0.1"]],
    "squawk": [["synth", "0.4", "sawtooth", "900-300", "bandpass", "1300", "900", "tremolo", "40", "70",
                "fade", "t", "0.01", "0.4", "0.2"]],
    "growl": [["synth", "1.0", "sawtooth", "70", "lowpass", "500", "tremolo", "3", "70"],
              ["synth", "1.0", "brownnoise", "lowpass", "300", "tremolo", "3", "60"]],
    "roar_die": [["synth", "0.7", "sawtooth", "220-60", "lowpass", "1200", "tremolo", "20", "50", "fade", "t", "0", "0.7", "0.4"]],
    "clang": [["synth", "0.5", "square", "620", "bandpass", "1240", "200", "fade", "t", "0", "0.5", "0.45"],
              ["synth", "0.5", "square", "931", "bandpass", "1862", "300", "fade", "t", "0", "0.5", "0.45"]],
    "bell": [["synth", "0.7", "sine", "1568", "fade", "t", "0", "0.7", "0.65"],
             ["synth", "0.7", "sine", "2350", "fade", "t", "0", "0.7", "0.6"]],
    "checkpoint": [["synth", "0.08", "sine", "1319", "pad", "0", "0.12"],
                   ["synth", "0.16", "sine", "1760", "pad", "0.06", "0", "fade", "t", "0", "0.22", "0.12"]],
    "thump": [["synth", "0.15", "sine", "160-70", "fade", "t", "0", "0.15", "0.12"],
              ["synth", "0.15", "brownnoise", "lowpass", "400", "fade", "t", "0", "0.15", "0.12"]],
}


def _sox(args):
    subprocess.run(["sox", "-R", "-D", "-V1"] + args, check=True)


def render(name, out_path):
    passes = EFFECTS[name]
    os.makedirs(os.path.dirname(out_path), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        parts = []
        for i, p in enumerate(passes):
            part = os.path.join(tmp, "p%d.wav" % i)
            _sox(["-n", "-r", RATE, "-c", "1", "-b", "16", part] + p)
            parts.append(part)
        raw = os.path.join(tmp, "mix.wav")
        if len(parts) == 1:
            raw = parts[0]
        else:
            _sox(["-m"] + parts + [raw])
        if out_path.endswith(".mp3"):
            wav = os.path.join(tmp, "norm.wav")
            _sox([raw, "-b", "16", wav, "gain", "-n", "-3"])
            subprocess.run(["lame", "--quiet", "-m", "m", "-b", "64", "--noreplaygain", wav, out_path], check=True)
        else:
            _sox([raw, "-b", "16", out_path, "gain", "-n", "-3"])
