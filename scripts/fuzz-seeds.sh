#!/usr/bin/env bash
# Makes the fuzz targets' seed inputs with real tools, into OUT/<target>:
#   scripts/fuzz-seeds.sh BUILD OUT
# BUILD is a build folder holding the tree's tools (zelmodel, zelfont, zelanim); the packs come from
# Info-ZIP's zip, the images from ImageMagick and cjpeg, the sounds from sox and oggenc, the saves
# and the sound table by the fuzz targets themselves. Nothing made here is committed.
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

# Exported animations by zelanim: a first byte "D" makes the rest a description, any other a
# key file.
mkdir -p "$out/MaxAnimFiles"
anim_seed() {
  "$build/tools/animation/zelanim" "$work/anim.txt" "$work/anim.out"
  { printf '%s' "$1"; cat "$work/anim.out"; } > "$out/MaxAnimFiles/$2"
}
cat > "$work/anim.txt" <<'EOF'
kind anim
rate 10
texture 1
frame 0 0 0  0 0 1  0 1 0  1 1 1  1  0 0
vertex 0 0 0
vertex 1 0 0
vertex 0 0 1
vertex 1 0 1
frame 5 0 0  1 0 0  0 1 0  2 2 2  0.5  0.5 0.25
vertex 0 1 0
vertex 1 1 0
vertex 0 1 1
vertex 1 1 1
EOF
anim_seed K vertices.bin
cat > "$work/anim.txt" <<'EOF'
kind anim
rate 30
frame 0 0 0  0 0 1  0 1 0  1 1 1  1  0 0
frame 1 0 0  0 0 1  0 1 0  1 1 1  0  0 0
frame 2 0 0  0 0 1  0 1 0  1 1 1  1  0 0
EOF
anim_seed K frames.bin
cat > "$work/anim.txt" <<'EOF'
kind description
rate 30
ticks 160
node Quad
parent Dummy
samples 4
sample 1 0 0  0 0 1  0 1 0  0 0 0
sample 1 0 0  0 0 1  0 1 0  1 0 0
sample 1 0 0  0 0 1  0 1 0  2 0 0
sample 1 0 0  0 0 1  0 1 0  3 0 0
controller Quad Visibility
before oscillate
after relativeRepeat
key 160 1
key 320 0
controller Quad U Offset
key 0 0
key 480 1
controller Quad V Offset
key 0 0
key 480 0.5
controller Quad Object Scale
before linear
after loop
key 160 1 1 1
key 320 2 2 2
controller Quad Vertex 1
key 0 1 0 0
key 480 3 0 0
node Dummy
controller Dummy Visibility
after cycle
key 0 0.5
key 160 1
EOF
anim_seed D description.bin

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

