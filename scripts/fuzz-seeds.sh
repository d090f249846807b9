#!/usr/bin/env bash
# Makes the fuzz targets' seed inputs with real tools, into OUT/<target>:
#   scripts/fuzz-seeds.sh BUILD OUT
# BUILD is a build folder holding the tree's tools (zelmodel, zelfont); the packs come from
# Info-ZIP's zip, the images from ImageMagick and cjpeg. Nothing made here is committed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:?usage: scripts/fuzz-seeds.sh BUILD OUT}" && pwd)"
out="${2:?usage: scripts/fuzz-seeds.sh BUILD OUT}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Zip packs: stored and deflated entries, a folder, an accented name, and the zip64 size fields.
mkdir -p "$out/ZipPack" "$work/zip/Data/Été"
printf 'hello pack\n' > "$work/zip/readme.txt"
printf '<Root a="1"/>\n' > "$work/zip/Data/scene.xml"
head -c 3000 /dev/zero | tr '\0' 'x' > "$work/zip/Data/Été/long.txt"
(cd "$work/zip" && zip -q -r "$out/ZipPack/deflated.zip" readme.txt Data)
(cd "$work/zip" && zip -q -0 "$out/ZipPack/stored.zip" readme.txt Data/scene.xml)
(cd "$work/zip" && zip -q -fz "$out/ZipPack/zip64.zip" readme.txt Data/scene.xml)

# Texture files: JPEG (baseline, progressive, grey), TGA (plain and run-length), PNG.
mkdir -p "$out/TextureLoad"
convert -size 16x12 gradient:red-blue "$work/image.ppm"
cjpeg -quality 80 "$work/image.ppm" > "$out/TextureLoad/baseline.jpg"
cjpeg -progressive "$work/image.ppm" > "$out/TextureLoad/progressive.jpg"
cjpeg -grayscale "$work/image.ppm" > "$out/TextureLoad/grey.jpg"
convert -size 8x8 gradient:white-black -alpha set -channel A -evaluate set 50% "$out/TextureLoad/alpha.tga"
convert -size 8x8 xc:green -compress RLE "$out/TextureLoad/rle.tga"
convert -size 8x8 gradient:yellow-black "$out/TextureLoad/image.png"

# Model files of the three kinds, by the model tool.
mkdir -p "$out/MeshLoad"
cat > "$work/mesh.txt" <<'EOF'
kind ZELM
model Card
submesh
  texture card_back.jpg
  quad -0.5 0.7 0.5 -0.7 0
submesh
  diffuse 1 0 0 1
  vertex 0 0 0 0 0 -1 0 0
  vertex 1 0 0 0 0 -1 1 0
  vertex 0 1 0 0 0 -1 0 1
model Plain
quad 0 0 1 1 0
EOF
cat > "$work/tri.txt" <<'EOF'
kind ZELT
model Hit
point 0 0 0
point 1 0 0
point 0 1 0
triangle 0 1 2
model Quad
quad 0 0 2 2 1
EOF
cat > "$work/points.txt" <<'EOF'
kind ZELP
model Spots
point 0 0 0
point 1 2 3
EOF
"$build/tools/modelfile/zelmodel" "$work/mesh.txt" "$out/MeshLoad/mesh.zelm"
"$build/tools/modelfile/zelmodel" "$work/tri.txt" "$out/MeshLoad/tri.zelt"
"$build/tools/modelfile/zelmodel" "$work/points.txt" "$out/MeshLoad/points.zelp"

# Font descriptions by the font tool: one plain, one with effect rectangles.
mkdir -p "$out/FontDescription"
"$build/tools/fontgen/zelfont" --size 12 --name Seed --ranges 0020-007E,00E9,0416,05D0-05D2,25A1 \
  --out "$work/seed" >/dev/null
"$build/tools/fontgen/zelfont" --size 10 --name SeedE --ranges 0041-005A --effect 2 \
  --out "$work/seede" >/dev/null
cp "$work/seed.xml" "$out/FontDescription/plain.xml"
cp "$work/seede.xml" "$out/FontDescription/effect.xml"

# XML: the tree's own hand-written documents and the font descriptions.
mkdir -p "$out/XmlLoad"
cp "$root"/fuzz/seeds/XmlLoad/*.xml "$out/FontDescription/plain.xml" "$out/XmlLoad/"

# Load-timing records: little-endian floats (1, 2.5, 10; an empty record; a cut-off value).
mkdir -p "$out/ProgressInfo"
printf '\x00\x00\x80\x3f\x00\x00\x20\x40\x00\x00\x20\x41' > "$out/ProgressInfo/ten_seconds"
: > "$out/ProgressInfo/empty"
printf '\x00\x00\x80\x3f\x00\x00' > "$out/ProgressInfo/cut_off"

# Game window forms: the tree's own hand-written ones.
mkdir -p "$out/WindowForms"
cp "$root"/fuzz/seeds/WindowForms/*.xml "$out/WindowForms/"

# Balance data: the starter pack's list, its balance file by zelbalance, and that file cut short.
mkdir -p "$out/BalanceFile"
cp "$root/data/Balance/Info.txt" "$out/BalanceFile/list.txt"
"$build/tools/balance/zelbalance" "$root/data/Balance/Info.txt" "$out/BalanceFile/info.dat"
head -c 41 "$out/BalanceFile/info.dat" > "$out/BalanceFile/short.dat"

# Theora clips: zelclip's flat, ramp, noise and 4:4:4 clips, one with a Vorbis track, one whose
# header announces an oversized frame, a Vorbis file alone, one cut short; and ffmpeg's clips of
# the starter pack (made here as the pack's script makes them).
mkdir -p "$out/VideoDecode"
clip() { "$build/tools/clipgen/zelclip" --out "$out/VideoDecode/$1.ogv" "${@:2}"; }
clip flat --frames 12
clip ramp --frames 12 --content ramp
clip noise --frames 6 --content noise --width 32 --height 32
clip yuv444 --frames 4 --pixfmt 444 --chroma-split
clip vorbis --frames 8 --vorbis
clip huge --frames 2 --announce-mb 300 300
clip audio --frames 8 --audio-only
head -c 3000 "$out/VideoDecode/flat.ogv" > "$out/VideoDecode/short.ogv"
bash "$root/scripts/make-starter-videos.sh" "$work/pack"
cp "$work/pack/Data/Video/"*.ogv "$out/VideoDecode/"
