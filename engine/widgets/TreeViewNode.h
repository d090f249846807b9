// zelgame::TreeViewNode: one row of a tree view and the rows below it. A node owns its child
// nodes (in display order), the clone of its level's style and its two property viewers: the
// inner view, which shows a parent row's expand or collapse button by its state, and the data
// view an application may attach to show its own values on the row. Its position is relative to
// its parent node (the root's to the view's world). The block of a node is its own row and its
// shown descendants. Rows are made by the view's root and the node operations. Main thread only.
#pragma once

#include <vector>

#include "core/Rect2.h"
#include "gui/GUIBaseObject.h"
#include "widgets/GUIPropertyViewer.h"

namespace zelgame {

class CGUITreeView;
class CGUIButton;
class TVNodeStyle;

class TreeViewNode : public CGUIBaseObject {
 public:
  TreeViewNode(CGUITreeView* holder, CGUIBaseObject* parent);
  ~TreeViewNode() override;
  TreeViewNode(const TreeViewNode&) = delete;
  TreeViewNode& operator=(const TreeViewNode&) = delete;

  // A new last child.
  TreeViewNode* AddChild();
  using CGUIBaseObject::AddChild;
  // A new sibling right after (before) this one; null for the root.
  TreeViewNode* InsertAfter();
  TreeViewNode* InsertBefore();
  void Expand();
  void Collapse();
  void ExpandAll();
  void CollapseAll();
  void SetActive(bool active);
  void SetSelected(bool selected);

  bool GetActiv() const { return m_active; }
  bool GetExpanded() const { return m_expanded; }
  bool GetSelected() const { return m_selected; }
  int GetLevel() const { return m_level; }
  TreeViewNode* GetParent() const { return m_parentNode; }
  CGUITreeView* GetHolder() const { return m_holder; }
  bool IsParent() const { return !m_childNodes.empty(); }
  TreeViewNode* NextSibling() const { return m_nextSibling; }
  TreeViewNode* PrevSibling() const { return m_prevSibling; }
  // The data bound to the data view, or null without one.
  void* GetViewData() const { return m_dataView ? m_dataView->GetOriginalData() : nullptr; }
  // Attaches the application's view of the row's data (owned from now on; the former one is
  // deleted); null takes it away. It is placed, updated and drawn at the row's place.
  void SetDataView(CGUIPropertyViewer<void*>* view);
  CGUIPropertyViewer<void*>* GetDataView() const { return m_dataView; }
  // The viewer of the row's expand and collapse buttons (parent rows with a style), or null.
  CGUIPropertyViewer<void*>* GetInnerView() const { return m_innerView; }
  // The row whose inner view `sender` is, or null when it is none (a command's sender).
  static TreeViewNode* FromInnerView(const CBaseObject* sender);
  const std::vector<TreeViewNode*>& GetChildNodes() const { return m_childNodes; }
  const zelmath::Rect2<float>& GetBlockRect() const { return m_blockRect; }
  const zelmath::Rect2<float>& GetRowRect() const { return m_rowRect; }
  const TVNodeStyle* GetStyle() const { return m_style; }
  // The node's place in world units: its position added up through its parents.
  Vec3 GetWorldPosition() const;
  // The button shown for the node's state (collapse while expanded), or null.
  CGUIButton* GetShownButton() const;

  TreeViewNode* NextNode() const;
  TreeViewNode* NextVisibleNode() const;
  TreeViewNode* PrevNode() const;
  TreeViewNode* PrevVisibleNode() const;

  HRESULT Update(float frameTime, CMouseCursor* cursor) override;
  HRESULT Render() override;

  // Run by the buttons' commands; once a frame.
  void OnExpandButton();
  void OnCollapseButton();

 private:
  friend class CGUITreeView;
  TreeViewNode* MakeSibling(bool after);
  void RefreshSize();
  void RefreshPos();
  void RefreshSiblings();
  void RefreshStyle();
  void PlaceModel(CBaseGeometryObject* model, const Vec3& at) const;
  // The inner view at the row's place moved in by its level's indentation, the data view at it.
  void PlaceViews(const Vec3& world);
  void DeleteStyle();

  bool m_buttonHandled = false;
  bool m_expanded = false;
  bool m_active = false;
  bool m_selected = false;
  zelmath::Rect2<float> m_blockRect;
  zelmath::Rect2<float> m_rowRect;
  int m_level = 0;
  TreeViewNode* m_parentNode = nullptr;
  TreeViewNode* m_prevSibling = nullptr;
  TreeViewNode* m_nextSibling = nullptr;
  std::vector<TreeViewNode*> m_childNodes;
  TVNodeStyle* m_style = nullptr;
  CGUIPropertyViewer<void*>* m_innerView = nullptr;
  CGUIPropertyViewer<void*>* m_dataView = nullptr;
  CGUITreeView* m_holder = nullptr;
};

}  // namespace zelgame
