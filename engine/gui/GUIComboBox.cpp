/*
 * Implements a drop-down list as a form with a fixed grid of cells, each an optional icon and an
 * optional check box. The entries live apart from the grid: cell i displays entry m_firstShown + i
 * of m_shownEntries, and RefreshRows repaints the cells from that rule. Update reads the
 * children's events after the form has updated them, then opens or closes the list, selects an
 * entry, or turns the slider value into a new m_firstShown. A selection made by click also runs
 * the select command, while one made by SetSelectedElement does not.
 */
#include "gui/GUIComboBox.h"

#include <cmath>
#include <cstdio>
#include <algorithm>

#include "core/DebugLog.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "core/xml/XmlName.h"
#include "gui/GUIBackground.h"
#include "gui/GUIButton.h"
#include "gui/GUICheckBox.h"
#include "gui/GUISlayder.h"
#include "render/Texture.h"

namespace zelgame {

namespace {

const wchar_t kSource[] = L"..\\Game\\Source\\GUIExtention\\GUIComboBox";

}  // namespace

CGUIComboBox::CGUIComboBox(CGUIBaseObject* parent) : CGUIForm(parent) {}

CGUIComboBox::~CGUIComboBox() { Release(0); }

HRESULT CGUIComboBox::Release(int mode) {
  // These point at controls held in the child list, so they are only forgotten here, before the
  // base class releases the form.
  m_edit = m_icon = m_backing = nullptr;
  m_expand = m_collapse = nullptr;
  m_slider = nullptr;
  m_rows.clear();
  return CGUIForm::Release(mode);
}

HRESULT CGUIComboBox::Load(const wchar_t* file, uint32_t flags) {
  zelxml::TiXmlDocument doc;
  if (!file || !doc.LoadFile(file)) return ZEL_FAIL(E_FAIL, "", kSource, L"No load xml file %ls", file ? file : L"");
  // The extra 0u picks the three-argument overload, which ignores its last argument.
  return Load(doc.FirstChildElementUpper("ComboBox"), flags, 0u);
}

HRESULT CGUIComboBox::Load(TiXmlElement* element, uint32_t flags, uint32_t) { return CGUIForm::Load(element, flags); }

// The name is set before the control is offered, since AddChild can refuse one whose name is
// already taken. A false result tells the caller to drop its pointer.
bool CGUIComboBox::Register(CGUIBaseObject* control, const wchar_t* name) {
  control->SetName(name);
  return AddChild(control) != 0;
}

HRESULT CGUIComboBox::LoadProperty(TiXmlElement* element, int root, uint32_t flags) {
  if (!element) return ZEL_FAIL(E_FAIL, "", kSource, L"Load label property.");
  if (FAILED(CGUIForm::LoadProperty(element, 0, flags))) return ZEL_FAIL(E_FAIL, "", kSource, L"Init base class.");
  TiXmlElement* base = element->FirstChildElementUpper("BaseProperty");
  if (!base) return ZEL_FAIL(E_FAIL, "", kSource, L"No Tag BaseProperty.");
  if (TiXmlElement* events = base->FirstChildElementUpper("Event")) {
    if (TiXmlElement* e = events->FirstChildElementUpper("ESelectElement"))
      if (const wchar_t* name = e->AttributeUpper(L"NameFunc")) m_selectCommand = name;
    if (TiXmlElement* e = events->FirstChildElementUpper("EShowHint"))
      if (const wchar_t* name = e->AttributeUpper(L"NameFunc")) m_hintCommand = name;
  }
  TiXmlElement* property = element->FirstChildElementUpper("Property");
  if (!property) return E_FAIL;
  // These counts describe the visible window used for scrolling. The number of cells comes from
  // the Element tags below.
  if (const zelxml::TiXmlAttribute* a = property->FindAttributeUpper("CountRows")) m_rowCount = a->IntValue();
  if (const zelxml::TiXmlAttribute* a = property->FindAttributeUpper("CountColumns")) m_columnCount = a->IntValue();
  if (m_columnCount < 1) {
    // A grid needs a column: none would never fill a row nor scroll by one.
    ZEL_LOG_WARNING("", kSource, L"CountColumns %d read as 1.", m_columnCount);
    m_columnCount = 1;
  }
  if (const wchar_t* name = property->AttributeUpper(L"TextureVopros")) m_questionTexture = std::wstring(name) + L".tga";
  if (const wchar_t* name = property->AttributeUpper(L"TexturePoisk")) m_searchTexture = std::wstring(name) + L".tga";

  const wchar_t* model = GetDefaultFileModel();
  const wchar_t* trigger = GetDefaultTriggerModel();
  const wchar_t* key = GetDefaultKeyText();
  // A part: made, loaded from its element (a failure is logged and the part kept), named after
  // its tag; null without its element, or when a child of its name (a Component) came first.
  auto part = [&](auto* control, const char* tag, const wchar_t* failure) -> decltype(control) {
    TiXmlElement* e = property->FirstChildElementUpper(tag);
    if (!e) {
      delete control;
      return nullptr;
    }
    if (FAILED(control->Load(e, model, trigger, key, flags))) ZEL_LOG_ERROR("", kSource, failure);
    const std::string narrow(tag);
    if (!Register(control, std::wstring(narrow.begin(), narrow.end()).c_str())) return nullptr;
    return control;
  };
  m_edit = part(new CGUIBackground(this), "EditFon", L"Load background edit for ComboBox.");
  m_icon = part(new CGUIBackground(this), "Icon", L"Load background icon for ComboBox.");
  m_expand = part(new CGUIButton(this), "ButtonExpand", L"Load checkbox for ComboBox.");
  m_collapse = part(new CGUIButton(this), "ButtonCollaps", L"Load checkbox for ComboBox.");
  m_backing = part(new CGUIBackground(this), "Podlojka", L"Load Podlojka for ComboBox.");
  m_slider = part(new CGUISlayder(this), "Slider", L"Load slider for ComboBox.");

  // Cells are numbered row by row. With two columns the check boxes are named Selected_0_0,
  // Selected_0_1, Selected_1_0 and so on.
  int r = 0, c = 0;
  for (TiXmlElement* cell = property->FirstChildElement(); cell; cell = cell->NextSiblingElement()) {
    if (!cell->Value() || !zelxml::CXmlName::EqualIgnoringCase(cell->Value(), "Element")) continue;
    wchar_t name[64];
    CGUICheckBox* check = nullptr;
    if (TiXmlElement* e = cell->FirstChildElementUpper("Selected")) {
      check = new CGUICheckBox(this);
      if (FAILED(check->Load(e, model, trigger, key, flags)))
        ZEL_LOG_ERROR("", kSource, L"Load button row for ComboBox %d", c);
      std::swprintf(name, 64, L"Selected_%d_%d", r, c);
      if (!Register(check, name)) check = nullptr;
    }
    CGUIBackground* icon = nullptr;
    if (TiXmlElement* e = cell->FirstChildElementUpper("IconRow")) {
      icon = new CGUIBackground(this);
      if (FAILED(icon->Load(e, model, trigger, key, flags)))
        ZEL_LOG_ERROR("", kSource, L"Load icon row for ComboBox %d", c);
      std::swprintf(name, 64, L"IconRow_%d_%d", r, c);
      if (!Register(icon, name)) icon = nullptr;
    }
    // A cell is added even if both its parts are null, so that positions in m_rows stay in step
    // with the entries.
    m_rows.emplace_back(icon, check);
    if (++c >= m_columnCount) {
      ++r;
      c = 0;
    }
  }
  if (root) {
    Vec3 origin(0.0f, 0.0f, 0.0f);
    KorectOpornPoint(origin, this);
  }
  ShowClosedLook();
  if (m_icon && !m_questionTexture.empty()) m_icon->SetTexture(TT_DEFAULT, m_questionTexture.c_str());
  // Must be set before RefreshRows, which divides this range into slider steps.
  m_sliderRange = 60.0f;
  RefreshRows();
  SetMaxAlpha(m_maxAlpha);
  SetAlpha(m_alpha);
  return 0;
}

// Leaves the cells alone, unlike ExpandList(false); a caller that may have an open list also needs
// HideCells.
void CGUIComboBox::ShowClosedLook() {
  if (m_expand) m_expand->SetVisible(1);
  if (m_collapse) m_collapse->SetVisible(0);
  if (m_backing) m_backing->SetVisible(0);
  if (m_slider) m_slider->SetVisible(0);
  m_expanded = false;
}

void CGUIComboBox::HideCells() {
  for (auto& cell : m_rows) {
    if (cell.first) cell.first->SetVisible(0);
    if (cell.second) cell.second->SetVisible(0);
  }
}

void CGUIComboBox::ShowEntryInIcon(const SComboBoxEntry& entry) {
  // An entry without a texture leaves the previous picture in the icon.
  if (m_icon && entry.texture) m_icon->SetTexture(TT_DEFAULT, *entry.texture);
}

// Null means either a cell number out of range or a cell that has no icon.
CGUIBackground* CGUIComboBox::GetCellIcon(int cell) const {
  return cell >= 0 && cell < int(m_rows.size()) ? m_rows[size_t(cell)].first : nullptr;
}

CGUICheckBox* CGUIComboBox::GetCellCheck(int cell) const {
  return cell >= 0 && cell < int(m_rows.size()) ? m_rows[size_t(cell)].second : nullptr;
}

void CGUIComboBox::AddRow(int value, zelcore::CTexture* texture) {
  m_entries.push_back({value, texture});
  // The shown list is reset to the full list on each addition. The cells are not repainted here;
  // that happens at the next RefreshRows.
  m_shownEntries = m_entries;
}

void CGUIComboBox::Clear() {
  m_entries.clear();
  m_shownEntries.clear();
  RefreshRows();
}

void CGUIComboBox::RefreshRows() {
  // Cells are first blanked and unticked, so those that receive no entry below stay hidden.
  for (auto& cell : m_rows) {
    if (cell.first) cell.first->SetVisible(0);
    if (cell.second) {
      cell.second->SetVisible(0);
      cell.second->SetCheck(0);
    }
  }
  const int shown = int(m_shownEntries.size());
  const int cells = std::min(int(m_rows.size()), shown);
  for (int i = 0; i < cells; ++i) {
    // The last row may be only partly filled. With 7 entries, 6 cells and m_firstShown at 2, cell
    // 4 shows entry 6 and cell 5 would need entry 7, so it stays hidden.
    if (m_firstShown + i >= shown) continue;
    auto& cell = m_rows[size_t(i)];
    if (cell.second) cell.second->SetVisible(1);
    const SComboBoxEntry& entry = m_shownEntries[size_t(m_firstShown + i)];
    if (entry.texture && cell.first) {
      cell.first->SetTexture(TT_DEFAULT, *entry.texture);
      cell.first->SetVisible(1);
    }
  }
  // The selected entry is ticked only while it lies inside the visible window; scrolled out, it
  // gives a cell number outside the grid.
  const int selectedCell = m_selectedIndex - m_firstShown;
  if (selectedCell >= 0 && selectedCell < int(m_rows.size()) && m_rows[size_t(selectedCell)].second)
    m_rows[size_t(selectedCell)].second->SetCheck(1);
  if (!m_slider) {
    if (shown <= m_rowCount * m_columnCount) m_firstShown = 0;
    return;
  }
  const bool enable = shown > m_rowCount * m_columnCount;
  m_slider->SetEnable(enable ? 1 : 0);
  if (enable) {
    // Counts the rows that do not fit: 10 entries in 3 columns make 4 rows, and with 2 visible
    // that leaves 2, so a range of 60 gives a step of 30. Having more entries than the window
    // holds makes this at least 1, so the division is never by zero.
    const float rows = std::ceil(float(shown) / float(m_columnCount)) - float(m_rowCount);
    m_sliderStep = m_sliderRange / rows;
    m_slider->SetButtonStep(m_sliderStep);
  } else {
    m_firstShown = 0;
  }
}

void CGUIComboBox::ExpandList(bool expand) {
  if (m_expand) m_expand->SetVisible(expand ? 0 : 1);
  if (m_collapse) m_collapse->SetVisible(expand ? 1 : 0);
  if (m_backing) m_backing->SetVisible(expand ? 1 : 0);
  if (m_slider) m_slider->SetVisible(expand ? 1 : 0);
  m_expanded = expand;
  if (expand)
    RefreshRows();
  else
    HideCells();
}

HRESULT CGUIComboBox::SelectElementAt(int cell) {
  // Cleared before the check, so a failed pick leaves no value or texture behind. m_selectedIndex
  // keeps its old number in that case.
  m_selectedValue = 0;
  m_selectedTexture = nullptr;
  if (cell < 0 || m_firstShown + cell >= int(m_shownEntries.size())) return E_FAIL;
  m_selectedIndex = m_firstShown + cell;
  const SComboBoxEntry& entry = m_shownEntries[size_t(m_selectedIndex)];
  ShowEntryInIcon(entry);
  m_selectedValue = entry.value;
  m_selectedTexture = entry.texture;
  // The picked cell's own check is not touched here; RefreshRows ticks it again when the list is
  // next opened.
  for (int i = 0; i < int(m_rows.size()); ++i)
    if (i != cell && m_rows[size_t(i)].second) m_rows[size_t(i)].second->SetCheck(0);
  ExpandList(false);
  // Runs last, so the command finds the list closed and the new selection stored.
  if (!m_selectCommand.empty()) RunCommand(m_selectCommand, this, nullptr);
  return 0;
}

// The first entry with this value wins. An unknown value changes nothing, neither the selection
// nor the open list.
void CGUIComboBox::SetSelectedElement(int value) {
  for (size_t i = 0; i < m_shownEntries.size(); ++i) {
    if (m_shownEntries[i].value != value) continue;
    ShowEntryInIcon(m_shownEntries[i]);
    m_selectedIndex = int(i);
    m_selectedValue = value;
    m_selectedTexture = m_shownEntries[i].texture;
    for (int c = 0; c < int(m_rows.size()); ++c)
      if (c != m_selectedIndex - m_firstShown && m_rows[size_t(c)].second) m_rows[size_t(c)].second->SetCheck(0);
    ShowClosedLook();
    HideCells();
    return;
  }
}

void CGUIComboBox::SetPosition(const Vec3& position) {
  if (!m_edit) return;
  // Moves the whole group so that the edit background lands on the given position. The offset is
  // computed once before the loop, because m_edit is among the children being moved.
  const Vec3 offset = position - m_edit->GetPosition3D();
  for (CGUIBaseObject* child : m_children)
    if (child) child->SetPosition3D(child->GetPosition3D() + offset);
}

int CGUIComboBox::PickMouseCursor() const {
  if (m_expand && (m_expand->GetEvent() & GUI_EVENT_MOUSE_MOVE)) return 1;
  if (m_backing && (m_backing->GetEvent() & GUI_EVENT_MOUSE_MOVE)) return 1;
  return 0;
}

HRESULT CGUIComboBox::Render() {
  if (!GetVisible()) return 0;
  return CGUIForm::Render();
}

HRESULT CGUIComboBox::Update(float frameTime, CMouseCursor* cursor) {
  if (!GetVisible()) return 0;
  // The children's event bits tested below are brought up to date by this call, so it must come
  // first.
  const HRESULT result = CGUIForm::Update(frameTime, cursor);
  if (m_expand && (m_expand->GetEvent() & GUI_EVENT_MOUSE_UP)) {
    m_expand->SetVisible(0);
    if (m_collapse) m_collapse->SetVisible(1);
    if (m_backing) m_backing->SetVisible(1);
    if (m_slider) m_slider->SetVisible(1);
    m_expanded = true;
    RefreshRows();
  }
  if (m_collapse && (m_collapse->GetEvent() & GUI_EVENT_MOUSE_UP)) ExpandList(false);
  for (int i = 0; i < int(m_rows.size()); ++i) {
    CGUICheckBox* check = m_rows[size_t(i)].second;
    if (check && (check->GetEvent() & GUI_EVENT_MOUSE_UP)) {
      SelectElementAt(i);
      // One pick per update is enough, and SelectElementAt has just closed the list.
      break;
    }
  }
  if (m_slider) {
    const float v = m_slider->GetPoint();
    // The row is worked out again only when the slider has moved, which avoids repainting the
    // cells on each update.
    if (v != m_lastSliderValue) {
      const float s = m_sliderStep, h = s / 2;
      // Rounds the slider value to the nearest step. With a step of 30 and a half step of 15,
      // values below 15 give row 0, from 15 up to 45 row 1, and from 45 up to 75 row 2.
      if (h > v) {
        m_scrollRow = 0;
      } else if (s > 0) {
        for (int g = 1; float(g - 1) * std::trunc(s) < m_sliderRange; ++g) {
          if (float(g) * s - h <= v && v < float(g + 1) * s - h) {
            m_scrollRow = g;
            break;
          }
        }
      }
      if (m_scrollRow * m_columnCount != m_firstShown) {
        // Scrolling goes by whole rows, so entries keep their column: row 2 with 3 columns starts
        // at entry 6.
        m_firstShown = m_scrollRow * m_columnCount;
        RefreshRows();
      }
      m_lastSliderValue = v;
    }
  }
  // The hint command runs again on each update while a cell reports the mouse over it. Only the
  // first such cell counts, and one beyond the last entry runs nothing.
  if (!m_hintCommand.empty()) {
    for (int i = 0; i < int(m_rows.size()); ++i) {
      CGUICheckBox* check = m_rows[size_t(i)].second;
      if (!check || !(check->GetEvent() & GUI_EVENT_MOUSE_MOVE)) continue;
      if (m_firstShown + i < int(m_shownEntries.size()))
        RunCommand(m_hintCommand, reinterpret_cast<const CBaseObject*>(&m_shownEntries[size_t(m_firstShown + i)]),
                   nullptr);
      break;
    }
  }
  return result;
}

}  // namespace zelgame
