// zelcore::CLight: a handle on one light of the light manager. A light record belongs to one
// handle: a copy-constructed handle is empty, and assignment copies the parameters into a light
// the target already has. The handle keeps its own copy of what its setters (or Clone) put
// there, which the getters read; CreateLight does not touch it.
#pragma once

#include "platform/os/WinTypes.h"
#include "render/LightTypes.h"

namespace zelcore {

class CBaseLightManager;

class CLight {
 public:
  CLight();
  CLight(const CLight& source);
  CLight& operator=(const CLight& source);
  virtual ~CLight();

  // CloneLight through the manager (1 or 0); E_FAIL without a manager.
  HRESULT Clone(const CLight& source);
  int Enable(bool on);
  bool IsEnable();
  // DeleteLight through the manager (1 or 0); without one the handle is cleared and 0 returned.
  HRESULT Release();

  // Each stores the value in the handle's copy, then sets it in the manager; 0 without one.
  int SetType(ED3D_LIGHT_TYPE type);
  int SetDiffuse(const SRGBColor& color);
  int SetSpecular(const SRGBColor& color);
  int SetAmbient(const SRGBColor& color);
  int SetPosition(const zelmath::Vec3<float>& position);
  int SetDirection(const zelmath::Vec3<float>& direction);
  int SetRange(float range);
  int SetFalloff(float falloff);
  int SetAttenuation0(float value);
  int SetAttenuation1(float value);
  int SetAttenuation2(float value);
  int SetTheta(float radians);
  int SetPhi(float radians);

  ED3D_LIGHT_TYPE GetType() const { return m_light.Type; }
  const SRGBColor& GetDiffuse() const { return m_light.Diffuse; }
  const SRGBColor& GetSpecular() const { return m_light.Specular; }
  const SRGBColor& GetAmbient() const { return m_light.Ambient; }
  const zelmath::Vec3<float>& GetPosition() const { return m_light.Position; }
  const zelmath::Vec3<float>& GetDirection() const { return m_light.Direction; }
  float GetRange() const { return m_light.Range; }
  float GetFalloff() const { return m_light.Falloff; }
  float GetAttenuation0() const { return m_light.Attenuation0; }
  float GetAttenuation1() const { return m_light.Attenuation1; }
  float GetAttenuation2() const { return m_light.Attenuation2; }
  float GetTheta() const { return m_light.Theta; }
  float GetPhi() const { return m_light.Phi; }

  int GetID() const { return m_id; }
  CBaseLightManager* GetManager() const { return m_manager; }

 protected:
  friend class CBaseLightManager;
  void Zero();

  int m_id = -1;
  SD3DLight m_light;
  CBaseLightManager* m_manager = nullptr;
};

}  // namespace zelcore
