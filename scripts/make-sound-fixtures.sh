#!/usr/bin/env bash
# Makes the sound test fixtures into the folder given: tones of known pitch and length made by
# sox, encoded by oggenc. Names say what they hold (pitch in Hz, length in ms, channels).
set -euo pipefail
out="${1:?usage: make-sound-fixtures.sh OUTDIR}"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# tone NAME FREQ SECONDS CHANNELS [RATE]: a sine tone at half scale.
tone() {
  local name="$1" freq="$2" seconds="$3" channels="$4" rate="${5:-44100}"
  sox -n -r "$rate" -c "$channels" -b 16 "$tmp/$name.wav" synth "$seconds" sine "$freq" vol 0.5
}
ogg() {
  local name="$1" target="$2"
  oggenc -Q -q 4 -o "$out/$target" "$tmp/$name.wav"
}

tone mono440 440 1.0 1;        ogg mono440 tone440_1000ms_mono.ogg
tone stereo880 880 0.5 2;      ogg stereo880 tone880_500ms_stereo.ogg
tone click 1500 0.12 1;        ogg click click1500_120ms_mono.ogg
# A stereo block of 256 KiB holds about 1.49 s at 44.1 kHz: 2.5 s is two blocks, 6 s four.
tone short 660 2.5 2;          ogg short tone660_2500ms_stereo.ogg
tone long 330 6.0 2;           ogg long tone330_6000ms_stereo.ogg
tone caps 550 0.3 1;           ogg caps CAPS550.OGG
tone six 440 0.3 6;            ogg six six_channels.ogg
tone bench 440 30.0 2;         ogg bench tone440_30s_stereo.ogg
# The same tone as a WAV file, and its Ogg twin for tables that name ".wav".
tone wav 770 0.4 1
cp "$tmp/wav.wav" "$out/tone770_400ms_mono.wav"
ogg wav tone770_400ms_mono.ogg
touch "$out/.made"
