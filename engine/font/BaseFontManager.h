// zelcore::CBaseFontManager: the font manager as the render system drives it: start-up, the
// scale factors taken from the render system, and the device re-creation steps. This form holds
// no fonts yet.
#pragma once

#include "platform/os/WinTypes.h"

namespace zelcore {

class CBaseFontManager {
 public:
  CBaseFontManager() = default;
  virtual ~CBaseFontManager() = default;

  CBaseFontManager(const CBaseFontManager&) = delete;
  CBaseFontManager& operator=(const CBaseFontManager&) = delete;

  // 0, or a negative value when the manager cannot start.
  virtual HRESULT Init() { return 0; }
  // Takes the interface scale factors from the render system.
  virtual void CalculateKoef();
  virtual HRESULT PreReInit() { return 0; }
  virtual HRESULT ReInit() { return 0; }

  float GetKW() const { return m_kw; }
  float GetKH() const { return m_kh; }

 protected:
  float m_kw = 1.0f;
  float m_kh = 1.0f;
};

}  // namespace zelcore
