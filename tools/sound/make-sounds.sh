#!/usr/bin/env bash
# Makes every sound of the game with sox, into data/sounds/*.wav (16-bit PCM, mono, each peak
# normalised to -3.2 dBFS so that the mixer has headroom). Most are written at 22.05 kHz; the hisses
# and splashes, whose noise reaches past 10 kHz, at 44.1 kHz, so that the mixer's plain resampling
# to the device's rate mirrors no hiss into the top octave. The game and CI never run this; its
# output is committed. Run it again after changing a sound, then listen and commit the .wav files.
#
#   tools/sound/make-sounds.sh            # writes data/sounds/, then prints length, peak and RMS of each
#   tools/sound/make-sounds.sh OUT_DIR    # writes somewhere else (to compare with the committed set)
#
# sox runs with -R, so the noise sources repeat: the same script makes the same files, byte for byte.
# Loops (engine_idle, engine_load, music) are made seamless here, not in the mixer; see MakeLoop and
# WrapTail below.
set -euo pipefail

cd "$(dirname "$0")/../.."
out="${1:-data/sounds}"

if ! command -v sox >/dev/null 2>&1; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "make-sounds: sox is missing; run as root:"
        echo "  apt-get update && apt-get install -y --no-install-recommends sox"
        exit 1
    fi
    echo "make-sounds: installing sox"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends sox
fi

# Sounds are made at 44.1 kHz (sox's pluck needs it) and written at 22.05 kHz: the game's sounds
# have little above 10 kHz, and the folder stays small.
rate=44100
out_rate=22050
work="$(mktemp -d)"
[ -n "${MAKE_SOUNDS_KEEP:-}" ] || trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# sox with repeatable noise; any warning stops the script, so that nothing clips unnoticed (sox
# clips every effect's output at full scale, and says so only as a warning). Intermediate files keep
# sox's 32-bit float. N synthesises from nothing at the working rate.
Sox() {
    if ! sox -R -V2 "$@" 2>"$work/sox.log" || [ -s "$work/sox.log" ]; then
        echo "make-sounds: sox $*" | sed "s|$work/||g" >&2
        sed "s|$work/||g" "$work/sox.log" >&2
        exit 1
    fi
}
S() { Sox "$@"; }
N() { Sox -r "$rate" -c 1 -n "$@"; }

