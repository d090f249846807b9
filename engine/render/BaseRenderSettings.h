// zelcore::CBaseRenderSettings: one named render-state set as the platform-neutral manager sees
// it: only its name. The platform class adds the states themselves.
#pragma once

#include <string>

namespace zelcore {

class CBaseRenderSettings {
 public:
  CBaseRenderSettings() = default;
  virtual ~CBaseRenderSettings();

  const std::wstring& GetName() const { return m_name; }
  void SetName(const std::wstring& name) { m_name = name; }

 protected:
  CBaseRenderSettings(const CBaseRenderSettings&) = default;
  CBaseRenderSettings& operator=(const CBaseRenderSettings&) = default;

  std::wstring m_name;
};

}  // namespace zelcore
