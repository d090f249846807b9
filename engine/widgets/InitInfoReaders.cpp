// The description readers and font creation from a description.
#include "widgets/InitInfoReaders.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "core/AABBox3.h"
#include "core/PathRules.h"
#include "core/xml/XmlElement.h"
#include "font/Font.h"
#include "gui/GUIDefaults.h"
#include "render/BaseRenderSystem.h"
#include "widgets/InitInfoFont.h"
#include "widgets/InitInfoText.h"

namespace zelgame {

namespace {

using zelxml::TiXmlElement;

constexpr int kFieldSize = 100;  // wide fields of the descriptions, with the terminator

// Each Read* stores the attribute's value and answers true when the attribute is present.
bool ReadInt(const TiXmlElement& e, const wchar_t* name, int32_t& out) {
  // The value goes through a local, so an absent attribute leaves the output as it was. The
  // readers below rely on this: they put the default in first and read over it.
  int value = 0;
  if (!e.AttributeUpper(name, &value)) return false;
  out = value;
  return true;
}

bool ReadDword(const TiXmlElement& e, const wchar_t* name, uint32_t& out) {
  uint32_t value = 0;
  if (!e.AttributeUpper(name, &value)) return false;
  out = value;
  return true;
}

bool ReadFloat(const TiXmlElement& e, const wchar_t* name, float& out) {
  float value = 0;
  if (!e.AttributeUpper(name, &value)) return false;
  out = value;
  return true;
}

// The value cut to the field; null when the attribute is absent.
const wchar_t* ReadText(const TiXmlElement& e, const wchar_t* name, wchar_t* field, int size) {
  // The pointer returned is to the full value, not to the cut copy, so callers that care about
  // empty text look at the field.
  const wchar_t* value = e.AttributeUpper(name);
  if (value) zel::CopyWideString(field, size, value);
  return value;
}

// A rectangle from a model's box seen in the X/Z plane: z grows upwards, so the top is the
// largest z.
bool RectFromModel(zelmath::Rect2<float>& out, const wchar_t* file, const wchar_t* model) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  // On failure the rectangle is left untouched; only a box that was found overwrites it.
  if (!render) return false;
  zelmath::AABBox3<float> box;
  if (!render->GetAABBox(box, file, model)) return false;
  out.left = box.min.x;
  out.right = box.max.x;
  out.top = box.max.z;
  out.bottom = box.min.z;
  out.UpdateSize();
  return true;
}

bool DefaultModelHasName(const wchar_t* file, const wchar_t* model) {
  // A missing or empty name is refused before the render system is asked.
  if (!model || !*model || !file) return false;
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  return render && render->IsFileModel(file, model);
}

// The attributes the two text readers share, over the default description. The flag tells
// whether one of them counts as given.
int ReadTextAttributes(SInitInfoText& out, const TiXmlElement* element) {
  const SInitInfoText& def = *GetDefInitText();
  out.Effect = def.Effect;
  out.Color = def.Color;
  out.ColorEffect = def.ColorEffect;
  out.fPerenos = def.fPerenos;
  // The record being filled can be the default description itself; the check avoids copying the
  // string onto itself.
  if (&out != &def) zel::CopyWideString(out.PerenosString, kFieldSize, def.PerenosString);
  out.fEraseRect = def.fEraseRect;
  out.TypeScale = def.TypeScale;
  out.MaxScale = def.MaxScale;
  out.MinScale = def.MinScale;
  // Without an element the defaults stand and nothing counts as given.
  if (!element) return 0;

  const TiXmlElement& e = *element;
  int given = 0;
  if (ReadDword(e, L"Effect", out.Effect)) given = 1;
  if (ReadDword(e, L"Color", out.Color)) given = 1;
  if (ReadDword(e, L"ColorEffect", out.ColorEffect)) given = 1;
  // A zero here is stored but does not count as given, and neither does an empty PerenosString.
  // The other attributes count by their mere presence: Effect="0" alone returns 1, fPerenos="0"
  // alone returns 0.
  if (ReadInt(e, L"fPerenos", out.fPerenos) && out.fPerenos != 0) given = 1;
  if (ReadText(e, L"PerenosString", out.PerenosString, kFieldSize) && out.PerenosString[0]) given = 1;
  if (ReadInt(e, L"fEraseRect", out.fEraseRect)) given = 1;
  if (ReadInt(e, L"TypeScale", out.TypeScale)) given = 1;
  if (ReadFloat(e, L"MaxScale", out.MaxScale)) {
    // Only a value read from the XML is limited, not the default: a MaxScale of 0 becomes 0.01,
    // and below a MinScale of -2 becomes 0.
    out.MaxScale = std::max(out.MaxScale, 0.01f);
    given = 1;
  }
  if (ReadFloat(e, L"MinScale", out.MinScale)) {
    out.MinScale = std::max(out.MinScale, 0.0f);
    given = 1;
  }
  return given;
}

}  // namespace

