// zelgame::CGUITreeView: a scrollable area that shows a tree of rows (TreeViewNode), indented by
// level, joined by connector lines, drawn with per-level models for their normal, active and
// selected states, with expand and collapse buttons on rows that have children. The pointer
// activates and selects rows and opens a selected row it clicks again; the arrow keys, Return
// and the buttons do the same from the keyboard. The content height follows the shown rows.
// Geometry comes from the offsets spline: its first two points give the row height, the x of
// point n the indentation of level n. A view without that spline, or a row deeper than the
// styles, has rows without a style: they draw nothing and take no click. Game windows create it
// by the tag "TreeView"; rows are added by code. Main thread only.
#pragma once

#include <utility>
#include <vector>

#include "widgets/GUIScrollableArea.h"

namespace zelgame {

class CGUIBackground;
class CPointObject3D;
class CStaticObject3D;
class CTriangleObject3D;
class TreeViewNode;
class TVNodeStyle;

class CGUITreeView : public CGUIScrollableArea {
 public:
  explicit CGUITreeView(CGUIBaseObject* parent = nullptr);
  ~CGUITreeView() override;

  HRESULT Render() override;
  HRESULT Update(float frameTime, CMouseCursor* cursor) override;
  void SetScrollX(float fraction) override;
  void SetScrollZ(float fraction) override;

  TreeViewNode* GetRootNode() const { return m_rootNode; }
  TreeViewNode* GetSelectedNode() const { return m_selectedNode; }
  TreeViewNode* GetActiveNode() const { return m_activeNode; }
  void SetActivNode(TreeViewNode* node);
  void SetSelectedNode(TreeViewNode* node);
  void Clear();
  int CanScroll() const;

  // ---- outside the virtual table ----
  // The row height and the indentation of a level, from the offsets spline (0 without it).
  float GetRowHeight() const;
  float GetIndent(int level) const;
  bool HasOffsetsSpline() const { return m_lines.offsetsSpline != nullptr; }
  int GetStyleCount() const { return int(m_nodeStyles.size()); }
  const TVNodeStyle* GetStyle(int level, bool parent) const;
  const Vec3& GetCursorPos3D() const { return m_cursorPos3D; }

 protected:
  HRESULT LoadProperty(TiXmlElement* element, int root, uint32_t flags) override;
  using CGUIScrollableArea::LoadProperty;
  void InactivateNode(TreeViewNode* node);
  void UnselectNode(TreeViewNode* node);
  void LoadModel(const wchar_t* file, const wchar_t* model, CStaticObject3D*& slot);
  void LoadTModel(const wchar_t* file, const wchar_t* model, CTriangleObject3D*& slot);

 private:
  friend class TreeViewNode;
  struct STreeLines {
    CGUIBackground* verticalLine = nullptr;
    CGUIBackground* branchCorner = nullptr;
    CGUIBackground* lastCorner = nullptr;
    CPointObject3D* offsetsSpline = nullptr;
  };
  void DeleteOwned();
  void MakeRoot();
  void PlaceRoot();
  void FillStyle(TVNodeStyle& style, TiXmlElement* element, uint32_t flags);
  CGUIBackground* MakeLine(TiXmlElement* lines, const char* name, uint32_t flags);
  static void RegisterCommands();

  TreeViewNode* m_rootNode = nullptr;
  TreeViewNode* m_activeNode = nullptr;
  TreeViewNode* m_selectedNode = nullptr;
  STreeLines m_lines;
  std::vector<std::pair<TVNodeStyle*, TVNodeStyle*>> m_nodeStyles;
  Vec3 m_cursorPos3D{0.0f, 0.0f, 0.0f};
  CStaticObject3D* m_bottomModel = nullptr;
  CStaticObject3D* m_topModel = nullptr;
};

}  // namespace zelgame
