/*
 * Implements the common behaviour of game windows on top of the GUI form: loading from an XML
 * file, showing and hiding with resources, a darkening model behind the form, and extra control
 * tags. Load parses the file into the window's document and hands its Form element to the form
 * loader; LoadProperty adds the darkening model, and MakeGUIElement creates the controls the form
 * does not know. Show and Hide later load and unload resources around the visibility flag.
 */
#include "interface/WSBase.h"

#include <new>

#include "core/DebugLog.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "core/xml/XmlName.h"
#include "scene/StaticObject3D.h"
#include "widgets/GUIProgressBar.h"
#include "widgets/GUIProgressBarEx.h"
#include "widgets/GUIProgressTimer.h"
#include "widgets/GUIRichTextBox.h"
#include "widgets/GUIScrollableArea.h"
#include "widgets/GUIScrollView.h"
#include "widgets/GUITreeView.h"

namespace Interface {

namespace {

const wchar_t kSource[] = L"..\\Engine\\Forms\\Source\\WindowBase";

// Added to the caller's load flags for the darkening model (0x1: its vertex data).
const uint32_t kDarkModelFlags = 0x201;
// The flag with which windows load and unload their controls' resources.
const uint32_t kResourceFlags = 0x10000;

// Gives null when memory runs out, which MakeGUIElement handles like a failed load.
template <class T>
zelgame::CGUIBaseObject* Make(zelgame::CGUIBaseObject* parent) {
  return new (std::nothrow) T(parent);
}

// The window factory's own tags, tried in this order after the form's; whole tags compared
// without regard to ASCII case.
struct SWindowTag {
  const char* tag;
  zelgame::CGUIBaseObject* (*make)(zelgame::CGUIBaseObject* parent);
  const wchar_t* failure;
};

// Because whole tags are compared, "ProgressBar" does not catch "ProgressBarEx" although it stands
// first.
const SWindowTag kWindowTags[] = {
    {"ScrollableArea", &Make<zelgame::CGUIScrollableArea>, L"Load element ScrollableArea name = %ls."},
    {"TreeView", &Make<zelgame::CGUITreeView>, L"Load element TreeView name = %ls."},
    {"ProgressBar", &Make<zelgame::CGUIProgressBar>, L"Load element ProgressBar name = %ls."},
    {"ProgressBarEx", &Make<zelgame::CGUIProgressBarEx>, L"Load element ProgressBarEx name = %ls."},
    {"RichTextBox", &Make<zelgame::CGUIRichTextBox>, L"Load element RichTextBox name = %ls."},
    {"ScrollView", &Make<zelgame::CGUIScrollView>, L"Load element CGUIScrollView name = %ls."},
    {"ProgressTimer", &Make<zelgame::CGUIProgressTimer>, L"Load element ProgressTimer name = %ls."},
    {"Form", &Make<zelgame::CGUIForm>, L"Load element Form name = %ls."},
};

const SWindowTag* FindWindowTag(const char* tag) {
  for (const SWindowTag& entry : kWindowTags)
    if (zelxml::CXmlName::EqualIgnoringCase(tag, entry.tag)) return &entry;
  return nullptr;
}

// Tests for exact layer values, not for bits: a layer of 20 (16 + 4) would get no darkening.
bool HasDarkening(int32_t layer) { return layer == 4 || layer == 16 || layer == 32 || layer == 128; }

}  // namespace

CWSBase::CWSBase(zelgame::CGUIBaseObject* parent)
    : zelgame::CGUIForm(parent), m_document(new (std::nothrow) zelxml::TiXmlDocument()) {}

// The darkening model is held by a raw pointer that this class owns, so it must be deleted here.
CWSBase::~CWSBase() {
  delete m_darkModel;
  m_darkModel = nullptr;
  m_document.reset();
  m_states.clear();
}

HRESULT CWSBase::Render() {
  if (!GetVisible()) return 0;
  // Drawn before the controls so that it lies behind them.
  if (m_darkModel) m_darkModel->Render();
  zelgame::CGUIBaseObject::Render();
  return 0;
}

HRESULT CWSBase::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  if (!cursor) return 0;
  return zelgame::CGUIBaseObject::Update(frameTime, cursor);
}

void CWSBase::SetVisible(int visible) { m_visible = visible; }

int CWSBase::GetVisible() const { return m_visible; }

void CWSBase::SetAlpha(float alpha) {
  zelgame::CGUIBaseObject::SetAlpha(alpha);
  // The model stays fainter than the form: a form alpha of 0.5 gives it 0.35.
  if (m_darkModel) m_darkModel->SetAlpha(0.7f * alpha);
}