// The group replaces a KeyText that is missing or empty; NameText has no such replacement. Without
// an element both texts are empty and the group is not used.
void LoadInitInfoKeyText(SInitInfoKeyText& out, const TiXmlElement* element, const wchar_t* defaultGroup) {
  out.KeyText[0] = 0;
  out.NameText[0] = 0;
  if (!element) return;
  ReadText(*element, L"KeyText", out.KeyText, kFieldSize);
  if (!out.KeyText[0]) zel::CopyWideString(out.KeyText, kFieldSize, defaultGroup);
  ReadText(*element, L"NameText", out.NameText, kFieldSize);
}

// The rectangle comes from the first source present: the Rect child, then TriggerMouse, then the
// default model. A TriggerMouse that yields no box does not fall through to the default model. If
// no source delivers, the rectangle keeps the value the caller had in it, because the shared
// reader does not touch it.
int LoadInitInfoText(SInitInfoText& out, const TiXmlElement* element, const wchar_t* defaultModelFile,
                     const wchar_t* defaultModelName) {
  int given = ReadTextAttributes(out, element);

  const TiXmlElement* rect = element ? element->FirstChildElementUpper("Rect") : nullptr;
  const TiXmlElement* trigger = element ? element->FirstChildElementUpper("TriggerMouse") : nullptr;
  if (rect) {
    LoadRectFromElement(out.Rect, rect);
  } else if (trigger) {
    const wchar_t* file = trigger->AttributeUpper(L"FileName");
    if (!file) file = defaultModelFile;
    const wchar_t* model = trigger->AttributeUpper(L"ModelName");
    if (!model) model = L"";
    // Of the three sources only this one sets the flag; a Rect child or the default model leaves
    // it as the attributes made it.
    if (file && *file && RectFromModel(out.Rect, file, model)) given = 1;
  } else if (DefaultModelHasName(defaultModelFile, defaultModelName)) {
    RectFromModel(out.Rect, defaultModelFile, defaultModelName);
  }

  // Without an element the orientation stays as the caller set it.
  if (element) out.Orientation = LoadTextOrientation(element);
  out.Given = given;
  return given;
}

int LoadInitInfoTextRich(SInitInfoText& out, const TiXmlElement* element) {
  if (!element) {
    // The whole default record is copied, with its rectangle and its own Given flag, which becomes
    // the result.
    out = *GetDefInitText();
    return out.Given;
  }
  out.Init();
  const int given = ReadTextAttributes(out, element);
  // Without a Rect child this resets the rectangle. Neither the rectangle nor the orientation
  // affects the flag here.
  LoadRectFromElement(out.Rect, element->FirstChildElementUpper("Rect"));
  out.Orientation = LoadTextOrientation(element);
  out.Given = given;
  return given;
}

void LoadInitInfoFont(SInitInfoFont& out, const TiXmlElement* element) {
  // A null element leaves the record unchanged; it is not reset.
  if (element) LoadInitInfoFont(out, *element, *GetDefInitFont());
}

