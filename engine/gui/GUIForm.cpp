/*
 * Builds a form's controls from XML and keeps them in document order. The file overloads of Load
 * parse the document and pass its "Form" element to the element overloads, which hand over to the
 * base class. LoadProperty reads the common description, then gives each element under "Component"
 * to LoadChild, which obtains a control from MakeGUIElement and records it twice: by name in
 * m_childIndex and by position in m_children. Those two must stay in step. One control that fails
 * is dropped without failing the form.
 */
#include "gui/GUIForm.h"

#include <new>

#include "core/DebugLog.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "core/xml/XmlName.h"
#include "gui/GUIBackground.h"
#include "gui/GUIButton.h"
#include "gui/GUICheckBox.h"
#include "gui/GUILabel.h"
#include "gui/GUIListBox.h"
#include "gui/GUIScrollingLabel.h"
#include "gui/GUISlayder.h"
#include "widgets/GUIEditBox.h"
#include "widgets/GUIEditMemo.h"

namespace zelgame {

namespace {

const wchar_t kSource[] = L"..\\Game\\Source\\Gui\\GUIForm";

// Used as an inverted mask, so the other bits pass through: flags of 0xB go on as 0x3.
const uint32_t kPlaceByModel = 0x8;

// Gives every control type a function of one signature, so that kTags can store it as a plain
// pointer. The nothrow form turns a failed allocation into null, which MakeGUIElement tests.
template <class T>
CGUIBaseObject* Make(CGUIBaseObject* parent) {
  return new (std::nothrow) T(parent);
}

// The base factory's tags, tried in this order.
struct STagEntry {
  const char* tag;
  CGUIBaseObject* (*make)(CGUIBaseObject* parent);
  // Used as a log format with one wide string argument, the element's tag, so a new entry needs
  // exactly one %ls.
  const wchar_t* failure;
};

// A type added here must derive from CGUIBaseObject and have a constructor that takes the parent
// pointer.
const STagEntry kTags[] = {
    {"Label", &Make<CGUILabel>, L"Load element label name = %ls."},
    {"ScrollingLabel", &Make<CGUIScrollingLabel>, L"Load element scrollinglabel name = %ls."},
    {"Background", &Make<CGUIBackground>, L"Load element background name = %ls."},
    {"Button", &Make<CGUIButton>, L"Load element button name = %ls."},
    {"EditBox", &Make<CGUIEditBox>, L"Load element edit box name = %ls."},
    {"EditMemo", &Make<CGUIEditMemo>, L"Load element edit memo name = %ls."},
    {"CheckBox", &Make<CGUICheckBox>, L"Load element check box name = %ls."},
    {"Slayder", &Make<CGUISlayder>, L"Load element slayder name = %ls."},
    {"ListBox", &Make<CGUIListBox>, L"Load element list box name = %ls."},
};

}  // namespace

CGUIForm::CGUIForm(CGUIBaseObject* parent) : CGUIBaseObject(parent) {}

// By this point the derived part is already destroyed, so an override of Release in a derived form
// is not reached from here; such a form has to clean up in its own destructor.
CGUIForm::~CGUIForm() { CGUIForm::Release(0); }

HRESULT CGUIForm::Load(TiXmlElement* element, uint32_t flags) {
  return CGUIBaseObject::Load(element, flags & ~kPlaceByModel);
}

HRESULT CGUIForm::Load(TiXmlElement* element, const wchar_t* defaultModelFile, const wchar_t* defaultTriggerFile,
                       const wchar_t* defaultKeyText, uint32_t flags) {
  return CGUIBaseObject::Load(element, defaultModelFile, defaultTriggerFile, defaultKeyText, flags & ~kPlaceByModel);
}

HRESULT CGUIForm::Load(const wchar_t* file, uint32_t flags) {
  // The elements belong to this local document and die with it on return, so nothing loaded from
  // them may keep an element pointer.
  zelxml::TiXmlDocument doc;
  if (!file || !doc.LoadFile(file)) return ZEL_FAIL(E_FAIL, "", kSource, L"No load file xml %ls.", file ? file : L"");
  return Load(doc.FirstChildElementUpper("Form"), flags & ~kPlaceByModel);
}

HRESULT CGUIForm::Load(const wchar_t* file, const wchar_t* defaultModelFile, const wchar_t* defaultTriggerFile,
                       const wchar_t* defaultKeyText, uint32_t flags) {
  zelxml::TiXmlDocument doc;
  if (!file || !doc.LoadFile(file)) return ZEL_FAIL(E_FAIL, "", kSource, L"No load file xml %ls.", file ? file : L"");
  return Load(doc.FirstChildElementUpper("Form"), defaultModelFile, defaultTriggerFile, defaultKeyText,
              flags & ~kPlaceByModel);
}

HRESULT CGUIForm::LoadProperty(TiXmlElement* element, int root, uint32_t flags) {
  if (!element) return ZEL_FAIL(E_FAIL, "", kSource, L"Load label property.");
  if (CGUIBaseObject::LoadProperty(element, 0, flags) < 0) return ZEL_FAIL(E_FAIL, "", kSource, L"Init base class.");
  TiXmlElement* component = element->FirstChildElementUpper("Component");
  if (!component) return 0;
  for (TiXmlElement* child = component->IterateChildrenElement(nullptr); child;
       child = component->IterateChildrenElement(child))
    LoadChild(child, root, flags);
  if (root) {
    Vec3 origin(0.0f, 0.0f, 0.0f);
    KorectOpornPoint(origin, this);
  }
  return 0;
}

void CGUIForm::LoadChild(TiXmlElement* element, int root, uint32_t flags) {
  CGUIBaseObject* child = MakeGUIElement(element, root, flags);
  if (!child) return;
  // A control without a name is registered under the empty string, so a form can hold one such
  // control and a second is dropped as a duplicate.
  const std::wstring name = child->GetName() ? child->GetName() : L"";
  // The stored number is the position the control is about to take: with three controls present it
  // is 3, which push_back below then makes true. On a duplicate, emplace changes nothing and the
  // earlier control keeps the name.
  if (!m_childIndex.emplace(name, int32_t(m_children.size())).second) {
    ZEL_LOG_ERROR("", kSource, L"No add for map child object. Object name = %ls", name.c_str());
    delete child;
    return;
  }
  m_children.push_back(child);
  // Called once the control is in both containers, so an override can already find it in the form.
  // The result is ignored.
  LoadObjectTag(element, child);
}

CGUIBaseObject* CGUIForm::MakeGUIElement(TiXmlElement* element, int, uint32_t flags) {
  if (!element) return nullptr;
  for (const STagEntry& entry : kTags) {
    if (!zelxml::CXmlName::EqualIgnoringCase(element->Value(), entry.tag)) continue;
    CGUIBaseObject* control = entry.make(this);
    if (!control) return nullptr;
    if (control->Load(element, m_defaultModelFile.c_str(), m_defaultTriggerFile.c_str(), m_defaultKeyText.c_str(),
                      flags) < 0) {
      const wchar_t* tag = element->ValueUtf8();
      ZEL_LOG_ERROR("", kSource, entry.failure, tag ? tag : L"");
      delete control;
      return nullptr;
    }
    return control;
  }
  // Null stands both for an unknown tag and for a known one whose control failed, so a derived
  // factory that goes on to its own tags also sees the failed elements.
  return nullptr;
}

int CGUIForm::LoadObjectTag(TiXmlElement*, CGUIBaseObject*) { return 1; }

CGUIBaseObject* CGUIForm::IterateChild(CGUIBaseObject* child) {
  if (!child) return m_children.empty() ? nullptr : m_children.front();
  // Writing i + 1 < size() avoids the wrap of size() - 1 on an empty vector and leaves out the
  // last control, which has no successor. With A, B and C, passing B gives C and passing C gives
  // null. Every step searches from the front.
  for (size_t i = 0; i + 1 < m_children.size(); ++i)
    if (m_children[i] == child) return m_children[i + 1];
  return nullptr;
}

}  // namespace zelgame
