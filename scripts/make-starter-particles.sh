#!/usr/bin/env bash
# Makes the starter data pack's particle effects into the data folder given, from the list in
# data/Particles/StarterEffects.txt: one folder a line under Data/Particles with its
# SettingsParticleEffect.xml and its picture (a soft dot drawn by ImageMagick, or a strip of
# four dots of growing size), or, for model particles, a quad model (zelmodel) in
# Data/Models/Particles_NAME.ZELM with its picture under Data/Textures/Particles. A line's
# optional EXTRA file (data/Particles/NAME.emitter.xml) goes at the end of its emitter, and a
# spline emitter's points (data/Particles/NAME.points.txt, zelmodel's text) become
# Data/Particles/NAME/NAME.ZELP.
set -euo pipefail
data="${1:?usage: make-starter-particles.sh DATADIR ZELMODEL}"
zelmodel="${2:?usage: make-starter-particles.sh DATADIR ZELMODEL}"
list="$(dirname "$0")/../data/Particles/StarterEffects.txt"
particles="$data/Data/Particles"
models="$data/Data/Models"
textures="$data/Data/Textures/Particles"
mkdir -p "$particles" "$models" "$textures"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

. "$(dirname "$0")/model-quad.sh"

# dot COLOUR RADIUS OUT [SIDE]: a SIDE by SIDE (32) soft dot of that colour on transparent.
dot() {
  local side="${4:-32}" c=$((${4:-32} / 2))
  convert -size "${side}x${side}" xc:none -fill "$1" -draw "circle $c,$c $c,$((c - $2))" -blur 0x2 -type TrueColorAlpha "$3"
}

half() { awk -v v="$1" 'BEGIN { printf "%g", v / 2 }'; }
quarter() { awk -v v="$1" 'BEGIN { printf "%g", v / 4 }'; }
negated() { awk -v v="$1" 'BEGIN { printf "%g", -v }'; }

grep -v '^#' "$list" | while read -r name kind colour frames count tick ticks life speed fall window overlay size emitter side extra; do
  [ -n "$name" ] || continue
  emitter="${emitter:-Basic}"
  side="${side:-32}"
  scale=$((side / 32))
  folder="$particles/$name"
  mkdir -p "$folder"
  if [ "$kind" = model ]; then
    dot "$colour" 14 "$textures/${name,,}.tga"
    { echo "kind ZELM"; quad Particle "Particles/${name,,}" 16 16; } > "$tmp/$name.txt"
    "$zelmodel" "$tmp/$name.txt" "$models/Particles_$name.ZELM"
    type=Model
    file="Particles_$name.ZELM"
    model='        <ModelName Value="Particle"/>'
  else
    if [ "$frames" -gt 1 ]; then
      for f in $(seq 1 "$frames"); do dot "$colour" $(((4 + 3 * f) * scale)) "$tmp/frame$f.png" "$side"; done
      convert $(for f in $(seq 1 "$frames"); do echo "$tmp/frame$f.png"; done) +append -type TrueColorAlpha \
        "$folder/particle.tga"
    else
      dot "$colour" $((14 * scale)) "$folder/particle.tga" "$side"
    fi
    type=Texture
    file="Data/Particles/$name/particle.tga"
    model=""
  fi
  more=""
  if [ -n "${extra:-}" ] && [ "$extra" != - ]; then more="$(cat "$(dirname "$list")/$extra")"; fi
  points="$(dirname "$list")/$name.points.txt"
  if [ "$emitter" = Spline ] && [ -f "$points" ]; then "$zelmodel" "$points" "$folder/$name.ZELP"; fi
  cat > "$folder/SettingsParticleEffect.xml" <<XML
<?xml version="1.0" encoding="utf-8"?>
<ParticleEffect>
  <EffectSettings>
    <EffectName Value="$name"/>
    <Author Value="Starter pack"/>
    <KoefSpeedTime Value="1"/>
    <Emitters>
      <Emitter EmitterType="$emitter" ParticlesCount="$count">
        <EmitterName Value="$name"/>
        <ParticleType Value="$type"/>
        <FileName Value="$file"/>
$model
        <TextureCadr Value="$frames"/>
        <ParticleCadr Value="0" Variation="$frames"/>
        <ParticleLiveTime Value="$life" Variation="$(quarter "$life")"/>
        <ParticlesPerTick Value="$tick" Variation="0"/>
        <TicksPerSecond Value="$ticks"/>
        <EmitStartTime Value="0"/>
        <EmitLiveTime Value="$window"/>
        <ReleaseSpeed><Value X="0" Y="0" Z="0" Len="$speed" Angle="0"/><Variation Len="$(half "$speed")" Angle="3.14159"/></ReleaseSpeed>
        <ReleaseImpulse><Value X="0" Y="0" Z="0" Len="$(negated "$fall")" Angle="0"/><Variation Len="0" Angle="0"/></ReleaseImpulse>
        <ReleaseResistance Value="0.002" Variation="0"/>
        <ReleaseRotation Value="0" Variation="3.14159" Steps="0"/>
        <RotationVector Value="0" Variation="2"/>
        <ReleaseScale><Value X="$size" Y="1" Z="$size"/><Variation X="$(quarter "$size")" Y="0" Z="$(quarter "$size")"/></ReleaseScale>
        <ReleaseOpacityNormal Value="0.9" Variation="0.1"/>
        <ReleaseOpacityOverlay Value="$overlay" Variation="0"/>
        <ReleaseMaskColor><Value Red="1" Green="1" Blue="1"/><Variation Red="0" Green="0" Blue="0"/></ReleaseMaskColor>
        <OffsetStartPosition X="4" Y="0" Z="4"/>
$more
      </Emitter>
    </Emitters>
  </EffectSettings>
</ParticleEffect>
XML
done
