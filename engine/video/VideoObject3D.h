// zelgame::CVideoObject3D: a scene object that shows a video of the player on a static model:
// a quad it builds itself (of a given size, of the video's own size, or filling the
// orthographic view) or a model loaded from a model file, textured with a 32-bit texture into
// which each new picture is copied. Scene files make it as "VIDEO_OBJ" with "Video", "Mesh"
// and "Sound" elements. It keeps the clip's name, file and alpha file, so that UnLoad and Load
// make the clip again; its sound track is a sound of the game sound system. Main thread only.
#pragma once

#include <string>

#include "render/Texture.h"
#include "scene/StaticObject3D.h"

namespace zelsound {
class CSound;
}

namespace zelgame {

class CVideoObject3D : public CStaticObject3D {
 public:
  CVideoObject3D();
  ~CVideoObject3D() override;
  CVideoObject3D(const CVideoObject3D&) = delete;
  CVideoObject3D& operator=(const CVideoObject3D&) = delete;

  using CStaticObject3D::Load;
  // Makes the clip again under its saved name when it was unloaded. 1.
  int Load(uint32_t flags) override;
  // Reads the "Video", "Mesh" and "Sound" children and makes the clip; 0, or E_FAIL (logged).
  HRESULT Load(TiXmlElement* element, const wchar_t* defaultFile, uint32_t flags) override;
  // Copies a new picture into the texture; E_FAIL when the texture does not lock.
  HRESULT Update(float frameTime, CMouseCursor* cursor) override;
  HRESULT Release(int mode) override;
  // Forgets the clip (the saved names stay). 1.
  int UnLoad(uint32_t flags) override;
  // Below 0.01 pauses the clip, above 0.5 resumes a paused one.
  void SetAlpha(float alpha) override;
  void Stop(int type) override;
  void Pause() override;
  void UnPause() override;

 protected:
  // 170, 171.
  virtual bool CreateTextureClip(const wchar_t* name, const wchar_t* file, const wchar_t* alphaFile);
  virtual void GetFirstCadr();

 public:
  // 172 to 190.
  virtual int GetWidthVideo();
  virtual int GetHeightVideo();
  virtual bool IsStopped();
  virtual bool IsPaused();
  // The player ignores it.
  virtual void SetTimeToDisplay(float time);
  virtual float GetTimeToDisplay();
  virtual float GetDuration();
  // Locks the named sound of the game sound system as the sound track.
  virtual void SetSound(const wchar_t* name);
  // Plays at the object's priority; an object held back by its priority shows its first picture.
  virtual void Play(float fadeTime);
  virtual void PlayLoop(float fadeTime);
  virtual void SetIndexVolume(int group);
  virtual int GetIndexVolume();
  virtual void SetVolume(float volume);
  virtual float GetVolume();
  // Type 1 shows the first picture again afterwards.
  virtual void Stop(int type, float fadeTime);
  virtual bool CreateFullScreenClip(const wchar_t* name, const wchar_t* file, const wchar_t* alphaFile);
  // A quad of width x height (below 1: the video's own size).
  virtual bool CreateClip(int width, int height, const wchar_t* name, const wchar_t* file, const wchar_t* alphaFile);
  // The loaded model shows the video.
  virtual bool CreateClipForMesh(const wchar_t* name, const wchar_t* file, const wchar_t* alphaFile);
  // Rewrites the quad's corners for the size.
  virtual bool ReInitClip(int width, int height);

  zelcore::CTexture& GetTexture() { return m_texture; }
  bool TryLoadModel(const wchar_t* file, const wchar_t* model);
  const std::wstring& GetClipName() const { return m_clipName; }
  bool IsAlphaClip() const { return m_alpha; }

 private:
  // The texture-coordinate fit of a loaded model to the part of the texture the video fills.
  void FitTextureCoordinates();
  void RemoveClip();
  bool HasPlayerAndClip() const;
  const wchar_t* RenderSettingsName() const;

  zelcore::CTexture m_texture;
  std::wstring m_clipName;
  std::wstring m_savedName;
  std::wstring m_savedFile;
  std::wstring m_savedAlphaFile;
  bool m_alpha = false;
  bool m_ownQuad = false;  // the model is the quad CreateClip built
  zelsound::CSound* m_sound = nullptr;
  std::wstring m_soundName;
  int m_requestedWidth = 0;
  int m_requestedHeight = 0;
  float m_volume = 1.0f;
  int m_volumeGroup = 1;
};

}  // namespace zelgame
