#!/usr/bin/env bash
# Writes the game's sound clips to assets/audio/*.wav with Debian's sox.
#
# Every clip is mono, 22.05 kHz, 16-bit, and normalised to a peak of -3 dBFS (the music loop and the
# kitchen ambience to -6 dBFS, they play under everything else), so nothing clips and the game sets
# the balance with its source volumes. The looping clips are built from whole bars (music) and
# whole modulation cycles (ambience), and every note fades out inside its own slot, so the loops join
# without a click.
#
# Usage: tools/make-sounds.sh [output-folder]   (default: assets/audio next to this script)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
out=${1:-$root/assets/audio}
command -v sox >/dev/null 2>&1 || { echo "make-sounds: sox is missing (apt-get install sox)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

rate=22050
# Generated in float at a higher rate, then brought to the shipped format once, at the end.
gen=(-n -r 44100 -c 1 -b 32 -e floating-point)

# finish SRC NAME PEAK_DB: mono, 22.05 kHz, 16-bit, peak-normalised.
finish() {
    sox -R -V1 "$1" -r "$rate" -c 1 -b 16 -e signed-integer "$out/$2.wav" channels 1 rate -v "$rate" gain -n "$3"
}

# note FILE LENGTH SEMITONES_FROM_A4 [extra synth/effects...]: a plucked note that dies inside LENGTH.
note() {
    local file=$1 length=$2 pitch=$3
    shift 3
    sox -R -V1 "${gen[@]}" "$file" synth "$length" pluck "%$pitch" "$@" channels 1 \
        fade q 0.003 "$length" "$(awk -v l="$length" 'BEGIN { printf "%.3f", l * 0.35 }')"
}

# --- one-shots ------------------------------------------------------------------------------------

# pop: a short bubbly upward sweep, also the button click.
sox -R -V1 "${gen[@]}" "$work/pop.wav" synth 0.075 sine 320/1100 sine mix 640/2200 channels 1 \
    fade h 0.004 0.075 0.06 lowpass 6000
finish "$work/pop.wav" pop -3

# keypad beeps: soft two-tone keypad blips, one per row of a phone keypad.
beeps=("697 1209" "770 1336" "852 1477" "941 1336")
for i in "${!beeps[@]}"; do
    read -r low high <<<"${beeps[$i]}"
    sox -R -V1 "${gen[@]}" "$work/keypad_$((i + 1)).wav" synth 0.085 sine "$low" sine mix "$high" channels 1 \
        fade q 0.004 0.085 0.05 lowpass 4000
    finish "$work/keypad_$((i + 1)).wav" "keypad_$((i + 1))" -3
done

# cash rustles: banknote rustle, band-passed noise shaken at paper speed; three takes.
rustles=("0.22 2600 1800 31" "0.28 3200 2200 23" "0.18 2200 1500 37")
for i in "${!rustles[@]}"; do
    read -r length centre width shake <<<"${rustles[$i]}"
    sox -R -V1 "${gen[@]}" "$work/cash_$((i + 1)).wav" synth "$length" pinknoise channels 1 \
        sinc -n 64 "$((centre - width / 2))-$((centre + width / 2))" tremolo "$shake" 85 \
        fade h 0.02 "$length" 0.08
    finish "$work/cash_$((i + 1)).wav" "cash_$((i + 1))" -3
done

# checkout: the register drawer's clack, then a two-note bell.
sox -R -V1 "${gen[@]}" "$work/clack.wav" synth 0.05 brownnoise channels 1 highpass 60 lowpass 1800 fade q 0.001 0.05 0.04
sox -R -V1 "${gen[@]}" "$work/bell1.wav" synth 0.16 sine 1568 sine mix 3136 channels 1 fade l 0.002 0.16 0.12
sox -R -V1 "${gen[@]}" "$work/bell2.wav" synth 0.7 sine 2093 sine mix 4186 channels 1 fade l 0.002 0.7 0.66
sox -R -V1 "$work/clack.wav" "$work/bell1.wav" "$work/bell2.wav" "$work/checkout_raw.wav" vol 0.9
finish "$work/checkout_raw.wav" checkout -3

# bip: a single short soft beep.
sox -R -V1 "${gen[@]}" "$work/bip.wav" synth 0.08 sine 1480 channels 1 fade q 0.004 0.08 0.04
finish "$work/bip.wav" bip -3

# complete: a rising major arpeggio, C E G C, the last note held.
note "$work/c1.wav" 0.11 3
note "$work/c2.wav" 0.11 7
note "$work/c3.wav" 0.11 10
note "$work/c4.wav" 0.5 15
sox -R -V1 "$work/c1.wav" "$work/c2.wav" "$work/c3.wav" "$work/c4.wav" "$work/complete_raw.wav"
finish "$work/complete_raw.wav" complete -3

# interact: a soft downward tick.
sox -R -V1 "${gen[@]}" "$work/interact.wav" synth 0.06 sine 940/620 sine mix 1880/1240 channels 1 fade h 0.003 0.06 0.045 \
    lowpass 3500
finish "$work/interact.wav" interact -3

# coin: the classic two-step coin chime, B then E.
sox -R -V1 "${gen[@]}" "$work/coin1.wav" synth 0.07 triangle 988 channels 1 fade q 0.002 0.07 0.01
sox -R -V1 "${gen[@]}" "$work/coin2.wav" synth 0.32 triangle 1319 channels 1 fade l 0.002 0.32 0.3
sox -R -V1 "$work/coin1.wav" "$work/coin2.wav" "$work/coin_raw.wav" lowpass 5000
finish "$work/coin_raw.wav" coin -3

# --- loops ----------------------------------------------------------------------------------------

# music: 4 bars at 120 bpm (8 s), C - Am - F - G, with a plucked bass, an arpeggio and a soft pad.
# Each chord: bass note, then the four arpeggio tones (semitones from A4).
chords=("-21 3 7 10 15" "-24 0 3 7 12" "-28 -4 0 3 8" "-26 -2 2 5 10")
bass=() arp=() pad=()
for c in "${!chords[@]}"; do
    read -r b t1 t2 t3 t4 <<<"${chords[$c]}"
    for half in 0 1; do
        note "$work/bass_${c}_$half.wav" 1.0 "$b" vol 0.9
        bass+=("$work/bass_${c}_$half.wav")
    done
    step=0
    for t in "$t1" "$t2" "$t3" "$t4" "$t3" "$t2" "$t3" "$t2"; do
        note "$work/arp_${c}_$step.wav" 0.25 "$t"
        arp+=("$work/arp_${c}_$step.wav")
        step=$((step + 1))
    done
    sox -R -V1 "${gen[@]}" "$work/pad_$c.wav" synth 2.0 sine "%$((t1 - 12))" sine mix "%$((t2 - 12))" \
        sine mix "%$((t3 - 12))" channels 1 fade q 0.4 2.0 0.6
    pad+=("$work/pad_$c.wav")
done
sox -R -V1 "${bass[@]}" "$work/bass.wav" lowpass 1200
sox -R -V1 "${arp[@]}" "$work/arp.wav" lowpass 3500
sox -R -V1 "${pad[@]}" "$work/pad.wav"
sox -R -V1 -m -v 0.55 "$work/bass.wav" -v 0.35 "$work/arp.wav" -v 0.25 "$work/pad.wav" "$work/music_raw.wav" \
    lowpass 5000 trim 0 8
finish "$work/music_raw.wav" music_loop -6

# kitchen ambience: 6 s of fryer sizzle over a low extractor hum. The sizzle's flutter (13 Hz) and
# the hum's slow swell (0.5 Hz) fit whole cycles into the loop.
sox -R -V1 "${gen[@]}" "$work/sizzle.wav" synth 6 pinknoise channels 1 sinc -n 64 2500-7500 tremolo 13 40
sox -R -V1 "${gen[@]}" "$work/hum.wav" synth 6 brownnoise channels 1 highpass 40 lowpass 220 tremolo 0.5 25
sox -R -V1 -m -v 0.5 "$work/sizzle.wav" -v 0.8 "$work/hum.wav" "$work/kitchen_raw.wav"
finish "$work/kitchen_raw.wav" kitchen_ambience -6

echo "make-sounds: wrote $(find "$out" -maxdepth 1 -name '*.wav' | wc -l) clips to $out" >&2
