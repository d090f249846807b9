// CAppConfig: the game's configuration, the base's logic plus three game elements: `GuideOn`,
// `Guide` (URL) and `Beta_Test` (URL). One instance, made by GetInstance, which also fills
// gAppConfig when it is still empty.
#pragma once

#include <string>

#include "app/BaseAppConfig.h"

class CAppConfig : public CBaseAppConfig {
 public:
  static CAppConfig* GetInstance();
  // The instance or null, without creating it.
  static CAppConfig* Instance();
  // Deletes the instance and clears both pointers.
  static void DestroyInstance();

  bool Parse(const zelxml::TiXmlElement* root) override;
  void Reset() override;
  ~CAppConfig() override;

  virtual bool IsGuideOn() const { return m_guideOn; }
  virtual bool IsBetaTestUrlEmpty() const { return m_betaTestUrl.empty(); }
  virtual bool IsGuideUrlEmpty() const { return m_guideUrl.empty(); }
  virtual const std::wstring& GetBetaTestUrl() const { return m_betaTestUrl; }
  virtual const std::wstring& GetGuideUrl() const { return m_guideUrl; }

 private:
  bool m_guideOn = false;
  std::wstring m_betaTestUrl;
  std::wstring m_guideUrl;
};
