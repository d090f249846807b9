// The GUI's shared settings and the readers of the default descriptions.
#include "gui/GUIDefaults.h"

#include <cstdint>

#include "core/xml/XmlElement.h"
#include "render/BaseRenderSystem.h"
#include "widgets/InitInfoFont.h"
#include "widgets/InitInfoReaders.h"
#include "widgets/InitInfoText.h"

namespace zelgame {

namespace {
// Both factors are copies, so a change inside the render system is not seen through GetKW and
// GetKH until CalculateInterfaceKoef runs again.
float g_kw = 1.0f;
float g_kh = 1.0f;
bool g_renderRectTextLabel = false;
SInitInfoFont g_defInitFont;
SInitInfoText g_defInitText;
}  // namespace

void CalculateInterfaceKoef() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) {
    g_kw = g_kh = 1.0f;
    return;
  }
  // The recomputation comes before the two reads below; the other way round the copies would hold
  // the previous factors.
  render->CalculateInterfaceKoef();
  g_kw = render->GetKW();
  g_kh = render->GetKH();
}

float GetKW() { return g_kw; }
float GetKH() { return g_kh; }

void SetRenderRectTextLabel(bool on) { g_renderRectTextLabel = on; }
bool GetRenderRectTextLabel() { return g_renderRectTextLabel; }

SInitInfoFont* GetDefInitFont() { return &g_defInitFont; }
SInitInfoText* GetDefInitText() { return &g_defInitText; }

void LoadDefaultInitFont(const zelxml::TiXmlElement* element) {
  if (element) LoadDefaultInitFontInfo(&g_defInitFont, element);
}

void LoadDefaultInitText(const zelxml::TiXmlElement* element) {
  if (!element) return;
  uint32_t value = 0;
  // The field is assigned only when the read succeeds, so an absent attribute keeps what an
  // earlier load left; the shared temporary never leaks from one field into the next.
  if (element->AttributeUpper(L"Effect", &value)) g_defInitText.Effect = value;
  if (element->AttributeUpper(L"Color", &value)) g_defInitText.Color = value;
  if (element->AttributeUpper(L"ColorEffect", &value)) g_defInitText.ColorEffect = value;
  int erase = 0;
  if (element->AttributeUpper(L"fEraseRect", &erase)) g_defInitText.fEraseRect = erase;
  g_defInitText.Orientation = LoadTextOrientation(element);
}

void LoadDefaultInitFontInfo(SInitInfoFont* description, const zelxml::TiXmlNode* node) {
  if (!description || !node) return;
  const zelxml::TiXmlElement* element = node->ToElement();
  // A node of another kind, such as a comment or text, still resets the description, whereas a
  // null node leaves it alone.
  if (!element) {
    description->Reset();
    return;
  }
  // The defaults passed are a newly built description, not g_defInitFont.
  LoadInitInfoFont(*description, *element, SInitInfoFont());
}

}  // namespace zelgame