# Animation files: the tree's own hand-written one and the starter pack's.
mkdir -p "$out/ModelAnimationFile"
cp "$root"/fuzz/seeds/ModelAnimationFile/*.xml "$root/data/Data/Animation/Glow.xml" "$out/ModelAnimationFile/"

# Skinned animation files (little-endian): a header (first and end index, two values, the key
# count) and the keys, each a value and (end - first) blocks of 64 bytes; no keys; cut short.
mkdir -p "$out/SkinnedAnimationFile"
perl -e 'print pack("l<5", 2, 4, 7, 9, 3); for $k (0..2) { print pack("l<", 100 + $k), chr($k) x 128 }' \
  > "$out/SkinnedAnimationFile/three_keys.anim"
perl -e 'print pack("l<5", 0, 1, 0, 0, 0)' > "$out/SkinnedAnimationFile/no_keys.anim"
head -c 100 "$out/SkinnedAnimationFile/three_keys.anim" > "$out/SkinnedAnimationFile/cut.anim"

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

# Forms and dialogs: the pack's message box, combo box and form hint descriptions.
mkdir -p "$out/FormLoad"
cp "$root"/data/Data/Interface/{MessageBox,ComboBox,FormHint}.xml "$out/FormLoad/"
cp "$root/data/Data/Interface/RichTextBox.xml" "$out/FormLoad/"
cp "$root/data/Data/Interface/EditMemo.xml" "$out/FormLoad/"
# Game window forms: the tree's own hand-written ones.
mkdir -p "$out/WindowForms"
cp "$root"/fuzz/seeds/WindowForms/*.xml "$out/WindowForms/"

# Balance data: the starter pack's list, its balance file by zelbalance, and that file cut short.
mkdir -p "$out/BalanceFile"
cp "$root/data/Balance/Info.txt" "$out/BalanceFile/list.txt"
"$build/tools/balance/zelbalance" "$root/data/Balance/Info.txt" "$out/BalanceFile/info.dat"
head -c 41 "$out/BalanceFile/info.dat" > "$out/BalanceFile/short.dat"

# Ogg Vorbis by sox and oggenc: mono and stereo from 8 to 96 kHz, six channels (refused), chained
# files (links one after the other: stereo then stereo, then mono, then six channels), a file cut
# short and one with a run of bytes overwritten in its middle.
mkdir -p "$out/OggDecode"
tone() {  # NAME HZ SECONDS CHANNELS RATE
  sox -n -r "$5" -c "$4" -b 16 "$work/$1.wav" synth "$3" sine "$2" vol 0.5
  oggenc -Q -q 0 -s 7 -o "$work/$1.ogg" "$work/$1.wav"
}
tone mono8k 440 0.25 1 8000
tone stereo22k 660 0.25 2 22050
tone stereo44k 880 0.3 2 44100
tone mono96k 1000 0.2 1 96000
tone six 440 0.2 6 48000
tone mono44k 550 0.2 1 44100
for name in mono8k stereo22k stereo44k mono96k six; do cp "$work/$name.ogg" "$out/OggDecode/$name.ogg"; done
cat "$work/stereo44k.ogg" "$work/stereo22k.ogg" > "$out/OggDecode/chain_stereo_stereo.ogg"
cat "$work/stereo44k.ogg" "$work/mono44k.ogg" > "$out/OggDecode/chain_stereo_mono.ogg"
cat "$work/stereo44k.ogg" "$work/six.ogg" > "$out/OggDecode/chain_stereo_six.ogg"
size=$(stat -c %s "$work/stereo44k.ogg")
head -c $((size / 2)) "$work/stereo44k.ogg" > "$out/OggDecode/cut_short.ogg"
cp "$work/stereo44k.ogg" "$out/OggDecode/overwritten.ogg"
head -c 24 /dev/zero | tr '\0' '\377' |
  dd of="$out/OggDecode/overwritten.ogg" bs=1 seek=$((size / 2)) conv=notrunc status=none

# Player saves: the players manager's own files (a new profile, one on its way, one at the end
# of the game, the load's journal), written by the target itself, and one cut short.
mkdir -p "$out/PlayerFile" "$work/players"
MORU_FUZZ_WRITE_SEEDS="$work/players" "$build/fuzz/fuzz_PlayerFile" >/dev/null 2>&1
cp "$work/players/save/"*.dat "$work/players/save/last_operation.idat" "$out/PlayerFile/"
head -c 150 "$work/players/save/Kite.dat" > "$out/PlayerFile/cut_short.dat"

# The starter pack's sound table in its raw form, written by the target itself.
mkdir -p "$out/SoundTable"
MORU_FUZZ_WRITE_SEEDS="$out/SoundTable" "$build/fuzz/fuzz_SoundTable" >/dev/null 2>&1

# Levels: for each of the starter pack's sixty levels, the control byte, the split byte, the
# deck file that zellevel makes from it, spaces (where the split falls), and the same level's
# deck as XML; then the same with a card value of 0x7fffffff in either form.
mkdir -p "$out/LevelFiles"
level_seed() {  # NAME DAT XML
  local dat=$(stat -c %s "$2") xml=$(stat -c %s "$3")
  local pad=$(((dat + xml) / 256 + 2))
  local rest=$((dat + pad + xml))
  local split=$(((dat * 256 + rest - 1) / rest))
  { printf "\\x03\\x$(printf %02x "$split")"; cat "$2"; printf "%${pad}s" ""; cat "$3"; } > "$out/LevelFiles/$1"
}
for n in $(seq 1 60); do
  "$build/tools/levels/zellevel" "$root/data/GameLevels/Level_$n.txt" "$work/level$n.dat" "$work/layout$n.txt"
  {
    printf '<Level MaxId="0"><Deck DeckId="1" WinProbability="50">'
    grep -m1 '^deck' "$root/data/GameLevels/Level_$n.txt" | cut -d: -f2 | tr ' ' '\n' | grep . |
      sed -E 's/^H/1 /;s/^D/2 /;s/^C/3 /;s/^S/4 /;s/^J/5 0/' | cut -d/ -f1 |
      awk '{printf "<Card Suit=\"%s\" Value=\"%s\"/>", $1, $2}'
    printf '</Deck></Level>\n'
  } > "$work/level$n.xml"
  level_seed "level$n" "$work/level$n.dat" "$work/level$n.xml"
done
cp "$work/level1.dat" "$work/huge.dat"
printf '\xff\xff\xff\x7f' | dd of="$work/huge.dat" bs=1 seek=20 conv=notrunc status=none
sed 's/Value="[0-9]*"/Value="2147483647"/' "$work/level1.xml" > "$work/huge.xml"
level_seed huge_value_dat "$work/huge.dat" "$work/level1.xml"
level_seed huge_value_xml "$work/level1.dat" "$work/huge.xml"
# Particle effects: the starter pack's effect files as the pack's script writes them, their
# pictures and models renamed to the target's own.
mkdir -p "$out/ParticleEffects" "$work/particles"
bash "$root/scripts/make-starter-particles.sh" "$work/particles" "$build/tools/modelfile/zelmodel" >/dev/null
for file in "$work/particles/Data/Particles"/*/SettingsParticleEffect.xml; do
  name="$(basename "$(dirname "$file")")"
  sed -e 's|Data/Particles/[A-Za-z0-9_]*/particle.tga|Data/Particles/particle.tga|' \
      -e 's|Particles_[A-Za-z0-9_]*\.ZELM|Particles.ZELM|' \
      -e 's|Data/Particles/[A-Za-z0-9_]*/[A-Za-z0-9_]*\.ZELP|Data/Particles/Points.ZELP|' "$file" > "$out/ParticleEffects/$name.xml"
