// zelgame::CGameLight: an object that owns one light of the render system's light manager. The
// owner names it with Init, which creates the light, sets the light's kind, colours and
// direction through the public handle, and switches it on with Enable. Main thread only.
#pragma once

#include "render/Light.h"
#include "scene/BaseObject.h"

namespace zelgame {

class CGameLight : public CBaseObject {
 public:
  CGameLight() = default;
  // The copy has no light until Init is called on it.
  CGameLight(const CGameLight& other);
  // The base part, then the handle: the target's light becomes a copy of the source's when the
  // target has one; otherwise the handle stays empty.
  CGameLight& operator=(const CGameLight& other);
  // Deletes the light.
  ~CGameLight() override;

  using CBaseObject::Load;
  // Reads nothing; 0.
  HRESULT Load(TiXmlElement* element, uint32_t flags) override;
  HRESULT Render() override;
  HRESULT Update(float frameTime, CMouseCursor* cursor) override;
  HRESULT ReInit() override;
  // Deletes the light; 0.
  HRESULT Release(int mode) override;

  // 32: names the object and creates its light (deleting an earlier one); 1, also when there
  // is no render system and so no light.
  virtual int Init(const wchar_t* name);
  // 33: switches the light on or off; 0 when there is no light.
  virtual int Enable(bool on);

  zelcore::CLight Light;

 private:
  void DeleteLight();
};

}  // namespace zelgame
