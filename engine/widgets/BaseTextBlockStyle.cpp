/*
 * Copies, compares, frees and reads from XML a text style that owns two optional heap fonts.
 * Copying clones the fonts, and assignment builds such a clone and swaps it in, so two styles do
 * not share a font. Fonts are freed through one helper that nulls the pointer, which lets release,
 * re-reading and destruction follow each other in any order. The XML reader changes the style in
 * place, so a failed read can leave it partly updated.
 */
#include "widgets/BaseTextBlockStyle.h"

#include <utility>

#include "core/DebugLog.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlElement.h"
#include "font/Font.h"
#include "widgets/InitInfoReaders.h"

namespace zelgame {

namespace {

const wchar_t kSource[] = L"..\\Game\\Source\\Gui\\BaseTextBlockStyle";

zelcore::CFont* CopyFont(const zelcore::CFont* font) { return font ? new zelcore::CFont(*font) : nullptr; }

void DeleteFont(zelcore::CFont*& font) {
  if (!font) return;
  font->Release(0);
  delete font;
  font = nullptr;
}

// Compares fonts by content, so a cloned font equals its source. Two nulls are equal; a null and a
// font are not.
bool SameFont(const zelcore::CFont* a, const zelcore::CFont* b) {
  if (!a || !b) return !a && !b;
  return *a == *b;
}

// A font made from the description, or null (logged) when it cannot be made.
zelcore::CFont* ReadFont(const zelxml::TiXmlElement* element, HRESULT& result) {
  zelcore::CFont* font = new zelcore::CFont();
  if (InitFontFromElement(*font, element, 0x2100FF)) return font;
  DeleteFont(font);
  // Written only on failure, so a later font that reads well does not hide an earlier error.
  result = ZEL_FAIL(E_FAIL, "", kSource, L"Init default font.");
  return nullptr;
}

}  // namespace

CBaseTextBlockStyle::CBaseTextBlockStyle(const CBaseTextBlockStyle& other)
    : name(other.name),
      defFont(CopyFont(other.defFont)),
      selFont(CopyFont(other.selFont)),
      defColor(other.defColor),
      selColor(other.selColor),
      defEffectColor(other.defEffectColor),
      selEffectColor(other.selEffectColor),
      effect(other.effect),
      styleFlag(other.styleFlag) {}

CBaseTextBlockStyle& CBaseTextBlockStyle::operator=(const CBaseTextBlockStyle& other) {
  if (this == &other) return *this;
  CBaseTextBlockStyle copy(other);
  // The old fonts move into the local copy and are freed when it goes out of scope.
  swap(*this, copy);
  return *this;
}

CBaseTextBlockStyle::~CBaseTextBlockStyle() {
  DeleteFont(defFont);
  DeleteFont(selFont);
}

bool CBaseTextBlockStyle::operator==(const CBaseTextBlockStyle& other) const {
  return name == other.name && styleFlag == other.styleFlag && defColor == other.defColor &&
         selColor == other.selColor && SameFont(defFont, other.defFont) && SameFont(selFont, other.selFont);
}

// Must swap every field: assignment relies on it, and a field left out would keep its old value
// after an assignment.
void swap(CBaseTextBlockStyle& a, CBaseTextBlockStyle& b) {
  using std::swap;
  swap(a.name, b.name);
  swap(a.defFont, b.defFont);
  swap(a.selFont, b.selFont);
  swap(a.defColor, b.defColor);
  swap(a.selColor, b.selColor);
  swap(a.defEffectColor, b.defEffectColor);
  swap(a.selEffectColor, b.selEffectColor);
  swap(a.effect, b.effect);
  swap(a.styleFlag, b.styleFlag);
}

// Colours, effect and flag keep their values; only the fonts and the name go.
void ReleaseCBaseTextBlockStyle(CBaseTextBlockStyle& style) {
  DeleteFont(style.defFont);
  DeleteFont(style.selFont);
  style.name.clear();
}

HRESULT InitCBaseTextBlockStyle(CBaseTextBlockStyle& style, const zelxml::TiXmlElement* element) {
  if (!element) return E_FAIL;
  HRESULT result = 0;
  const zelxml::TiXmlAttribute* name = element->FindAttributeUpper("Name");
  if (name && name->ValueUtf8())
    style.name = name->ValueUtf8();
  else
    result = E_FAIL;
  if (const zelxml::TiXmlElement* font = element->FirstChildElementUpper("DefFont")) {
    // The old font goes before the new one is read, so a failed read leaves null, not the former
    // font. Without the child element the former font stays.
    DeleteFont(style.defFont);
    style.defFont = ReadFont(font, result);
  }
  if (const zelxml::TiXmlElement* font = element->FirstChildElementUpper("SelFont")) {
    DeleteFont(style.selFont);
    style.selFont = ReadFont(font, result);
  }
  const zelxml::TiXmlElement* color = element->FirstChildElementUpper("Color");
  const zelxml::TiXmlAttribute* def = color ? color->FindAttributeUpper("DefValue") : nullptr;
  const zelxml::TiXmlAttribute* sel = color ? color->FindAttributeUpper("SelValue") : nullptr;
  // The effect settings hang on this pair too: a "Color" with only "DefValue" and "Effect" changes
  // nothing.
  if (def && sel) {
    style.defColor = def->DwordValue();
    style.selColor = sel->DwordValue();
    if (const zelxml::TiXmlAttribute* a = color->FindAttributeUpper("DefEffectColor")) style.defEffectColor = a->DwordValue();
    if (const zelxml::TiXmlAttribute* a = color->FindAttributeUpper("SelEffectColor")) style.selEffectColor = a->DwordValue();
    if (const zelxml::TiXmlAttribute* a = color->FindAttributeUpper("Effect")) style.effect = a->DwordValue();
  }
  return result;
}

}  // namespace zelgame