done

# Theora clips, each a few frames so that one run takes well under a second: zelclip's flat,
# ramp, noise and 4:4:4 clips, one with a Vorbis track, one whose header announces an oversized
# frame, two whose frame rate is beyond reason and one whose last granule is, a Vorbis file
# alone, one cut short; and the first frames of ffmpeg's clips of the starter pack (made here as
# the pack's script makes them), made small by ffmpeg.
mkdir -p "$out/VideoDecode"
clip() { "$build/tools/clipgen/zelclip" --out "$out/VideoDecode/$1.ogv" "${@:2}"; }
clip flat --frames 12
clip ramp --frames 12 --content ramp
clip noise --frames 6 --content noise --width 32 --height 32
clip yuv444 --frames 4 --pixfmt 444 --chroma-split
clip vorbis --frames 8 --vorbis
clip huge --frames 2 --announce-mb 300 300
clip fps_slow --frames 3 --announce-fps 30 0xFFFFFFFF
clip fps_fast --frames 3 --announce-fps 0xFFFFFFFF 1
clip granule_max --frames 3 --last-granule 0x7FFFFFFFFFFFFFFF
clip audio --frames 8 --audio-only
head -c 3000 "$out/VideoDecode/flat.ogv" > "$out/VideoDecode/short.ogv"
bash "$root/scripts/make-starter-videos.sh" "$work/pack"
for film in "$work/pack/Data/Video/"*.ogv; do
  ffmpeg -v error -y -i "$film" -frames:v 4 -vf scale=96:64 -an -c:v libtheora -q:v 5 \
    "$out/VideoDecode/pack_$(basename "$film")"
