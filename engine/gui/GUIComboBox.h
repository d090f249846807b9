// zelgame::CGUIComboBox: a drop-down picker built as a form. Closed, it shows an edit background,
// an icon with the chosen entry's picture and an expand button; open, a backing panel with a
// grid of cells (a check box with an icon each) and a slider that scrolls the grid by rows when
// there are more entries than cells. Entries are pairs of a value and a texture the program
// adds; choosing a cell closes the list, shows the entry in the icon and calls the
// "ESelectElement" command with the combo box as the sender; hovering a cell calls the
// "EShowHint" command with the shown entry (an SComboBoxEntry) in the sender's place.
// Main thread only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "gui/GUIForm.h"

namespace zelcore {
class CTexture;
}

namespace zelgame {

class CGUIBackground;
class CGUIButton;
class CGUICheckBox;
class CGUISlayder;

struct SComboBoxEntry {
  int32_t value = 0;
  zelcore::CTexture* texture = nullptr;  // not owned
};

class CGUIComboBox : public CGUIForm {
 public:
  explicit CGUIComboBox(CGUIBaseObject* parent = nullptr);
  CGUIComboBox(const CGUIComboBox&) = delete;
  CGUIComboBox& operator=(const CGUIComboBox&) = delete;
  ~CGUIComboBox() override;

  using CGUIForm::Load;
  // The file's first "ComboBox" element; "No load xml file %s" and E_FAIL otherwise.
  HRESULT Load(const wchar_t* file, uint32_t flags) override;
  virtual HRESULT Load(TiXmlElement* element, uint32_t flags, uint32_t unused);
  HRESULT Render() override;
  HRESULT Update(float frameTime, CMouseCursor* cursor) override;
  HRESULT Release(int mode) override;

  void AddRow(int value, zelcore::CTexture* texture);
  void Clear();
  void ExpandList(bool expand);
  int GetSelectedElement() const { return m_selectedValue; }
  zelcore::CTexture* GetSelectedTexture() const { return m_selectedTexture; }
  // Chooses the shown entry in that cell; E_FAIL with value 0 outside the shown entries.
  HRESULT SelectElementAt(int cell);
  // Chooses the first entry of that value; nothing for a value no entry has.
  void SetSelectedElement(int value);
  // Moves every part so that the edit background stands at `position`.
  void SetPosition(const Vec3& position);
  // 1 while the pointer is over the expand button or the open list's backing.
  int PickMouseCursor() const;

  bool IsExpanded() const { return m_expanded; }
  int GetFirstShown() const { return m_firstShown; }
  int GetCellCount() const { return int(m_rows.size()); }
  CGUIBackground* GetCellIcon(int cell) const;
  CGUICheckBox* GetCellCheck(int cell) const;
  CGUIBackground* GetIcon() const { return m_icon; }
  CGUIButton* GetExpandButton() const { return m_expand; }
  CGUIButton* GetCollapseButton() const { return m_collapse; }
  CGUIBackground* GetBacking() const { return m_backing; }
  CGUISlayder* GetSlider() const { return m_slider; }
  float GetSliderStep() const { return m_sliderStep; }

 protected:
  HRESULT LoadProperty(TiXmlElement* element, int root, uint32_t flags) override;
  using CGUIForm::LoadProperty;
  void RefreshRows();

 private:
  void ShowClosedLook();
  void HideCells();
  void ShowEntryInIcon(const SComboBoxEntry& entry);
  // Names `control` and adds it as a child: false when a child of that name was there already,
  // and `control` was deleted.
  bool Register(CGUIBaseObject* control, const wchar_t* name);

  CGUIBackground* m_edit = nullptr;
  CGUIBackground* m_icon = nullptr;
  CGUIButton* m_expand = nullptr;
  CGUIButton* m_collapse = nullptr;
  CGUIBackground* m_backing = nullptr;
  CGUISlayder* m_slider = nullptr;
  float m_sliderRange = 0.0f;
  std::wstring m_questionTexture;
  std::wstring m_searchTexture;
  bool m_expanded = false;
  int32_t m_rowCount = 0;
  int32_t m_columnCount = 0;
  int32_t m_selectedIndex = 0;
  int32_t m_selectedValue = 0;
  zelcore::CTexture* m_selectedTexture = nullptr;
  int32_t m_firstShown = 0;
  int32_t m_scrollRow = 0;
  float m_sliderStep = 0.0f;
  float m_lastSliderValue = 0.0f;
  std::vector<std::pair<CGUIBackground*, CGUICheckBox*>> m_rows;
  std::wstring m_selectCommand;
  std::wstring m_hintCommand;
  std::vector<SComboBoxEntry> m_entries;
  std::vector<SComboBoxEntry> m_shownEntries;
};

}  // namespace zelgame
