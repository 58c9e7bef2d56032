"""Builds the game's sounds (MP3) from the recipes in assets/sounds/<stem>.json.

Recipe kinds:
  voice   spoken by espeak-ng, trimmed and normalised;
  effect  layers of `sox synth` mixed together, each with its own delay;
  loop    a sox-synthesised texture whose tail is crossfaded into its head, so it repeats seamlessly;
  music   notes of several voices rendered with sox; what rings past the loop length is folded back
          onto the start, so the end flows into the start like the next pass of the loop would.

Every file is mono 44.1 kHz, encoded by lame with its gapless header (encoder delay and padding), which
SDL2_mixer's decoder honours, so a decoded loop has exactly the rendered samples.
"""

import array
import concurrent.futures
import json
import math
import os
import subprocess
import sys
import tempfile
import wave

RATE = 44100
QUALITY = "2"  # lame VBR quality: clean enough that a loop seam survives encoding
MODULE = os.path.abspath(__file__)
PREFIX = "sound:"

NOTE_STEPS = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def note_hz(name):
    """'A4' = 440 Hz; '#' and 'b' alter by a semitone ('F#4', 'Bb3')."""
    step = NOTE_STEPS[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        step, rest = step + 1, rest[1:]
    elif rest.startswith("b"):
        step, rest = step - 1, rest[1:]
    return 440.0 * 2 ** ((step + 12 * (int(rest) - 4)) / 12)


def sox(*args):
    # -R: repeatable noise, so a rebuild gives the same file.
    subprocess.run(["sox", "-R", "-V1", *map(str, args)], check=True)


def read_wav(path):
    with wave.open(path, "rb") as w:
        assert w.getnchannels() == 1 and w.getsampwidth() == 2 and w.getframerate() == RATE, path
        samples = array.array("h")
        samples.frombytes(w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        samples.byteswap()
    return samples


def write_wav(path, samples):
    data = array.array("h", samples)
    if sys.byteorder == "big":
        data.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())


def clamp16(v):
    return max(-32768, min(32767, int(round(v))))


def render_layer(tmp, index, layer):
    """One sox synth chain, delayed by layer['delay'] seconds."""
    path = os.path.join(tmp, f"layer{index}.wav")
    effects = layer.get("effects", "").split()
    delay = layer.get("delay", 0)
    pad = ["pad", delay] if delay else []
    sox("-n", "-r", RATE, "-c", 1, "-b", 16, path, "synth", *layer["synth"].split(), *effects, *pad,
        "vol", layer.get("volume", 1))
    return path


def mix(tmp, paths, out):
    if len(paths) == 1:
        os.replace(paths[0], out)
    else:
        sox("-m", *paths, out)


def voice(tmp, recipe):
    raw = os.path.join(tmp, "voice.wav")
    subprocess.run(["espeak-ng", "-v", recipe["voice"], "-p", str(recipe["pitch"]), "-s",
                    str(recipe["speed"]), "-a", "180", "-w", raw, recipe["text"]], check=True)
    trimmed = os.path.join(tmp, "trimmed.wav")
    # Trim the silence espeak leaves at both ends, then soften the edges so nothing clicks (fade needs
    # a known length, hence the second pass).
    sox(raw, "-r", RATE, "-b", 16, trimmed, "silence", 1, 0.01, "0.5%", "reverse", "silence", 1, 0.01, "0.5%",
        "reverse")
    out = os.path.join(tmp, "out.wav")
    sox(trimmed, out, "treble", 3, "fade", "q", 0.005, "-0", 0.02, "norm", -1)
    return out


def effect(tmp, recipe):
    mixed = os.path.join(tmp, "mixed.wav")
    mix(tmp, [render_layer(tmp, i, layer) for i, layer in enumerate(recipe["layers"])], mixed)
    out = os.path.join(tmp, "out.wav")
    sox(mixed, out, "norm", recipe.get("level", -1))
    return out


def crossfade_loop(samples, length, fade):
    """The first `length` samples, with the `fade` samples after them blended into the head.

    Sample i < fade becomes an equal-power blend of the tail sample length + i (weight falling to 0)
    and the head sample i (rising to 1); so the last output sample is followed, on repeat, by the
    rendered sample that came right after it."""
    out = array.array("d", samples[:length])
    for i in range(fade):
        t = (i + 0.5) / fade * math.pi / 2
        out[i] = samples[i] * math.sin(t) + samples[length + i] * math.cos(t)
    return out


def quiet_start(loop_samples):
    """The loop turned to start where it crosses zero most gently.

    The encoder sees silence before the first sample and after the last; starting the loop where the
    signal is near zero and flat keeps that edge free of the smeared noise (pre-echo) an MP3 frame
    puts around a step, so the seam stays clean after decoding. A seamless loop may start anywhere."""
    n = len(loop_samples)
    best = min(range(n), key=lambda i: abs(loop_samples[i]) + abs(loop_samples[i] - loop_samples[i - 1]))
    return loop_samples[best:] + loop_samples[:best]


def fold_tail(samples, length):
    """Adds what rings past `length` onto the start, as the next pass of the loop would hear it."""
    out = array.array("d", samples[:length])
    for i in range(length, len(samples)):
        out[i % length] += samples[i]
    return out


def normalise(samples, level_db):
    peak = max(1.0, max(abs(v) for v in samples))
    gain = 32767 * 10 ** (level_db / 20) / peak
    return [clamp16(v * gain) for v in samples]


def loop(tmp, recipe):
    length = int(recipe["length"] * RATE)
    fade = int(recipe["crossfade"] * RATE)
    layers = [dict(layer, synth=f'{(length + fade) / RATE} {layer["synth"]}') for layer in recipe["layers"]]
    mixed = os.path.join(tmp, "mixed.wav")
    mix(tmp, [render_layer(tmp, i, layer) for i, layer in enumerate(layers)], mixed)
    samples = read_wav(mixed)
    out = os.path.join(tmp, "out.wav")
    write_wav(out, normalise(quiet_start(crossfade_loop(samples, length, fade)), recipe.get("level", -3)))
    return out


def music(tmp, recipe):
    beat = 60.0 / recipe["tempo"]
    length = int(round(recipe["beats"] * beat * RATE))
    voices = []
    for index, part in enumerate(recipe["voices"]):
        notes = [n.split(":") for bar in part["bars"] for n in bar.split()]
        path = os.path.join(tmp, f"voice{index}.wav")
        chain = []
        for name, beats in notes:
            dur = float(beats) * beat
            if name == "-":
                chain += ["synth", dur, "sine", 0, "vol", 0]
            else:
                hz = note_hz(name)
                chain += ["synth", dur, *part["wave"].format(hz=hz).split(), "fade", "q",
                          part["attack"], dur, min(dur, part["release"] * dur)]
            chain.append(":")
        rendered = sum(float(b) for _, b in notes) * beat
        assert abs(rendered * RATE - length) < 1, f"voice {index} has {rendered / beat} beats"
        # The reverb tail rings past the loop length; fold_tail brings it round to the start.
        sox("-n", "-r", RATE, "-c", 1, "-b", 16, path, *chain[:-1], ":", "synth", 2.0, "sine", 0, "vol", 0)
        shaped = os.path.join(tmp, f"shaped{index}.wav")
        sox(path, shaped, *part.get("effects", "").split(), "vol", part["volume"])
        voices.append(shaped)
    mixed = os.path.join(tmp, "mixed.wav")
    mix(tmp, voices, mixed)
    reverb = os.path.join(tmp, "reverb.wav")
    sox(mixed, reverb, *recipe.get("effects", "").split())
    out = os.path.join(tmp, "out.wav")
    write_wav(out, normalise(fold_tail(read_wav(reverb), length), recipe.get("level", -2)))
    return out


KINDS = {"voice": voice, "effect": effect, "loop": loop, "music": music}


def recipe_path(src_dir, entry):
    return os.path.join(src_dir, "sounds", entry.source[len(PREFIX):] + ".json")


def build_one(recipe_file, out_path):
    with open(recipe_file, encoding="utf-8") as f:
        recipe = json.load(f)
    with tempfile.TemporaryDirectory(prefix="qsound") as tmp:
        wav = KINDS[recipe["kind"]](tmp, recipe)
        encoded = os.path.join(tmp, "out.mp3")
        subprocess.run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-V", QUALITY, wav, encoded], check=True)
        os.makedirs(os.path.dirname(out_path) or ".", exist_ok=True)
        os.replace(encoded, out_path)
    return out_path


def up_to_date(out_path, sources):
    if not os.path.exists(out_path):
        return False
    built = os.path.getmtime(out_path)
    return all(os.path.getmtime(s) < built for s in sources)


def build(entries, out_dir, src_dir, jobs):
    todo = []
    for entry in entries:
        if entry.kind != "sound":
            continue
        recipe = recipe_path(src_dir, entry)
        out_path = os.path.join(out_dir, entry.name)
        if not up_to_date(out_path, [recipe, MODULE]):
            todo.append((recipe, out_path))
    if not todo:
        return
    # The music takes longest: start it first so the pool finishes together.
    todo.sort(key=lambda job: os.path.getsize(job[0]), reverse=True)
    with concurrent.futures.ProcessPoolExecutor(max_workers=max(1, jobs)) as pool:
        for done in pool.map(build_one, *zip(*todo)):
            print(f"sound {os.path.basename(done)}", flush=True)
