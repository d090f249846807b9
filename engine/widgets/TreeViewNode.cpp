/*
 * Holds one row of a tree view together with its children, its cloned style and its viewers, all
 * of which it owns. The tree object keeps the pointers to the active and selected rows, so changes
 * of those states go through it. A change in the structure refreshes the sibling links, then the
 * sizes, then the positions, because each step uses the one before. Update picks the row's style,
 * tests the mouse and goes down into open rows, while Render draws a single row and leaves the
 * walk to its caller. Level 0 is the root, which is never drawn.
 */
#include "widgets/TreeViewNode.h"

#include <algorithm>
#include <set>

#include "core/BaseInputMouse.h"
#include "core/InputMouseWinPC.h"
#include "gui/GUIBackground.h"
#include "gui/GUIButton.h"
#include "gui/MouseCursor.h"
#include "scene/StaticObject3D.h"
#include "scene/TriangleObject3D.h"
#include "widgets/GUITreeView.h"
#include "widgets/TVNodeStyle.h"

namespace zelgame {

namespace {

// The inner views alive, each with its row: a command's sender is looked up here before it is
// taken for a row's viewer (a deferred command may name a viewer that is gone).
std::set<const CBaseObject*>& InnerViews() {
  // Never destroyed: rows held by objects that outlive the statics still leave it at exit.
  static std::set<const CBaseObject*>* views = new std::set<const CBaseObject*>();
  return *views;
}

enum : int { VIEW_VISIBLE_WHEN_SET = 14, VIEW_VISIBLE_WHEN_CLEAR = 15 };

}  // namespace

TreeViewNode* TreeViewNode::FromInnerView(const CBaseObject* sender) {
  // The pointer is only compared here, not followed, so a viewer already deleted is turned away
  // before the cast.
  if (!sender || !InnerViews().count(sender)) return nullptr;
  const auto* viewer = static_cast<const CGUIPropertyViewer<void*>*>(sender);
  return static_cast<TreeViewNode*>(viewer->GetOriginalData());
}

TreeViewNode::TreeViewNode(CGUITreeView* holder, CGUIBaseObject* parent) : CGUIBaseObject(parent), m_holder(holder) {
  // A row without a tree has no height. The block starts equal to the row because there are no
  // children yet.
  const float height = holder ? holder->GetRowHeight() : 0.0f;
  m_rowRect.height = height;
  m_rowRect.top = m_rowRect.bottom + height;
  m_blockRect = m_rowRect;
}

TreeViewNode::~TreeViewNode() {
  // Drops the tree's pointers to this row, which would otherwise dangle. The parent's list and the
  // siblings' links are not touched here.
  if (m_holder) {
    if (m_holder->m_activeNode == this) m_holder->m_activeNode = nullptr;
    if (m_holder->m_selectedNode == this) m_holder->m_selectedNode = nullptr;
  }
  for (TreeViewNode* child : m_childNodes) delete child;
  m_childNodes.clear();
  DeleteStyle();
  delete m_dataView;
  m_dataView = nullptr;
}

void TreeViewNode::DeleteStyle() {
  // The inner view shows the style's buttons: it goes with them.
  if (m_innerView) {
    // Taken out of the set before deletion, so FromInnerView cannot match a dead address.
    InnerViews().erase(m_innerView);
    delete m_innerView;
    m_innerView = nullptr;
  }
  delete m_style;
  m_style = nullptr;
}

void TreeViewNode::SetDataView(CGUIPropertyViewer<void*>* view) {
  // Setting the same view again must do nothing, or the delete below would destroy the view being
  // kept. The row takes ownership, and null just removes the old view.
  if (view == m_dataView) return;
  delete m_dataView;
  m_dataView = view;
  PlaceViews(GetWorldPosition());
}

// The inner view with the buttons is moved right by the indent of the row's level; the data view
// sits at the row's origin.
void TreeViewNode::PlaceViews(const Vec3& world) {
  if (m_innerView)
    m_innerView->SetPosition3D(Vec3(world.x + (m_holder ? m_holder->GetIndent(m_level) : 0.0f), world.y, world.z));
  if (m_dataView) m_dataView->SetPosition3D(world);
}

// ---- building ----

TreeViewNode* TreeViewNode::AddChild() {
  TreeViewNode* node = new TreeViewNode(m_holder, this);
  node->m_level = m_level + 1;
  node->m_parentNode = this;
  m_childNodes.push_back(node);
  node->RefreshSiblings();
  RefreshSize();
  RefreshPos();
  return node;
}

// Gives null for a row without a parent. In a list a, b, asking b for a sibling before it gives a,
// new, b.
TreeViewNode* TreeViewNode::MakeSibling(bool after) {
  if (!m_parentNode) return nullptr;
  std::vector<TreeViewNode*>& list = m_parentNode->m_childNodes;
  auto at = std::find(list.begin(), list.end(), this);
  if (at == list.end()) return nullptr;
  TreeViewNode* node = new TreeViewNode(m_holder, m_parentNode);
  node->m_level = m_level;
  node->m_parentNode = m_parentNode;
  list.insert(after ? at + 1 : at, node);
  // Relinks the parent's whole list, so calling it on the new row alone is enough.
  node->RefreshSiblings();
  m_parentNode->RefreshSize();
  m_parentNode->RefreshPos();
  return node;
}

TreeViewNode* TreeViewNode::InsertAfter() { return MakeSibling(true); }
TreeViewNode* TreeViewNode::InsertBefore() { return MakeSibling(false); }

void TreeViewNode::RefreshSiblings() {
  if (!m_parentNode) return;
  std::vector<TreeViewNode*>& list = m_parentNode->m_childNodes;
  for (size_t i = 0; i < list.size(); ++i) {
    list[i]->m_prevSibling = i > 0 ? list[i - 1] : nullptr;
    list[i]->m_nextSibling = i + 1 < list.size() ? list[i + 1] : nullptr;
  }
}

// Works upwards from this row to the root and trusts the heights of the children, so it must start
// at the deepest row that changed. With rows of 20, an open row with two closed children is 60
// high and a shut one 20. The open root counts its children only.
void TreeViewNode::RefreshSize() {
  for (TreeViewNode* node = this; node; node = node->m_parentNode) {
    float height = node->m_rowRect.height;
    if (node->m_expanded) {
      height = node->m_level == 0 ? 0.0f : node->m_rowRect.height;
      for (TreeViewNode* child : node->m_childNodes) height += child->m_blockRect.height;
    }
    node->m_blockRect.height = height;
    node->m_blockRect.top = node->m_blockRect.bottom + height;
  }
}

// Goes on through all visible rows after this one, not just its children, since a change in height
// moves everything below. Positions are relative to the parent, and the block heights must be up
// to date.
void TreeViewNode::RefreshPos() {
  for (TreeViewNode* node = this; node; node = node->NextVisibleNode()) {
    if (node->m_prevSibling) {
      Vec3 at = node->m_prevSibling->GetPosition3D();
      // The axis points up: after a sibling at -20 whose block is 60 high, this row lands at -80.
      at.z -= node->m_prevSibling->m_blockRect.height;
      node->SetPosition3D(at);
    } else if (node->m_parentNode && node->m_parentNode->m_level > 0) {
      // A first child starts one row below its parent's origin; under the root it starts at 0,
      // because the root takes up no row.
      node->SetPosition3D(Vec3(0.0f, 0.0f, -node->m_parentNode->m_rowRect.height));
    } else if (node->m_parentNode) {
      node->SetPosition3D(Vec3(0.0f, 0.0f, 0.0f));
    }
    node->PlaceViews(node->GetWorldPosition());
  }
}

// ---- state ----

void TreeViewNode::Expand() {
  if (m_expanded) return;
  // Set before the refresh, which reads it. A leaf keeps the flag too, so children added later
  // show at once.
  m_expanded = true;
  if (!m_childNodes.empty()) {
    RefreshSize();
    RefreshPos();
  }
}

void TreeViewNode::Collapse() {
  if (!m_expanded) return;
  bool moved = false;
  for (TreeViewNode* child : m_childNodes) {
    if (!child->m_selected) continue;
    // A selected child is about to be hidden, so it loses the selection and this row takes it
    // over. The tree's pointer is cleared first, so it no longer names the child when the new
    // selection is set.
    child->m_selected = false;
    if (m_holder && m_holder->m_selectedNode == child) m_holder->m_selectedNode = nullptr;
    moved = true;
  }
  if (moved && !m_selected && m_holder) m_holder->SetSelectedNode(this);
  m_expanded = false;
  if (!m_childNodes.empty()) {
    RefreshSize();
    RefreshPos();
  }
}

void TreeViewNode::ExpandAll() {
  Expand();
  for (TreeViewNode* child : m_childNodes) child->ExpandAll();
}

void TreeViewNode::CollapseAll() {
  Collapse();
  for (TreeViewNode* child : m_childNodes) child->CollapseAll();
}

void TreeViewNode::SetActive(bool active) {
  // Activating is left to the tree, and nothing happens without one. Only the switching off also
  // clears the flag here.
  if (active) {
    if (m_holder) m_holder->SetActivNode(this);
    return;
  }
  if (m_holder) m_holder->InactivateNode(this);
  m_active = false;
}

void TreeViewNode::SetSelected(bool selected) {
  if (selected == m_selected) return;
  if (selected) {
    if (m_holder) m_holder->SetSelectedNode(this);
    return;
  }
  if (m_holder) m_holder->UnselectNode(this);
  m_selected = false;
}

void TreeViewNode::OnExpandButton() {
  // One button command is taken between two updates. Both buttons share the flag, so a click that
  // opens the row cannot shut it again at once; Update clears it.
  if (m_buttonHandled) return;
  Expand();
  m_buttonHandled = true;
}

void TreeViewNode::OnCollapseButton() {
  if (m_buttonHandled) return;
  Collapse();
  m_buttonHandled = true;
}

// ---- walking ----

TreeViewNode* TreeViewNode::NextNode() const {
  // Depth-first order, open or not: the first child, else the next sibling of this row or of its
  // nearest ancestor that has one.
  if (!m_childNodes.empty()) return m_childNodes.front();
  for (const TreeViewNode* node = this; node; node = node->m_parentNode)
    if (node->m_nextSibling) return node->m_nextSibling;
  return nullptr;
}

TreeViewNode* TreeViewNode::NextVisibleNode() const {
  // A shut row's children are stepped over as if it had none.
  if (m_expanded && !m_childNodes.empty()) return m_childNodes.front();
  for (const TreeViewNode* node = this; node; node = node->m_parentNode)
    if (node->m_nextSibling) return node->m_nextSibling;
  return nullptr;
}

TreeViewNode* TreeViewNode::PrevNode() const {
  // Reverse of NextNode: the row just before is the last descendant of the previous sibling, found
  // by following last children. Without such a sibling it is the parent, but never the root.
  if (m_prevSibling) {
    TreeViewNode* node = m_prevSibling;
    while (!node->m_childNodes.empty()) node = node->m_childNodes.back();
    return node;
  }
  return m_parentNode && m_parentNode->m_level > 0 ? m_parentNode : nullptr;
}

TreeViewNode* TreeViewNode::PrevVisibleNode() const {
  if (m_prevSibling) {
    TreeViewNode* node = m_prevSibling;
    while (node->m_expanded && !node->m_childNodes.empty()) node = node->m_childNodes.back();
    return node;
  }
  return m_parentNode && m_parentNode->m_level > 0 ? m_parentNode : nullptr;
}

CGUIBaseObject::Vec3 TreeViewNode::GetWorldPosition() const {
  Vec3 at(0.0f, 0.0f, 0.0f);
  for (const TreeViewNode* node = this; node; node = node->m_parentNode) at = at + node->GetPosition3D();
  return at;
}

// ---- style ----

void TreeViewNode::RefreshStyle() {
  if (!m_holder || m_level == 0) return;
  const bool parent = !m_childNodes.empty();
  // The style is rebuilt only when the level or the kind changes, for example when a leaf gets its
  // first child and needs the buttons.
  if (m_style && m_style->level == m_level && m_style->isParentStyle == parent) return;
  DeleteStyle();
  const TVNodeStyle* source = m_holder->GetStyle(m_level, parent);
  // The old style is already gone here, so the row stays without one and the look-up is repeated
  // on the next call.
  if (!source) return;
  m_style = source->Clone();
  if (!parent) return;
  // The collapse button shows while the row is open, the expand button while it is shut; the
  // buttons' commands reach the row through the viewer, which is bound to it.
  m_innerView = new CGUIPropertyViewer<void*>(this);
  InnerViews().insert(m_innerView);
  static_assert(sizeof(m_expanded) == 1, "the visibility views read one byte");
  if (m_style->collapseBtn)
    m_innerView->AddView(&m_expanded, View::ViewType(VIEW_VISIBLE_WHEN_SET), m_style->collapseBtn, true, false, true);
  if (m_style->expandBtn)
    m_innerView->AddView(&m_expanded, View::ViewType(VIEW_VISIBLE_WHEN_CLEAR), m_style->expandBtn, true, false, true);
  m_innerView->RefreshValue();
  m_innerView->SetVisible(1);
  // The viewer is new and missed earlier placements, so it is moved to the row now.
  PlaceViews(GetWorldPosition());
}

CGUIButton* TreeViewNode::GetShownButton() const {
  if (!m_style || m_childNodes.empty()) return nullptr;
  return m_expanded ? m_style->collapseBtn : m_style->expandBtn;
}

void TreeViewNode::PlaceModel(CBaseGeometryObject* model, const Vec3& at) const {
  if (!model) return;
  model->SetPosition3D(at);
}

// ---- frame ----

HRESULT TreeViewNode::Update(float frameTime, CMouseCursor* cursor) {
  // Without a cursor the whole branch below is skipped too, children included.
  if (!cursor) return 0;
  m_buttonHandled = false;
  if (m_level > 0) {
    // Comes before the mouse test, since it may replace the style and with it the pick triangles.
    RefreshStyle();
    if (m_style && m_style->hitModel && m_holder) {
      const Vec3 world = GetWorldPosition();
      // The pick triangles are moved to the row before the test, which would otherwise use an old
      // place.
      PlaceModel(m_style->hitModel, world);
      float y = 0.0f;
      const bool on = m_style->hitModel->PickOrthoPointY(m_holder->GetCursorPos3D(), y) != 0;
      if (!on) {
        m_active = false;
        if (m_holder->m_activeNode == this) m_holder->m_activeNode = nullptr;
      } else {
        zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
        if (mouse && mouse->IsButton(0, zelcore::BUTTON_STATE_PRESSED)) {
          // The first press on a row selects it; a press on a row already selected opens or shuts
          // it.
          if (m_selected) {
            if (m_expanded)
              Collapse();
            else
              Expand();
          } else {
            m_holder->SetSelectedNode(this);
          }
        }
        m_holder->SetActivNode(this);
      }
    }
  }
  if (m_innerView) m_innerView->Update(frameTime, cursor);
  if (m_dataView) {
    // Placed anew on each update, because an ancestor may have moved without refreshing this row.
    m_dataView->SetPosition3D(GetWorldPosition());
    m_dataView->Update(frameTime, cursor);
  }
  // Tested after the clicks, so children of a row opened just now are updated in the same pass.
  if (m_expanded) {
    // A row's click may change the list (a button expanding a row): walk a copy.
    const std::vector<TreeViewNode*> children = m_childNodes;
    for (TreeViewNode* child : children) child->Update(frameTime, cursor);
  }
  return 0;
}

HRESULT TreeViewNode::Render() {
  if (m_level == 0 || !m_holder) return 0;
  RefreshStyle();
  const Vec3 w = GetWorldPosition();
  const CGUITreeView::STreeLines& lines = m_holder->m_lines;
  if (m_level > 1) {
    // A row with a sibling below gets the branching corner, the last one of its list the closing
    // corner.
    CGUIBackground* corner = m_nextSibling ? lines.branchCorner : lines.lastCorner;
    if (corner) {
      corner->SetPosition3D(Vec3(w.x + m_holder->GetIndent(m_level - 1), w.y - 15.0f, w.z));
      corner->Render();
    }
  }
  if (lines.verticalLine)
    for (const TreeViewNode* up = m_parentNode; up && up->m_level > 1; up = up->m_parentNode) {
      // An ancestor that is last in its list has nothing further down to join. For a row of level
      // 3, a level 2 ancestor with a next sibling draws a line at the indent of level 1.
      if (!up->m_nextSibling) continue;
      lines.verticalLine->SetPosition3D(Vec3(w.x + m_holder->GetIndent(up->m_level - 1), w.y - 15.0f, w.z));
      lines.verticalLine->Render();
    }
  // The connecting lines, the row models and the viewers are set at different y values: 15 below,
  // 10 below and at the row's own.
  const Vec3 row(w.x, w.y - 10.0f, w.z);
  // The active row, the one under the pointer, uses selModel in place of defModel; for the
  // selected row actModel is drawn over either.
  if (CStaticObject3D* model = !m_style ? nullptr : m_active ? m_style->selModel : m_style->defModel) {
    PlaceModel(model, row);
    model->Render();
  }
  if (m_style && m_selected && m_style->actModel) {
    PlaceModel(m_style->actModel, row);
    m_style->actModel->Render();
  }
  PlaceViews(w);
  if (m_innerView) m_innerView->Render();
  if (m_dataView) m_dataView->Render();
  return 0;
}

}  // namespace zelgame
