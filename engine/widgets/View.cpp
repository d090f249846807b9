/*
 * Copies a bound value into a GUI control and, if asked, draws that control. Both constructors
 * settle the data pointer and the flags, then CloneObject either swaps the caller's control for a
 * copy or clears m_clone, which from then on marks ownership. Render refreshes first when
 * m_refreshEveryFrame is set and draws afterwards. RefreshValue casts m_data by m_type unchecked,
 * so the two must match.
 */
#include "widgets/View.h"

#include <cstring>

#include "core/WideFormat.h"
#include "gui/GUIButton.h"
#include "gui/GUICheckBox.h"
#include "gui/GUILabel.h"
#include "render/Texture.h"
#include "scene/ZELFactory.h"
#include "widgets/GUIProgressBar.h"
#include "widgets/GUIProgressBarEx.h"

namespace zelgame {

View::View(void* data, int size, ViewType type, CGUIBaseObject* object, bool draw, bool clone)
    : m_type(type), m_object(object), m_draw(draw), m_clone(clone) {
  if (data && size > 0) {
    // The value is copied and freed as raw bytes, so no copy constructor or destructor of its type
    // runs. For VT_TEXT the size counts bytes and must take in the terminating zero, because the
    // text is later read as a C string.
    m_data = new uint8_t[size_t(size)];
    std::memcpy(m_data, data, size_t(size));
    m_ownsData = 1;
  }
  // Goes by the parameter, not m_clone: a view whose control could not be cloned still does not
  // refresh on each Render.
  m_refreshEveryFrame = clone ? 0 : 1;
  m_refreshInUpdate = RefreshesInUpdate(type);
  CloneObject();
}

View::View(void* data, ViewType type, CGUIBaseObject* object, bool draw, bool clone, bool refresh)
    : m_data(data), m_type(type), m_object(object), m_draw(draw), m_clone(clone), m_refreshEveryFrame(refresh) {
  m_refreshInUpdate = RefreshesInUpdate(type);
  CloneObject();
}

View::~View() {
  if (m_ownsData) delete[] static_cast<uint8_t*>(m_data);
  m_data = nullptr;
  // m_clone is still set only if CloneObject put a copy in m_object, so the caller's control is
  // never deleted here.
  if (m_clone) delete m_object;
  m_object = nullptr;
}

uint8_t View::RefreshesInUpdate(ViewType type) {
  switch (type) {
    case VT_POSITION:
    case VT_TEXT:
    case VT_INT:
    case VT_FLOAT:
    case VT_VISIBLE:
    case VT_HIDDEN:
      return 1;
    default:
      return 0;
  }
}

void View::CloneObject() {
  if (!m_clone) return;
  CGUIBaseObject* copy = nullptr;
  ZELFactory* factory = ZELFactory::GetInst();
  // The first matching class wins. A null control or one of no listed class leaves copy null, and
  // the view falls back to the caller's pointer without owning it.
  if (auto* button = dynamic_cast<CGUIButton*>(m_object))
    copy = factory->Clone(button);
  else if (auto* label = dynamic_cast<CGUILabel*>(m_object))
    copy = factory->Clone(label);
  else if (auto* check = dynamic_cast<CGUICheckBox*>(m_object))
    copy = factory->Clone(check);
  else if (auto* background = dynamic_cast<CGUIBackground*>(m_object))
    copy = factory->Clone(background);
  if (copy)
    m_object = copy;
  else
    m_clone = 0;
}

void View::RefreshValue() {
  if (!m_object || !m_data) return;
  CGUIBaseObject* object = m_object;
  auto setText = [object](const wchar_t* text) {
    if (auto* button = dynamic_cast<CGUIButton*>(object))
      button->SetText(text);
    else if (auto* label = dynamic_cast<CGUILabel*>(object))
      label->SetText(text);
  };
  // Large enough for both formats: the longest finite float, -FLT_MAX with two decimals, takes 43
  // characters and the terminator.
  wchar_t number[64];
  switch (m_type) {
    case VT_TEXTURE: {
      auto& texture = *static_cast<zelcore::CTexture*>(m_data);
      if (auto* button = dynamic_cast<CGUIButton*>(object)) {
        for (int state = TT_DEFAULT; state < TT_COUNT; ++state) button->SetTexture(ETypeTexture(state), texture);
      } else if (auto* background = dynamic_cast<CGUIBackground*>(object)) {
        background->SetTexture(TT_DEFAULT, texture);
      }
      break;
    }
    case VT_POSITION: object->SetPosition3D(*static_cast<zelmath::Vec3<float>*>(m_data)); break;
    case VT_TEXT: setText(static_cast<const wchar_t*>(m_data)); break;
    case VT_INT:
      zel::FormatW(number, 64, L"%d", *static_cast<int32_t*>(m_data));
      setText(number);
      break;
    case VT_FLOAT:
      zel::FormatW(number, 64, L"%.2f", double(*static_cast<float*>(m_data)));
      setText(number);
      break;
    case VT_COLOR_TEXT:
      if (auto* label = dynamic_cast<CGUILabel*>(object)) label->SetColorText(*static_cast<uint32_t*>(m_data));
      break;
    case VT_COLOR_EFFECT_TEXT:
      if (auto* label = dynamic_cast<CGUILabel*>(object)) label->SetColorEffectText(*static_cast<uint32_t*>(m_data));
      break;
    case VT_PROGRESS:
      if (auto* bar = dynamic_cast<CGUIProgressBar*>(object)) bar->SetProgress(*static_cast<float*>(m_data));
      break;
    case VT_ALPHA: object->SetAlpha(*static_cast<float*>(m_data)); break;
    case VT_MAX_ALPHA: object->SetMaxAlpha(*static_cast<float*>(m_data)); break;
    case VT_CHECK:
      // Flags are read as a single byte, so the bound value must be one byte wide.
      if (auto* check = dynamic_cast<CGUICheckBox*>(object)) check->SetCheck(*static_cast<uint8_t*>(m_data));
      break;
    case VT_ENABLE: object->SetEnable(*static_cast<uint8_t*>(m_data)); break;
    case VT_VISIBLE: object->SetVisible(*static_cast<uint8_t*>(m_data)); break;
    case VT_HIDDEN: object->SetVisible(!*static_cast<uint8_t*>(m_data)); break;
    case VT_PROGRESS_EX:
      if (auto* bar = dynamic_cast<CGUIProgressBarEx*>(object)) bar->SetProgress(*static_cast<float*>(m_data));
      break;
    default: break;
  }
  // Applied after the value for every type, so states set directly on the control are overwritten
  // at each refresh.
  object->SetActiv(m_active);
  object->SetDown(m_down);
}

void View::Render() {
  if (!m_enabled || !m_object) return;
  // Comes before the m_draw test so that a view that does not draw still keeps its control up to
  // date.
  if (m_refreshEveryFrame) RefreshValue();
  if (!m_draw) return;
  if (m_type == VT_VISIBLE || m_type == VT_HIDDEN) {
    m_object->Render();
    return;
  }
  // Other types draw the control even when it is hidden, then put its flag back. An alpha view
  // with m_draw set thus shows a control that a VT_VISIBLE view has set to 0.
  const int visible = m_object->GetVisible();
  m_object->SetVisible(1);
  m_object->Render();
  m_object->SetVisible(visible);
}

int View::Load(uint32_t flags) {
  if (m_clone && m_object) m_object->Load(flags);
  return 1;
}

int View::UnLoad(uint32_t flags) {
  if (m_clone && m_object) m_object->UnLoad(flags);
  return 1;
}

// The setters reach the control whether or not it is a clone. On a VT_ALPHA view the next refresh
// replaces this alpha with the bound value.
void View::SetAlpha(float alpha) {
  if (m_object) m_object->SetAlpha(alpha);
}
void View::SetMaxAlpha(float alpha) {
  if (m_object) m_object->SetMaxAlpha(alpha);
}
void View::SetPosition(const zelmath::Vec3<float>& position) {
  if (m_object) m_object->SetPosition3D(position);
}
void View::SetScale(const zelmath::Vec3<float>& scale) {
  if (m_object) m_object->SetScale(scale);
}
void View::SetScale(float x, float y, float z) {
  if (m_object) m_object->SetScale(x, y, z);
}
void View::SetScaleX(float x) {
  if (m_object) m_object->SetScaleX(x);
}
void View::SetScaleY(float y) {
  if (m_object) m_object->SetScaleY(y);
}
void View::SetScaleZ(float z) {
  if (m_object) m_object->SetScaleZ(z);
}

}  // namespace zelgame