HRESULT CWSBase::Load(const wchar_t* file, uint32_t flags) {
  // The constructor's allocation may have failed without notice, so it is tried again here.
  if (!m_document) m_document.reset(new (std::nothrow) zelxml::TiXmlDocument());
  if (!m_document) return ZEL_FAIL(E_FAIL, "", kSource, L"No load file xml %ls.", file ? file : L"");
  // Drops the tree of an earlier load; element pointers kept from it are no longer valid.
  m_document->Clear();
  if (!file || !m_document->LoadFile(file))
    return ZEL_FAIL(E_FAIL, "", kSource, L"No load file xml %ls.", file ? file : L"");
  return zelgame::CGUIForm::Load(m_document->FirstChildElementUpper("Form"), flags);
}

void CWSBase::SetEnable(int enable) { m_enabled = enable; }

int CWSBase::GetEnable() const { return m_enabled; }

void CWSBase::Show(CWSBase*) {
  // Resources come first, so that OnActivate and the first drawn frame find them loaded.
  zelgame::CGUIForm::Load(kResourceFlags);
  SetVisible(1);
  Activate();
}

void CWSBase::Hide() {
  // Hidden before unloading, so Render no longer draws controls whose resources are going away.
  SetVisible(0);
  zelgame::CGUIForm::UnLoad(kResourceFlags);
}

void CWSBase::OnActivate() {}

void CWSBase::Activate() {
  // Enabled before the hook runs, so an OnActivate override sees an enabled window and may disable
  // it again.
  SetEnable(1);
  OnActivate();
}

void CWSBase::Deactivate() { SetEnable(0); }

int32_t CWSBase::GetLayer() const { return m_layer; }

// An empty set of states means the window is shown in none of them, not in all.
bool CWSBase::IsShownInState(int32_t state) const { return m_states.count(state) != 0; }

bool CWSBase::RequestClose() { return true; }

// m_layer is read here, so a derived window must have set its layer before it is loaded. The
// darkening model is optional: its failure leaves the form's result unchanged.
HRESULT CWSBase::LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) {
  const HRESULT result = zelgame::CGUIForm::LoadProperty(element, root, flags);
  // A form loaded again starts without the darkening model of the previous load.
  delete m_darkModel;
  m_darkModel = nullptr;
  if (!element || !HasDarkening(m_layer)) return result;
  zelxml::TiXmlElement* component = element->FirstChildElementUpper("Component");
  zelxml::TiXmlElement* dark = component ? component->FirstChildElementUpper("ModelDark") : nullptr;
  if (!dark) return result;
  zelgame::CStaticObject3D* model = new (std::nothrow) zelgame::CStaticObject3D();
  // A negative result is a failure; the half-loaded model is deleted and the window goes on
  // without darkening.
  if (model && model->Load(dark, flags | kDarkModelFlags) < 0) {
    delete model;
    model = nullptr;
  }
  m_darkModel = model;
  return result;
}

zelgame::CGUIBaseObject* CWSBase::MakeGUIElement(zelxml::TiXmlElement* element, int root, uint32_t flags) {
  // The form's factory has priority, so an entry in the window table cannot replace a tag the form
  // already builds.
  if (zelgame::CGUIBaseObject* control = zelgame::CGUIForm::MakeGUIElement(element, root, flags)) return control;
  if (!element) return nullptr;
  const SWindowTag* entry = FindWindowTag(element->Value());
  if (!entry) return nullptr;
  // This window becomes the parent of the control, while the caller receives the pointer.
  zelgame::CGUIBaseObject* control = entry->make ? entry->make(this) : nullptr;
  if (control &&
      control->Load(element, GetDefaultFileModel(), GetDefaultTriggerModel(), GetDefaultKeyText(), flags) >= 0)
    return control;
  // Reached when creation or loading failed. The control may be null here, which delete accepts.
  const wchar_t* tag = element->ValueUtf8();
  ZEL_LOG_ERROR("", kSource, entry->failure, tag ? tag : L"");
  delete control;
  return nullptr;
}

// Returns the table's own spelling, so "treeview" gives "TreeView"; the string is a literal and
// must not be freed.
const char* CWSBase::MatchWindowTag(const char* tag) {
  const SWindowTag* entry = tag ? FindWindowTag(tag) : nullptr;
  return entry ? entry->tag : nullptr;
}

}  // namespace Interface
