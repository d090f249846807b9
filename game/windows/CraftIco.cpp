#include "windows/CraftIco.h"

#include <cwchar>

#include "gui/GUILabel.h"

namespace Interface {

CCraftIco::CCraftIco() {
  m_layer = 1;
  m_states = {32};
}

void CCraftIco::SetCounter(int32_t count) {
  auto* label = dynamic_cast<zelgame::CGUILabel*>(GetChild(L"LblText"));
  if (!label) return;
  wchar_t text[32];
  std::swprintf(text, sizeof text / sizeof text[0], L"%d/%d", count, 5);
  label->SetText(text);
}

}  // namespace Interface