# Mix(out, weight, file, weight, file, ... [-- effects]): the files summed with their weights
# scaled to add up to 1, so the sum cannot clip; the effects run 6 dB lower, for the overshoot of
# filters, overdrive and reverb.
Mix() {
    local dst="$1"
    shift
    local weights=() files=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        weights+=("$1")
        files+=("$2")
        shift 2
    done
    [ $# -gt 0 ] && shift
    local total args=() i
    total=$(printf '%s\n' "${weights[@]}" | awk '{ t += $1 } END { print t }')
    for i in "${!files[@]}"; do
        args+=(-v "$(awk -v w="${weights[$i]}" -v t="$total" 'BEGIN { printf "%.6f", w / t }')" "${files[$i]}")
    done
    if [ ${#files[@]} -eq 1 ]; then
        args=("${files[0]}")
    else
        args=(-m "${args[@]}")
    fi
    if [ $# -gt 0 ]; then
        S "${args[@]}" "$dst" gain -6 "$@"
    else
        S "${args[@]}" "$dst"
    fi
}

# Final(in, name, [rate]): the committed file, 16-bit mono at the output rate (or `rate`), peak at
# -3.2 dBFS. A plain gain keeps a seamless loop seamless; a loop is brought to the output rate before
# it is made (Resample), since a filter run over the finished loop would not know what comes round
# after its end.
Final() {
    S "$1" -c 1 -b 16 -e signed-integer "$out/$2.wav" rate "${3:-$out_rate}" gain -n -3.2
}
# OneShot(in, name, [rate]): Final, ending on silence however the effects left the tail.
OneShot() {
    S "$1" "$work/oneshot.wav" fade h 0 0 0.012
    Final "$work/oneshot.wav" "$2" "${3:-$out_rate}"
}
Resample() {
    S "$1" -r "$out_rate" "$2"
}

# MakeLoop(in, out, length, crossfade): `in` must last length + crossfade seconds. The loop is
# in[0, length) with in[length, length + crossfade) faded out over its head, which is faded in:
# its last sample runs on into in[length], which is where its first sample now starts. Tones at
# multiples of 1/length Hz stay in phase across the fade, so the fade is a half sine (equal gain).
MakeLoop() {
    local in="$1" dst="$2" length="$3" fade="$4"
    S "$in" "$work/loop_head.wav" trim 0 "$length" fade h "$fade"
    S "$in" "$work/loop_tail.wav" trim "$length" "$fade" fade h 0 "$fade" "$fade"
    S -m -v 1 "$work/loop_head.wav" -v 1 "$work/loop_tail.wav" "$dst"
}

# WrapTail(in, out, samples): what rings on past the end of a loop (reverb, a last note's decay) is
# added onto its beginning, as it would sound when the loop repeats.
WrapTail() {
    local in="$1" dst="$2" samples="$3"
    S "$in" "$work/wrap_body.wav" trim 0 "${samples}s"
    S "$in" "$work/wrap_tail.wav" trim "${samples}s"
    S -m -v 1 "$work/wrap_body.wav" -v 1 "$work/wrap_tail.wav" "$dst"
}

# ---- the engine: a six-cylinder diesel, firing 42 times a second at idle ----
# Every tone is a multiple of 0.5 Hz, so that it repeats exactly in the 2 s loop; the mixer pitches
# the loops up with the revs and cross-fades idle into load with the throttle.
engine_loop=2
engine_fade=0.25
engine_len=2.25

# Firing pulses: a sharp exponential knock per cylinder, through a low body resonance.
N "$work/knock.wav" synth "$engine_len" exp 42 0 0 12 30 gain -6 lowpass 420 highpass 30
# The exhaust's rumble: brown noise chopped by the same pulses, unevenly per crank turn (14 Hz).
N "$work/rumble.wav" synth "$engine_len" brownnoise synth "$engine_len" exp amod 42 0 0 20 20 \
    synth "$engine_len" sine amod 14 40 gain -6 lowpass 900
# The block's hum: the firing tone and its second harmonic.
N "$work/hum.wav" synth "$engine_len" sawtooth 42 gain -6 lowpass 260
N "$work/hum2.wav" synth "$engine_len" sine 84
Mix "$work/idle_raw.wav" 0.9 "$work/knock.wav" 0.7 "$work/rumble.wav" 0.55 "$work/hum.wav" 0.2 "$work/hum2.wav" \
    -- highpass 25 overdrive 6 40 lowpass 1400
Resample "$work/idle_raw.wav" "$work/idle_out.wav"
MakeLoop "$work/idle_out.wav" "$work/idle_loop.wav" "$engine_loop" "$engine_fade"
Final "$work/idle_loop.wav" engine_idle

# Under load: the same firing, harder, with more grit and the turbo's whistle (40 x firing).
N "$work/knock_load.wav" synth "$engine_len" exp 42 0 0 8 40 gain -6 lowpass 900 highpass 30
N "$work/grit.wav" synth "$engine_len" whitenoise synth "$engine_len" exp amod 42 0 0 15 25 \
    gain -6 bandpass 1200 1.2q
N "$work/turbo.wav" synth "$engine_len" sine 1680 synth "$engine_len" sine amod 0.5 60
Mix "$work/load_raw.wav" 0.9 "$work/knock_load.wav" 0.6 "$work/rumble.wav" 0.6 "$work/hum.wav" \
    0.25 "$work/grit.wav" 0.04 "$work/turbo.wav" -- highpass 25 overdrive 14 30 lowpass 3200
Resample "$work/load_raw.wav" "$work/load_out.wav"
MakeLoop "$work/load_out.wav" "$work/load_loop.wav" "$engine_loop" "$engine_fade"
Final "$work/load_loop.wav" engine_load

# ---- the horn: a two-tone air horn, a minor third apart, each tone two slightly beating reeds ----
N "$work/horn_low.wav" synth 0.9 sawtooth 277 sawtooth mix 277.8
N "$work/horn_high.wav" synth 0.9 sawtooth 330 sawtooth mix 331.2
Mix "$work/horn.wav" 1 "$work/horn_low.wav" 0.85 "$work/horn_high.wav" -- \
    overdrive 10 20 gain -8 bandpass 900 1.1q lowpass 3500 fade q 0.02 0.9 0.12 pad 0 0.35 \
    reverb 20 50 40
OneShot "$work/horn.wav" horn

# ---- the doors: compressed air, and the leaves meeting their stops ----
# Opening: the latch lets go, air hisses out and the leaves knock against their stops; closing: a
# shorter hiss, then the latch and a firmer clunk as the leaves meet.
N "$work/hiss_open.wav" synth 0.75 whitenoise gain -6 highpass 2200 lowpass 7000 fade t 0.07 0.75 0.45
N "$work/clunk.wav" synth 0.18 sine 110/55 synth 0.18 brownnoise mix gain -6 fade q 0.001 0.18 0.16 \
    lowpass 900
N "$work/latch.wav" synth 0.05 whitenoise gain -6 bandpass 2500 2q fade q 0.001 0.05 0.045
S "$work/clunk.wav" "$work/clunk_late.wav" pad 0.55
S "$work/latch.wav" "$work/latch_early.wav" pad 0.01
Mix "$work/door_open.wav" 0.5 "$work/hiss_open.wav" 1 "$work/clunk_late.wav" 0.6 "$work/latch_early.wav" -- \
    reverb 15 60 30
OneShot "$work/door_open.wav" door_open "$rate"

N "$work/hiss_close.wav" synth 0.5 whitenoise gain -6 highpass 1800 lowpass 6000 fade t 0.02 0.5 0.3
S "$work/clunk.wav" "$work/clunk_close.wav" pad 0.42
S "$work/latch.wav" "$work/latch_close.wav" pad 0.40 0.2
Mix "$work/door_close.wav" 0.45 "$work/hiss_close.wav" 1.2 "$work/clunk_close.wav" 0.7 "$work/latch_close.wav" -- \
    reverb 15 60 30
OneShot "$work/door_close.wav" door_close "$rate"

# ---- the air brake: a short sharp release, then the long hiss dying away ----
N "$work/brake_burst.wav" synth 0.12 whitenoise gain -6 highpass 3000 lowpass 11000 fade q 0.002 0.12 0.08
N "$work/brake_hiss.wav" synth 1.0 whitenoise gain -6 highpass 3500 lowpass 9000 fade q 0.02 1.0 0.9
Mix "$work/brake.wav" 0.9 "$work/brake_burst.wav" 0.6 "$work/brake_hiss.wav"
OneShot "$work/brake.wav" brake "$rate"

# ---- bells and jingles ----
# Hz(note): the frequency of a note in scientific notation (A4 = 440 Hz, sharps as C#4).
Hz() {
    awk -v n="$1" 'BEGIN {
        split("C C# D D# E F F# G G# A A# B", names, " ")
        for (i = 1; i <= 12; i++) index_of[names[i]] = i - 1
        name = substr(n, 1, length(n) - 1); octave = substr(n, length(n))
        printf "%.3f", 440 * 2 ^ ((index_of[name] - 9) / 12 + octave - 4)
    }'
}
# Scale(x, factor): x times factor, for partials and lengths.
Scale() { awk -v x="$1" -v k="$2" 'BEGIN { printf "%.3f", x * k }'; }

# Bell(out, note, seconds): a struck tubular bell: its fundamental rings longest, the inharmonic
# upper partials (2.76 and 5.4 x) die away first.
Bell() {
    local dst="$1" hz len="$3"
    hz=$(Hz "$2")
    N "$work/bell_a.wav" synth "$len" sine "$hz" fade l 0.002 "$len" "$len"
    N "$work/bell_b.wav" synth "$len" sine "$(Scale "$hz" 2.76)" fade l 0.002 "$len" "$(Scale "$len" 0.6)"
    N "$work/bell_c.wav" synth "$len" sine "$(Scale "$hz" 5.40)" fade l 0.002 "$len" "$(Scale "$len" 0.25)"
    Mix "$dst" 1 "$work/bell_a.wav" 0.4 "$work/bell_b.wav" 0.2 "$work/bell_c.wav"
}
# Boarding chime: ding (E5) - dong (C5).
Bell "$work/ding.wav" E5 1.4
Bell "$work/dong.wav" C5 1.6
S "$work/dong.wav" "$work/dong_late.wav" pad 0.38
Mix "$work/chime.wav" 1 "$work/ding.wav" 1 "$work/dong_late.wav" -- pad 0 0.3 reverb 30 50 60
OneShot "$work/chime.wav" chime

# Coins: a fast rising sparkle of small bells, E6 G#6 B6 E7.
parts=()
delay=0
for note in E6 G#6 B6 E7; do
    N "$work/coin_$note.wav" synth 0.35 sine "$note" synth 0.35 square mix "$note" fade l 0.001 0.35 0.33 \
        pad "$delay"
    parts+=(1 "$work/coin_$note.wav")
    delay=$(Scale "$delay" 1 | awk '{ print $1 + 0.055 }')
done
Mix "$work/coins.wav" "${parts[@]}" -- highpass 900 pad 0 0.1 reverb 25 30 40
OneShot "$work/coins.wav" coins "$rate"

# Complete: a rising C major run into a held, shimmering chord with a bell on top; about 2.5 s.
parts=()
delay=0
for note in C5 E5 G5 C6; do
    N "$work/win_$note.wav" synth 0.5 pluck "$note" synth 0.5 triangle mix "$note" fade q 0.003 0.5 0.04 \
        pad "$delay"
    parts+=(0.5 "$work/win_$note.wav")
    delay=$(awk -v d="$delay" 'BEGIN { print d + 0.12 }')
done
for note in C5 E5 G5 C6; do
    N "$work/chord_$note.wav" synth 1.9 triangle "$note" synth 1.9 sine amod 6 70 fade q 0.02 1.9 1.1 pad 0.5
    parts+=(0.3 "$work/chord_$note.wav")
done
Bell "$work/win_bell.wav" C7 1.2
S "$work/win_bell.wav" "$work/win_bell_late.wav" pad 0.5
parts+=(0.25 "$work/win_bell_late.wav")
Mix "$work/complete.wav" "${parts[@]}" -- pad 0 0.3 reverb 35 50 70 fade 0 2.7 0.3
OneShot "$work/complete.wav" complete

# Fail: four falling notes, the last one long, sagging and wobbling (a linear sweep: sox sweeps
# a square exponentially into silence).
parts=()
delay=0
for note in G4 F#4 F4; do
    N "$work/fail_$note.wav" synth 0.34 square "$note" gain -6 lowpass 1600 fade q 0.01 0.34 0.08 pad "$delay"
    parts+=(1 "$work/fail_$note.wav")
    delay=$(awk -v d="$delay" 'BEGIN { print d + 0.36 }')
done
N "$work/fail_last.wav" synth 1.0 square "$(Hz E4):$(Hz D#4)" gain -6 lowpass 1400 tremolo 6 40 \
    fade q 0.01 1.0 0.5 pad "$delay"
parts+=(1 "$work/fail_last.wav")
Mix "$work/fail.wav" "${parts[@]}" -- pad 0 0.3 reverb 25 50 50
OneShot "$work/fail.wav" fail

# Countdown beep: a short soft square, rounded at both ends.
N "$work/beep.wav" synth 0.16 square 880 synth 0.16 sine mix 1760 gain -6 lowpass 3000 fade h 0.008 0.16 0.05
OneShot "$work/beep.wav" beep

# ---- knocks and splashes ----
# Splash: a thump into the water, the spray falling off, and a few bubbles rising.
N "$work/splash_hit.wav" synth 0.12 sine 140/50 fade q 0.002 0.12 0.1
N "$work/spray.wav" synth 1.4 pinknoise gain -6 lowpass 3500 highpass 200 fade l 0.01 1.4 1.3
parts=(0.9 "$work/splash_hit.wav" 0.8 "$work/spray.wav")
delay=0.12
for f in 500 650 420 800 560; do
    N "$work/bubble_$f.wav" synth 0.07 sine "$f/$((f * 2))" fade q 0.005 0.07 0.04 pad "$delay"
    parts+=(0.25 "$work/bubble_$f.wav")
    delay=$(awk -v d="$delay" 'BEGIN { print d + 0.13 }')
done
Mix "$work/splash.wav" "${parts[@]}" -- reverb 30 60 50
OneShot "$work/splash.wav" splash "$rate"

# Cone: a hollow plastic body struck (two wall modes and a click), then its smaller bounce.
Knock() {
    local dst="$1" low="$2" high="$3" len="$4"
    N "$work/cone_body.wav" synth "$len" sine "$low" synth "$len" sine mix "$high" fade l 0.001 "$len" "$len"
    N "$work/cone_click.wav" synth 0.02 whitenoise gain -6 bandpass 2000 1q fade q 0.0005 0.02 0.018
    Mix "$dst" 0.8 "$work/cone_body.wav" 0.5 "$work/cone_click.wav" -- lowpass 2500
}
Knock "$work/cone_hit.wav" 330 517 0.25
Knock "$work/cone_bounce_raw.wav" 360 560 0.16
S "$work/cone_bounce_raw.wav" "$work/cone_bounce.wav" pad 0.17
Mix "$work/cone.wav" 1 "$work/cone_hit.wav" 0.4 "$work/cone_bounce.wav" -- pad 0 0.1 reverb 10 70 20
OneShot "$work/cone.wav" cone

# Hits, by their strength. A bump: a coach's body meeting something soft or light, a dull thud with a
# short panel rattle. A crash: a heavy low thump, a burst of crunching noise and a ring of metal,
# dying away over most of a second. Over the kerb: two soft thumps, the front wheels and then the rear.
N "$work/bump_body.wav" synth 0.22 sine 95/45 fade q 0.002 0.22 0.2
N "$work/bump_rattle.wav" synth 0.16 brownnoise gain -4 bandpass 900 2q fade q 0.002 0.16 0.14
Mix "$work/bump.wav" 1 "$work/bump_body.wav" 0.35 "$work/bump_rattle.wav" -- lowpass 3000 pad 0 0.05
OneShot "$work/bump.wav" bump
N "$work/crash_body.wav" synth 0.45 sine 70/32 fade q 0.002 0.45 0.42
N "$work/crash_noise.wav" synth 0.7 brownnoise synth 0.7 whitenoise mix gain -3 highpass 150 lowpass 5000 \
    fade p 0.003 0.7 0.62
N "$work/crash_ring.wav" synth 0.9 sine 612 synth 0.9 sine mix 1458 fade l 0.001 0.9 0.88
Mix "$work/crash.wav" 1 "$work/crash_body.wav" 0.7 "$work/crash_noise.wav" 0.18 "$work/crash_ring.wav" -- \
    pad 0 0.1 reverb 20 60 30
OneShot "$work/crash.wav" crash
N "$work/kerb_one.wav" synth 0.09 sine 120/60 fade q 0.002 0.09 0.08
S "$work/kerb_one.wav" "$work/kerb_two.wav" pad 0.18
Mix "$work/kerb.wav" 1 "$work/kerb_one.wav" 0.8 "$work/kerb_two.wav" -- lowpass 1500 pad 0 0.05
OneShot "$work/kerb.wav" kerb

# UI click: short and soft, a falling tick with a little body.
N "$work/click.wav" synth 0.045 sine 1300/700 synth 0.045 sine mix 2600 gain -6 fade q 0.001 0.045 0.04 \
    lowpass 4000
OneShot "$work/click.wav" click

# ---- the menu music: 16 bars at 126 beats a minute, C Am F G, about 30 s ----
# A sixteenth is 5250 samples at 44.1 kHz (2625 at 22.05 kHz), so every note starts on an exact
# sample and the tracks line up to the sample; the loop is 16 x 16 sixteenths.
sixteenth=5250
bar=$((sixteenth * 16))
bars=16

# Track(name, instrument, tokens...): the notes one after another, each NOTE:sixteenths or r:sixteenths.
Track() {
    local name="$1" instrument="$2"
    shift 2
    local files=() i=0 token note count samples
    for token in "$@"; do
        note="${token%%:*}"
        count="${token##*:}"
        samples=$((count * sixteenth))
        local file="$work/${name}_$i.wav"
        if [ "$note" = r ]; then
            N "$file" trim 0 "${samples}s"
        else
            "$instrument" "$file" "$note" "$samples"
        fi
        files+=("$file")
        i=$((i + 1))
    done
    S "${files[@]}" "$work/track_$name.wav"
}

Lead() {
    N "$1" synth "${3}s" pluck "$2" synth "${3}s" triangle mix "$2" fade q 0.004 "${3}s" 0.03
}
Bass() {
    N "$1" synth "${3}s" triangle "$2" synth "${3}s" sine mix "$2" gain -6 fade q 0.004 "${3}s" 0.05 lowpass 700
}
# A chord as three notes joined by '+', e.g. C4+E4+G4, soft at both ends.
Pad() {
    local a b c
    IFS=+ read -r a b c <<<"$2"
    N "$1" synth "${3}s" triangle "$a" synth "${3}s" triangle mix "$b" synth "${3}s" triangle mix "$c" \
        gain -6 lowpass 1800 fade q 0.15 "${3}s" 0.25
}

Track lead Lead \
    E5:4 G5:2 E5:2 C5:4 D5:2 E5:2   A4:4 C5:2 E5:2 A5:6 G5:2   F5:4 E5:2 D5:2 C5:4 A4:2 C5:2   D5:6 B4:2 G4:4 r:4 \
    E5:2 E5:2 G5:4 C6:4 G5:4        A5:4 G5:2 E5:2 C5:4 E5:4   F5:2 G5:2 A5:4 G5:4 F5:4        E5:4 D5:4 B4:4 D5:4 \
    A5:4 G5:4 F5:4 E5:4             D5:4 E5:2 F5:2 G5:8        E5:4 C5:4 A4:4 C5:4             D5:4 B4:4 G4:8 \
    E5:4 G5:2 E5:2 C5:4 D5:2 E5:2   A4:4 C5:2 E5:2 A5:6 G5:2   F5:4 A5:4 G5:4 F5:4             E5:2 F5:2 E5:2 D5:2 B4:4 G4:4

chords=(C Am F G  C Am F G  F G Am G  C Am F G)
bass_tokens=()
pad_tokens=()
for chord in "${chords[@]}"; do
    case "$chord" in
    C) root=C low=G1 triad=C4+E4+G4 ;;
    Am) root=A low=E2 triad=A3+C4+E4 ;;
    F) root=F low=C2 triad=F3+A3+C4 ;;
    G) root=G low=D2 triad=G3+B3+D4 ;;
    esac
    bass_tokens+=("${root}2:4" "${root}3:2" "${root}2:2" "${low}:4" "${root}3:4")
    pad_tokens+=("$triad:16")