done
# Every modifier type on a basic, a line and a spline emitter, with edge values (a window of no
# length, a frame count that cannot be, a merge without bound); the spline on the target's
# point file.
cat > "$out/ParticleEffects/AllModifiers.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<ParticleEffect>
  <EffectSettings>
    <Emitters>
      <Emitter EmitterType="Basic" ParticlesCount="50">
        <ParticleType Value="Texture"/>
        <FileName Value="Data/Particles/particle.tga"/>
        <TextureCadr Value="4"/>
        <ParticleLiveTime Value="1" Variation="0.5"/>
        <ParticlesPerTick Value="3"/>
        <TicksPerSecond Value="20"/>
        <ReleaseSpeed><Value Len="30" Angle="0.5"/><Variation Len="10" Angle="3"/></ReleaseSpeed>

        <Modifiers>
          <Modifier ModifierType="ColorModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="ColorMergeModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="ColorInterpolatorModifierType"><MiddlePosition Value="0"/><StartTime Value="0.5"/><EndTime Value="0.5"/></Modifier>
          <Modifier ModifierType="ColorSplineModifierType"><SplinesColor><Spline><Point X="0" Y="0"/><Point X="1" Y="1"/></Spline><Spline><Point X="0.5" Y="2"/></Spline><Spline/></SplinesColor></Modifier>
          <Modifier ModifierType="OpacityModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="OpacityInterpolatorModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="OpacityOscillatorModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="OpacitySplineModifierType"><SplineOpacity><Spline><Point X="0" Y="1"/><Point X="1" Y="0"/></Spline></SplineOpacity><SplineOpacityOverlay><Spline><Point X="0" Y="0.5"/></Spline></SplineOpacityOverlay></Modifier>
          <Modifier ModifierType="ScaleModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="ScaleInterpolatorModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="ScaleOscillatorModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="ScaleMergeModifierType"><MergeCoefficient Value="1e38"/></Modifier>
          <Modifier ModifierType="ScaleFullSplineModifierType"><ScaleFullSpline><Spline><Point X="0" Y="0"/><Point X="1" Y="1"/></Spline></ScaleFullSpline></Modifier>
          <Modifier ModifierType="ScaleSeparateSplineModifierType"><SplinesSeparateScale><Spline><Point X="0" Y="1"/></Spline><Spline><Point X="1" Y="0.5"/></Spline></SplinesSeparateScale></Modifier>
          <Modifier ModifierType="RotationModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="RotationRateModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="TrajectoryRotationModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="DampingModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="LinearGravityModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="RadialForceModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="RadialGravityModifierType"><Position X="0" Y="0" Z="0"/><InnerRadius Value="0"/></Modifier>
          <Modifier ModifierType="RectangleForceModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="SingleForceModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="SpeedClampModifierType"><MaximumSpeed Value="0"/></Modifier>
          <Modifier ModifierType="RectangleConstraintModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="CadrAnimModifierType"><DeltaTimeCadr Value="0.0001"/><BLoop Value="true"/><BReverse Value="true"/><MaxCadr Value="-2147483648"/></Modifier>
        </Modifiers>
      </Emitter>
      <Emitter EmitterType="Line" ParticlesCount="50">
        <ParticleType Value="Texture"/>
        <FileName Value="Data/Particles/particle.tga"/>
        <TextureCadr Value="4"/>
        <ParticleLiveTime Value="1" Variation="0.5"/>
        <ParticlesPerTick Value="3"/>
        <TicksPerSecond Value="20"/>
        <ReleaseSpeed><Value Len="30" Angle="0.5"/><Variation Len="10" Angle="3"/></ReleaseSpeed>
        <Length Value="100"/><Angle Value="1"/><Rectilinear Value="true"/><EmitBothWays Value="true"/>
        <Modifiers>
          <Modifier ModifierType="ColorModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="ColorMergeModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="ColorInterpolatorModifierType"><MiddlePosition Value="0"/><StartTime Value="0.5"/><EndTime Value="0.5"/></Modifier>
          <Modifier ModifierType="ColorSplineModifierType"><SplinesColor><Spline><Point X="0" Y="0"/><Point X="1" Y="1"/></Spline><Spline><Point X="0.5" Y="2"/></Spline><Spline/></SplinesColor></Modifier>
          <Modifier ModifierType="OpacityModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="OpacityInterpolatorModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="OpacityOscillatorModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="OpacitySplineModifierType"><SplineOpacity><Spline><Point X="0" Y="1"/><Point X="1" Y="0"/></Spline></SplineOpacity><SplineOpacityOverlay><Spline><Point X="0" Y="0.5"/></Spline></SplineOpacityOverlay></Modifier>
          <Modifier ModifierType="ScaleModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="ScaleInterpolatorModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="ScaleOscillatorModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="ScaleMergeModifierType"><MergeCoefficient Value="1e38"/></Modifier>
          <Modifier ModifierType="ScaleFullSplineModifierType"><ScaleFullSpline><Spline><Point X="0" Y="0"/><Point X="1" Y="1"/></Spline></ScaleFullSpline></Modifier>
          <Modifier ModifierType="ScaleSeparateSplineModifierType"><SplinesSeparateScale><Spline><Point X="0" Y="1"/></Spline><Spline><Point X="1" Y="0.5"/></Spline></SplinesSeparateScale></Modifier>
          <Modifier ModifierType="RotationModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="RotationRateModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="TrajectoryRotationModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="DampingModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="LinearGravityModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="RadialForceModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="RadialGravityModifierType"><Position X="0" Y="0" Z="0"/><InnerRadius Value="0"/></Modifier>
          <Modifier ModifierType="RectangleForceModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="SingleForceModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="SpeedClampModifierType"><MaximumSpeed Value="0"/></Modifier>
          <Modifier ModifierType="RectangleConstraintModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="CadrAnimModifierType"><DeltaTimeCadr Value="0.0001"/><BLoop Value="true"/><BReverse Value="true"/><MaxCadr Value="-2147483648"/></Modifier>
        </Modifiers>
      </Emitter>
      <Emitter EmitterType="Spline" ParticlesCount="50">
        <ParticleType Value="Texture"/>
        <FileName Value="Data/Particles/particle.tga"/>
        <TextureCadr Value="4"/>
        <ParticleLiveTime Value="1" Variation="0.5"/>
        <ParticlesPerTick Value="3"/>
        <TicksPerSecond Value="20"/>
        <ReleaseSpeed><Value Len="30" Angle="0.5"/><Variation Len="10" Angle="3"/></ReleaseSpeed>
        <SplineFileName Value="Data\Particles\points.zelp"/><SplineName Value="Outline"/><FromPoints Value="false"/><ClosedSpline Value="true"/>
        <Modifiers>
          <Modifier ModifierType="ColorModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="ColorMergeModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="ColorInterpolatorModifierType"><MiddlePosition Value="0"/><StartTime Value="0.5"/><EndTime Value="0.5"/></Modifier>
          <Modifier ModifierType="ColorSplineModifierType"><SplinesColor><Spline><Point X="0" Y="0"/><Point X="1" Y="1"/></Spline><Spline><Point X="0.5" Y="2"/></Spline><Spline/></SplinesColor></Modifier>
          <Modifier ModifierType="OpacityModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="OpacityInterpolatorModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="OpacityOscillatorModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="OpacitySplineModifierType"><SplineOpacity><Spline><Point X="0" Y="1"/><Point X="1" Y="0"/></Spline></SplineOpacity><SplineOpacityOverlay><Spline><Point X="0" Y="0.5"/></Spline></SplineOpacityOverlay></Modifier>
          <Modifier ModifierType="ScaleModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="ScaleInterpolatorModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="ScaleOscillatorModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="ScaleMergeModifierType"><MergeCoefficient Value="1e38"/></Modifier>
          <Modifier ModifierType="ScaleFullSplineModifierType"><ScaleFullSpline><Spline><Point X="0" Y="0"/><Point X="1" Y="1"/></Spline></ScaleFullSpline></Modifier>
          <Modifier ModifierType="ScaleSeparateSplineModifierType"><SplinesSeparateScale><Spline><Point X="0" Y="1"/></Spline><Spline><Point X="1" Y="0.5"/></Spline></SplinesSeparateScale></Modifier>
          <Modifier ModifierType="RotationModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="RotationRateModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="TrajectoryRotationModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="DampingModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="LinearGravityModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="RadialForceModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="RadialGravityModifierType"><Position X="0" Y="0" Z="0"/><InnerRadius Value="0"/></Modifier>
          <Modifier ModifierType="RectangleForceModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="SingleForceModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="SpeedClampModifierType"><MaximumSpeed Value="0"/></Modifier>
          <Modifier ModifierType="RectangleConstraintModifierType"><StartTime Value="0.1"/></Modifier>
          <Modifier ModifierType="CadrAnimModifierType"><DeltaTimeCadr Value="0.0001"/><BLoop Value="true"/><BReverse Value="true"/><MaxCadr Value="-2147483648"/></Modifier>
        </Modifiers>
      </Emitter>
    </Emitters>
  </EffectSettings>