void LoadInitInfoFont(SInitInfoFont& out, const TiXmlElement& element, const SInitInfoFont& fallback) {
  // The fallback may be the record being filled (the default reading itself).
  const SInitInfoFont base = fallback;
  const TiXmlElement& e = element;
  // Must come after the copy above, as it would wipe a fallback that is the same record. Name,
  // Width, Height and the languages take nothing from the fallback and start from these reset
  // values.
  out.Reset();
  ReadText(e, L"Name", out.Name, kFieldSize);

  out.ScaleX = base.ScaleX;
  out.ScaleY = base.ScaleY;
  ReadFloat(e, L"ScaleX", out.ScaleX);
  ReadFloat(e, L"ScaleY", out.ScaleY);
  float scale = 0;
  // Scale is read last and wins over both axes: ScaleX="2" with Scale="1.5" gives 1.5 for each.
  if (ReadFloat(e, L"Scale", scale)) out.ScaleX = out.ScaleY = scale;

  struct SIntField {
    const wchar_t* name;
    int32_t SInitInfoFont::*field;
  };
  // Each field listed here takes the fallback's value and is then read over by its attribute. A
  // new integer field with the same treatment needs only an entry.
  static const SIntField kInts[] = {
      {L"IntervalX", &SInitInfoFont::IntervalX}, {L"IntervalY", &SInitInfoFont::IntervalY},
      {L"Bold", &SInitInfoFont::Bold},           {L"Dynamic", &SInitInfoFont::Dynamic},
      {L"Resource", &SInitInfoFont::Resource},   {L"EnableRTLWriting", &SInitInfoFont::EnableRTLWriting},
      {L"ScaleRaster", &SInitInfoFont::ScaleRaster},
  };
  for (const SIntField& f : kInts) {
    out.*f.field = base.*f.field;
    ReadInt(e, f.name, out.*f.field);
  }
  out.MaxChar = base.MaxChar;
  ReadDword(e, L"MaxChar", out.MaxChar);
  ReadInt(e, L"Width", out.Width);
  ReadInt(e, L"Height", out.Height);

  struct STextField {
    const wchar_t* name;
    wchar_t (SInitInfoFont::*field)[kFieldSize];
  };
  static const STextField kNames[] = {
      {L"RenderName", &SInitInfoFont::RenderName},
      {L"RenderNameShadow", &SInitInfoFont::RenderNameShadow},
      {L"RenderNameEffect", &SInitInfoFont::RenderNameEffect},
  };
  for (const STextField& f : kNames) {
    const wchar_t* value = e.AttributeUpper(f.name);
    // An empty attribute counts as missing here, so a render settings name cannot be blanked from
    // the XML.
    zel::CopyWideString(out.*f.field, kFieldSize, value && *value ? value : base.*f.field);
  }

  // At most kMaxLanguages - 1 records take effect: the last one read is dropped.
  for (const TiXmlElement* child = e.FirstChildElementUpper("Language"); child;
       child = child->NextSiblingElementUpper("Language")) {
    const wchar_t* name = child->AttributeUpper(L"Name");
    // An entry without a name is skipped and uses up no slot.
    if (!name) continue;
    SInitInfoFontLanguage& language = out.Languages[out.CountLanguage];
    language = SInitInfoFontLanguage();
    zel::CopyWideString(language.Name, SInitInfoFont::kLanguageNameChars + 1, name);
    ReadFloat(*child, L"Scale", language.Scale);
    ReadInt(*child, L"IntervalX", language.IntervalX);
    ReadInt(*child, L"IntervalY", language.IntervalY);
    // Keeps the index within the array. The twentieth entry fills slot 19, the count reaches 20
    // and goes back to 19, and reading stops; font creation then uses slots 0 to 18.
    if (++out.CountLanguage == SInitInfoFont::kMaxLanguages) {
      out.CountLanguage = SInitInfoFont::kMaxLanguages - 1;
      break;
    }
  }
}

// Attributes the element lacks come from the default font description. The result is 1 on success
// and 0 on failure, as in InitFontFromInfo.
int InitFontFromElement(zelcore::CFont& font, const TiXmlElement* element, uint32_t flags) {
  if (!element) return 0;
  SInitInfoFont info;
  LoadInitInfoFont(info, element);
  return InitFontFromInfo(font, info, flags);
}

