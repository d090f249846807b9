// The engine-wide count of drawn particles: emitters add what they draw, the application clears
// it once a frame before drawing (keeping it as the last frame's count, which the emitters'
// thinning reads) and shows it after drawing. Main thread only.
#pragma once

namespace ParticleEngine {

void AddGlobalCountRenderParticles(int count);
int GetGlobalCountRenderParticles();
// The running count becomes the last frame's count; the running count starts again at 0.
void ClearGlobalCountRenderParticles();
int GetGlobalCountRenderParticlesLastFrame();

}  // namespace ParticleEngine
