// The font manager's link to the render system's scale factors.
#include "font/BaseFontManager.h"

#include "render/BaseRenderSystem.h"

namespace zelcore {

void CBaseFontManager::CalculateKoef() {
  CBaseRenderSystem* render = CGlobalRenderSystemGetInstance();
  if (!render) return;
  m_kw = render->GetKW();
  m_kh = render->GetKH();
}

}  // namespace zelcore