int InitFontFromInfo(zelcore::CFont& font, const SInitInfoFont& info, uint32_t flags) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render || !info.Name[0]) return 0;
  // A negative result means failure. The settings below are applied only to a font that was
  // created.
  if (render->CreateFontW(font, info.Name, info.Dynamic, info.MaxChar, flags) < 0) return 0;
  font.SetRenderSettingsID(render->GetRenderSettingsID(info.RenderName));
  font.SetShadowRenderSettingsID(render->GetRenderSettingsID(info.RenderNameShadow));
  font.SetEffectRenderSettingsID(render->GetRenderSettingsID(info.RenderNameEffect));
  font.SetScaleX(info.ScaleX);
  font.SetScaleY(info.ScaleY);
  font.SetIntervalX(info.IntervalX);
  font.SetIntervalY(info.IntervalY);
  font.SetScaleRaster(info.ScaleRaster);
  font.SetEnableRTLWriting(info.EnableRTLWriting);
  // The record is open for anyone to fill, so the count is limited to the array's size before it
  // is used as a bound.
  const int count = std::min(info.CountLanguage, int32_t(SInitInfoFont::kMaxLanguages));
  for (int i = 0; i < count; ++i) {
    const SInitInfoFontLanguage& language = info.Languages[i];
    font.SetScaleLanguage(language.Name, language.Scale);
    font.SetIntervalXLanguage(language.Name, language.IntervalX);
    font.SetIntervalYLanguage(language.Name, language.IntervalY);
  }
  return 1;
}

void LoadRectFromElement(zelmath::Rect2<float>& out, const TiXmlElement* element) {
  out = zelmath::Rect2<float>();
  if (!element) return;
  const TiXmlElement& e = *element;
  // The presence of left chooses between two notations: four edges, or a corner with a size. An
  // element with right but no left is read by the second one, and its right is ignored.
  if (ReadFloat(e, L"left", out.left)) {
    ReadFloat(e, L"top", out.top);
    ReadFloat(e, L"right", out.right);
    ReadFloat(e, L"bottom", out.bottom);
  } else {
    ReadFloat(e, L"x", out.left);
    ReadFloat(e, L"y", out.top);
    float w = 0, h = 0;
    if (ReadFloat(e, L"w", w)) out.right = out.left + w;
    // z grows upwards, so the height is subtracted. x 10, y 50, w 30 and h 20 give left 10, right
    // 40, top 50 and bottom 30.
    if (ReadFloat(e, L"h", h)) out.bottom = out.top - h;
  }
  // Width and height are derived from the edges, so this has to follow the last change to them.
  out.UpdateSize();
}

// Each axis starts centred and changes only on an exact match in capitals; "top" or an unknown
// word leaves it centred. VOrientation="TOP" alone gives top combined with horizontal centring.
uint32_t LoadTextOrientation(const TiXmlElement* element) {
  uint32_t vertical = TEXT_ALIGN_VCENTER;
  uint32_t horizontal = TEXT_ALIGN_HCENTER;
  if (element) {
    if (const wchar_t* v = element->AttributeUpper(L"VOrientation")) {
      if (!std::wcscmp(v, L"TOP")) vertical = TEXT_ALIGN_TOP;
      else if (!std::wcscmp(v, L"CENTER")) vertical = TEXT_ALIGN_VCENTER;
      else if (!std::wcscmp(v, L"BOTTOM")) vertical = TEXT_ALIGN_BOTTOM;
    }
    if (const wchar_t* h = element->AttributeUpper(L"HOrientation")) {
      if (!std::wcscmp(h, L"LEFT")) horizontal = TEXT_ALIGN_LEFT;
      else if (!std::wcscmp(h, L"CENTER")) horizontal = TEXT_ALIGN_HCENTER;
      else if (!std::wcscmp(h, L"RIGHT")) horizontal = TEXT_ALIGN_RIGHT;
    }
  }
  return vertical | horizontal;
}

void LoadVec3FromElement(zelmath::Vec3<float>& out, const TiXmlElement* element) {
  // Reset first, so a component without an attribute has the default value and not one from an
  // earlier reading.
  out = zelmath::Vec3<float>();
  if (!element) return;
  ReadFloat(*element, L"x", out.x);
  ReadFloat(*element, L"y", out.y);
  ReadFloat(*element, L"z", out.z);
}

}  // namespace zelgame
