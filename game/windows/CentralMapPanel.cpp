#include "windows/CentralMapPanel.h"

namespace Interface {

CCentralMapPanel::CCentralMapPanel() {
  m_layer = 1;
  m_states = {32, 16};
}

}  // namespace Interface

namespace Interface {

zelmath::Vec3<float> CCentralMapPanel::GetUserPhotoPosition() const {
  const zelgame::CGUIBaseObject* photo = GetChild(L"BkgUserPhoto");
  return photo ? photo->GetPosition3D() : zelmath::Vec3<float>(0.0f, 0.0f, 0.0f);
}

}  // namespace Interface
