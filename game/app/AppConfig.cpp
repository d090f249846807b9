/*
 * Holds the one game configuration and reads its elements on top of the base's parsing.
 * DestroyInstance clears gAppConfig only while it points at this instance, so a configuration set
 * by other code stays.
 */
#include "app/AppConfig.h"

#include "app/XmlRead.h"

namespace {
CAppConfig* g_instance = nullptr;
}

CAppConfig* CAppConfig::GetInstance() {
  if (!g_instance) g_instance = new CAppConfig();
  if (!gAppConfig) gAppConfig = g_instance;
  return g_instance;
}

CAppConfig* CAppConfig::Instance() { return g_instance; }

void CAppConfig::DestroyInstance() {
  if (gAppConfig == g_instance) gAppConfig = nullptr;
  delete g_instance;
  g_instance = nullptr;
}

CAppConfig::~CAppConfig() { Reset(); }

void CAppConfig::Reset() {
  CBaseAppConfig::Reset();
  m_betaTestUrl.clear();
  m_guideUrl.clear();
  m_guideOn = false;
}

bool CAppConfig::Parse(const zelxml::TiXmlElement* root) {
  if (!CBaseAppConfig::Parse(root)) return false;
  // Presence alone turns the guide on. A missing URL below keeps its earlier value until Reset.
  m_guideOn = appxml::Child(root, "GuideOn") != nullptr;
  if (const wchar_t* v = appxml::Attribute(appxml::Child(root, "Guide"), "URL")) m_guideUrl = v;
  if (const wchar_t* v = appxml::Attribute(appxml::Child(root, "Beta_Test"), "URL")) m_betaTestUrl = v;
  return true;
}