</ParticleEffect>
XML

# The catalogue particle system: the pack's catalogue and demonstration object joined by the
# target's "%%" line, and the catalogue alone.
mkdir -p "$out/CatalogueParticles"
{ cat "$root/data/Data/Particles/Emiters.xml"; printf '\n%%%%\n'; cat "$root/data/Data/Particles/Demo_System.xml"; } \
  > "$out/CatalogueParticles/demo.xml"
cp "$root/data/Data/Particles/Emiters.xml" "$out/CatalogueParticles/catalogue.xml"

# The world map's islands and voyage paths: the pack's islands list, a zero byte and the point
# file the world map's step makes, whole and with its last path cut off.
mkdir -p "$out/MainMapLoad" "$work/worldmap"
bash "$root/scripts/make-starter-worldmap.sh" "$work/worldmap" "$build/tools/modelfile/zelmodel" "$build/tools/animation/zelanim" >/dev/null
zelp="$work/worldmap/Data/Models/Main_Map.ZELP"
{ cat "$root/data/Data/Info/MainMapInfo.xml"; printf '\0'; cat "$zelp"; } > "$out/MainMapLoad/pack.bin"
{ cat "$root/data/Data/Info/MainMapInfo.xml"; printf '\0'; head -c 400 "$zelp"; } > "$out/MainMapLoad/cut.bin"

# Dialogs files: the pack's bubble style alone, and a dialogs file around it (the tree's own
# hand-written dialogs files are in fuzz/seeds/DialogFiles).
mkdir -p "$out/DialogFiles"
cp "$root/data/Data/Interface/Mislya.xml" "$out/DialogFiles/Mislya.xml"
{
  printf '<Dialogs><Positions><Position Name="p"/></Positions>\n'
  sed -e '/^<?xml/d' "$root/data/Data/Interface/Mislya.xml"
  printf '<Dialog Name="d"><Message PositionName="p"><Text Value="Hello"/></Message><Click/></Dialog></Dialogs>\n'
} > "$out/DialogFiles/pack-style.xml"
