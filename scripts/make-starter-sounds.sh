#!/usr/bin/env bash
# Makes the starter data pack's sounds (DataUnpack/Sounds) into the data folder given: plain
# tones and a noise made by sox, encoded by oggenc. The sound table itself is hand-written
# (data/DataUnpack/Sounds/Sounds.xml).
set -euo pipefail
data="${1:?usage: make-starter-sounds.sh DATADIR}"
out="$data/DataUnpack/Sounds"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

make() {
  local name="$1" channels="$2" seconds="$3"; shift 3
  sox -n -r 44100 -c "$channels" -b 16 "$tmp/$name.wav" synth "$seconds" "$@"
  oggenc -Q -q 4 -o "$out/$name.ogg" "$tmp/$name.wav"
}

# A short interface click: 1200 Hz for 150 ms.
make Click 1 0.15 sine 1200 vol 0.5
# The card flying to the open pile: 880 Hz for 250 ms.
make Karta_pereletaet 1 0.25 sine 880 vol 0.5
# The music stand-in, long enough to stream: 523 Hz for 3 s, stereo.
make Music_Main 2 3.0 sine 523 vol 0.4
# Wind ambience: filtered noise for 4 s.
make Veter 1 4.0 pinknoise vol 0.2 fade 0.5 4.0 0.5
# The level music, one track per background: 392, 440 and 494 Hz for 3 s, stereo.
make M_Track_0 2 3.0 sine 392 vol 0.3
make M_Track_1 2 3.0 sine 440 vol 0.3
make M_Track_2 2 3.0 sine 494 vol 0.3
# A star mark reached on the points scale: rising tones of 200 ms.
make Zvezda_1_na_shkale 1 0.2 sine 660 vol 0.4
make Zvezda_2_na_shkale 1 0.2 sine 784 vol 0.4
make Zvezda_3_na_shkale 1 0.2 sine 988 vol 0.4
# Leaving a level for the island map: a falling sweep of 400 ms.
make Perehodim_s_karty_1 1 0.4 sine 900-300 vol 0.4
# The level's outcome. A card counted in a combo: a rising scale of 21 steps of 100 ms from
# 440 Hz; the combo's end: a short falling sweep; the result windows: a rising and a falling
# chord, the no-moves and time-over greeting's low tone; a star landing in the finish window:
# three rising tones.
for n in $(seq 1 21); do
  make "$(printf 'Effekt_%02d' "$n")" 1 0.1 sine "$(awk -v n="$n" 'BEGIN { printf "%.1f", 440 * 2 ^ ((n - 1) / 12) }')" vol 0.4
done
make Obnulenie_chisla 1 0.2 sine 700-350 vol 0.4
make Okno_pobedy 1 0.6 sine 523 sine 659 sine 784 vol 0.4
make Okno_porazheniya 1 0.6 sine 392 sine 311 sine 262 vol 0.4
make Porazhenie 1 0.4 sine 220 vol 0.4
make Zvezda_1_v_okne 1 0.2 sine 880 vol 0.4
make Zvezda_2_v_okne 1 0.2 sine 1047 vol 0.4
make Zvezda_3_v_okne 1 0.2 sine 1319 vol 0.4
# Lightning: a thunder of brown noise rolling off over 2 s, and a short electric crackle.
make Thunder 1 2.0 brownnoise vol 0.6 fade 0.02 2.0 1.5
make Crackle 1 0.15 whitenoise vol 0.3 fade 0.01 0.15 0.1
# The map panel, the shop and the bonus buttons: the drop-down sliding out (rising) and back
# (falling), the switch to the world map, a purchase (two bright tones), a bonus used and a
# bonus refused (a low buzz).
make Vyezzhaet_menyu 1 0.25 sine 400-800 vol 0.4
make Zaezzhaet_menyu 1 0.25 sine 800-400 vol 0.4
make Perehodim_s_karty_2 1 0.4 sine 300-900 vol 0.4
make Pokupka 1 0.3 sine 1047 sine 1319 vol 0.4
make Bonus 1 0.3 sine 660-1320 vol 0.4
make Bonus_ispolzovat_nelzya 1 0.3 square 110 vol 0.3
# The solitaire table's sounds: the deal's rustle and landings, the task card, a stock card turned, a
# turnover card, a missed or refused move, a chain broken, a lock opened, the level won, a number
# counted, a bomb's warnings (rising) and its end, the four bonuses.
make Vyletayut_karty_1 1 0.6 pinknoise vol 0.2 fade 0.05 0.6 0.2
make Vyletayut_karty_2 1 0.3 sine 660 vol 0.4
make Vyletaet_karta_zadanie 1 0.4 sine 990 vol 0.3
make Perevorachivaem_kartu_s_kolody 1 0.15 sine 740 vol 0.4
make Perevorachivaetsya_karta 1 0.2 sine 600-900 vol 0.4
make Karta_podergivayutsya 1 0.2 sine 180 vol 0.4
make Propuschennyi_hod 1 0.3 sine 330 vol 0.4
make Tcepochka_na_karte 1 0.25 whitenoise vol 0.2 fade 0.01 0.25 0.1
make Zamok_i_klyuch 1 0.35 sine 523 sine 784 vol 0.4
make Uroven_proiden 1 0.8 sine 523 sine 659 sine 784 vol 0.4
make Chislo 1 0.1 sine 1100 vol 0.3
make Vremya 1 0.6 brownnoise vol 0.5 fade 0.01 0.6 0.4
make Bonus_5_kart 1 0.3 sine 880-1320 vol 0.4
make Bonus_dzhoker 1 0.3 sine 1320-880 vol 0.4
make Bonus_snimayuschii_karty 1 0.4 sine 440-880 vol 0.4
make Bonus_zakrytye_karty 1 0.3 sine 660-440 vol 0.4
make Skoro_zakonchitsya_vremya0 1 0.3 sine 1000 vol 0.4
make Skoro_zakonchitsya_vremya1 1 0.3 sine 1100 vol 0.4
make Skoro_zakonchitsya_vremya2 1 0.3 sine 1200 vol 0.4
make Skoro_zakonchitsya_vremya3 1 0.3 sine 1300 vol 0.4
make Skoro_zakonchitsya_vremya4 1 0.3 sine 1400 vol 0.4

