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