done
Track bass Bass "${bass_tokens[@]}"
Track pads Pad "${pad_tokens[@]}"

# Drums, one bar repeated: kick on 1 and 3 (and the "and" of 3), snare on 2 and 4, hats between.
N "$work/kick.wav" synth 0.22 sine 150/42 fade q 0.001 0.22 0.2
N "$work/snare.wav" synth 0.16 whitenoise gain -6 bandpass 1800 0.8q synth 0.16 sine mix 190 gain -6 \
    fade q 0.001 0.16 0.15
N "$work/hat.wav" synth 0.04 whitenoise gain -6 highpass 7000 fade q 0.001 0.04 0.035
parts=()
for step in 0 8 10; do
    S "$work/kick.wav" "$work/kick_$step.wav" pad "$((step * sixteenth))s"
    parts+=(1 "$work/kick_$step.wav")
done
for step in 4 12; do
    S "$work/snare.wav" "$work/snare_$step.wav" pad "$((step * sixteenth))s"
    parts+=(0.5 "$work/snare_$step.wav")
done
for step in 2 6 10 14; do
    S "$work/hat.wav" "$work/hat_$step.wav" pad "$((step * sixteenth))s"
    parts+=(0.3 "$work/hat_$step.wav")
done
N "$work/bar_silence.wav" trim 0 "${bar}s"
# Each hit on its own weight, summed over silence a bar long: hits never meet at full level.
S -m -v 0 "$work/bar_silence.wav" $(for ((i = 0; i < ${#parts[@]}; i += 2)); do
    echo -v "$(Scale "${parts[i]}" 0.5)" "${parts[i + 1]}"
done) "$work/drum_bar.wav" trim 0 "${bar}s"
S "$work/drum_bar.wav" "$work/track_drums.wav" repeat $((bars - 1))

Mix "$work/music_dry.wav" 0.55 "$work/track_lead.wav" 0.5 "$work/track_bass.wav" 0.22 "$work/track_pads.wav" \
    0.45 "$work/track_drums.wav" -- pad 0 2.5 reverb 30 50 60 0 10 -4
Resample "$work/music_dry.wav" "$work/music_out.wav"
WrapTail "$work/music_out.wav" "$work/music_loop.wav" $((bar * bars * out_rate / rate))
Final "$work/music_loop.wav" music

# ---- what was made ----
printf '%-14s %8s %9s %9s\n' file seconds "peak dB" "RMS dB"
total=0
for f in "$out"/*.wav; do
    seconds=$(sox --i -D "$f")
    stats=$(sox "$f" -n stats 2>&1)
    peak=$(awk '/^Pk lev dB/ {print $4}' <<<"$stats")
    rms=$(awk '/^RMS lev dB/ {print $4}' <<<"$stats")
    printf '%-14s %8.3f %9s %9s\n' "$(basename "$f" .wav)" "$seconds" "$peak" "$rms"
    total=$((total + $(stat -c %s "$f")))
done
echo "make-sounds: $(ls "$out"/*.wav | wc -l) files, $((total / 1024)) KiB in $out"
