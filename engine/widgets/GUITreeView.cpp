/*
 * Loads row styles, connector lines and an offsets spline from XML, and runs a tree of rows under
 * one root. LoadProperty replaces the area's children with that root, which is then the object
 * that scrolling moves. Each frame Update first turns keys into moves of the active row, then lets
 * the base update the children, and finally measures the shown rows again and corrects the scroll
 * fraction. Render walks the same chain of visible rows and draws those that meet the view. The
 * active and selected rows are plain pointers into the tree, so they are cleared whenever the tree
 * is deleted.
 */
#include "widgets/GUITreeView.h"

#include <algorithm>
#include <tuple>

#include "core/BaseInputKeyboard.h"
#include "core/DebugLog.h"
#include "core/InputKeyboardWinPC.h"
#include "core/ScriptFunctions.h"
#include "core/xml/XmlElement.h"
#include "gui/GUIBackground.h"
#include "gui/GUIButton.h"
#include "gui/MouseCursor.h"
#include "render/BaseRenderSystem.h"
#include "scene/PointObject3D.h"
#include "scene/StaticObject3D.h"
#include "scene/TriangleObject3D.h"
#include "widgets/TVNodeStyle.h"
#include "widgets/TreeViewNode.h"

namespace zelgame {

namespace {

const wchar_t kSource[] = L"..\\Game\\Source\\GUIExtention\\GUITreeView";
// RegisterCommands binds these names to the handlers below and FillStyle gives them to the
// buttons, so both sides must use the same constants.
const wchar_t kExpandCommand[] = L"GUITreeViewExpandBtnClick";
const wchar_t kCollapseCommand[] = L"GUITreeViewCollapseBtnClick";

// Windows virtual-key codes, as IsVKey receives them.
enum : uint8_t { VKEY_RETURN = 13, VKEY_LEFT = 37, VKEY_UP = 38, VKEY_RIGHT = 39, VKEY_DOWN = 40 };

// The buttons' commands come from a row's inner view, whose bound data is the row.
void OnExpandClick(const CBaseObject* sender) {
  if (TreeViewNode* node = TreeViewNode::FromInnerView(sender)) node->OnExpandButton();
}

void OnCollapseClick(const CBaseObject* sender) {
  if (TreeViewNode* node = TreeViewNode::FromInnerView(sender)) node->OnCollapseButton();
}

// Tells whether the node exists and is held by this view. The four setters below use it to ignore
// null and rows of another tree.
bool IsAncestorIn(const TreeViewNode* node, const CGUITreeView* view) { return node && node->GetHolder() == view; }

}  // namespace

CGUITreeView::CGUITreeView(CGUIBaseObject* parent) : CGUIScrollableArea(parent) {}

CGUITreeView::~CGUITreeView() {
  // The tree goes first, while the rows can still reach their view.
  for (CGUIBaseObject* child : m_children) delete child;
  m_children.clear();
  // Both lists are emptied after the deletion, so the base destructors find no freed row in them.
  m_childIndex.clear();
  m_rootNode = nullptr;
  DeleteOwned();
}

// Runs from the destructor and at each load. Every pointer is reset after its delete, so a second
// call finds only nulls and an empty style list.
void CGUITreeView::DeleteOwned() {
  delete m_lines.verticalLine;
  delete m_lines.branchCorner;
  delete m_lines.lastCorner;
  delete m_lines.offsetsSpline;
  m_lines = STreeLines();
  for (auto& pair : m_nodeStyles) {
    delete pair.first;
    delete pair.second;
  }
  m_nodeStyles.clear();
  // The root is the only GUI child: the child list deletes it with the tree.
  m_activeNode = nullptr;
  m_selectedNode = nullptr;
  delete m_bottomModel;
  m_bottomModel = nullptr;
  delete m_topModel;
  m_topModel = nullptr;
}

// ---- geometry ----

float CGUITreeView::GetRowHeight() const {
  CPointObject3D* spline = m_lines.offsetsSpline;
  if (!spline || spline->GetCountPoint() < 2) return 0.0f;
  // z grows upwards, so the first point lies above the second: z values of 10 and 7 give a row
  // height of 3.
  return spline->GetPoint(0, false).z - spline->GetPoint(1, false).z;
}

// The level is itself the index of the point, and the result is measured from point 1. With x
// values 0, 2, 5 and 8, level 1 gives 0 and level 3 gives 6. Levels outside the spline give 0.
float CGUITreeView::GetIndent(int level) const {
  CPointObject3D* spline = m_lines.offsetsSpline;
  if (!spline || level < 0 || level >= spline->GetCountPoint() || spline->GetCountPoint() < 2) return 0.0f;
  return spline->GetPoint(uint32_t(level), false).x - spline->GetPoint(1, false).x;
}

// Levels count from 1 while the list counts from 0: with three styles, level 3 takes index 2 and
// level 4 gets null. The place in the list decides, not the Level attribute in the XML. Without
// the spline there is no style even if some were loaded.
const TVNodeStyle* CGUITreeView::GetStyle(int level, bool parent) const {
  if (!m_lines.offsetsSpline || level < 1 || size_t(level) > m_nodeStyles.size()) return nullptr;
  const auto& pair = m_nodeStyles[size_t(level) - 1];
  return parent ? pair.first : pair.second;
}

int CGUITreeView::CanScroll() const { return m_contentRect.height > m_viewRect.height ? 1 : 0; }

// ---- nodes ----

void CGUITreeView::SetActivNode(TreeViewNode* node) {
  if (!IsAncestorIn(node, this)) return;
  // The old flag goes first, so activating the row that is already active still leaves its flag
  // set.
  if (m_activeNode) m_activeNode->m_active = false;
  m_activeNode = node;
  node->m_active = true;
  // Opens the ancestors up to the root so that the row can be seen. The walk starts at the parent,
  // so the row's own expansion does not change.
  for (TreeViewNode* up = node->GetParent(); up; up = up->GetParent()) up->Expand();
}

// Works like SetActivNode on a separate pointer and flag: one row can be active while another is
// selected.
void CGUITreeView::SetSelectedNode(TreeViewNode* node) {
  if (!IsAncestorIn(node, this)) return;
  if (m_selectedNode) m_selectedNode->m_selected = false;
  m_selectedNode = node;
  node->m_selected = true;
  for (TreeViewNode* up = node->GetParent(); up; up = up->GetParent()) up->Expand();
}

void CGUITreeView::InactivateNode(TreeViewNode* node) {
  if (!IsAncestorIn(node, this)) return;
  node->m_active = false;
  // The row's flag is cleared in any case, but the view forgets its active row only if it is this
  // one.
  if (m_activeNode == node) m_activeNode = nullptr;
}

void CGUITreeView::UnselectNode(TreeViewNode* node) {
  if (!IsAncestorIn(node, this)) return;
  node->m_selected = false;
  if (m_selectedNode == node) m_selectedNode = nullptr;
}

// Callers delete the old tree first, because the pointer is overwritten here without a delete. The
// root has no parent and starts expanded; AddChild puts it in the child list, which the deleting
// loops go through. Update and Render begin at the row after it, so the root itself is neither
// measured nor drawn.
void CGUITreeView::MakeRoot() {
  m_rootNode = new TreeViewNode(this, nullptr);
  m_rootNode->SetName(L"TreeViewRoot");
  m_rootNode->m_expanded = true;
  m_rootNode->RefreshSize();
  AddChild(m_rootNode);
  PlaceRoot();
}

void CGUITreeView::PlaceRoot() {
  // The offset is added, and z grows upwards: scrolling down raises the root.
  if (m_rootNode) m_rootNode->SetPosition3D(GetPosition3D() + m_scrollOffset);
}

// The two row pointers are dropped before the rows they point to are deleted, and a new empty root
// follows at once, so the view has a root again on return.
void CGUITreeView::Clear() {
  m_activeNode = nullptr;
  m_selectedNode = nullptr;
  for (CGUIBaseObject* child : m_children) delete child;
  m_children.clear();
  m_childIndex.clear();
  m_rootNode = nullptr;
  MakeRoot();
}

void CGUITreeView::SetScrollX(float fraction) {
  m_scrollX = std::min(1.0f, std::max(0.0f, fraction));
  // Only the part of the content that exceeds the view can be scrolled. Content 30 wide in a view
  // of 20 at fraction 0.5 gives an offset of 5; content narrower than the view gives 0.
  m_scrollOffset.x = std::max(m_contentRect.width - m_viewRect.width, 0.0f) * m_scrollX;
  PlaceRoot();
}

void CGUITreeView::SetScrollZ(float fraction) {
  m_scrollZ = std::min(1.0f, std::max(0.0f, fraction));
  m_scrollOffset.z = std::max(m_contentRect.height - m_viewRect.height, 0.0f) * m_scrollZ;
  PlaceRoot();
}

// ---- loading ----

void CGUITreeView::RegisterCommands() {
  CScriptFunctions* commands = CGlobalScriptSystemGetInstance();
  if (!commands) return;
  // The command table is global, so the check keeps a second tree view from adding the same
  // command again.
  if (!commands->CommandBinded(kExpandCommand)) commands->AddCommand(kExpandCommand, &OnExpandClick);
  if (!commands->CommandBinded(kCollapseCommand)) commands->AddCommand(kCollapseCommand, &OnCollapseClick);
}

void CGUITreeView::LoadModel(const wchar_t* file, const wchar_t* model, CStaticObject3D*& slot) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  // A model the render system does not know is skipped without creating an object, and the slot
  // keeps its value. After a failed load the slot is null.
  if (!render || !file || !*file || !render->IsFileModel(file, model)) return;
  slot = new CStaticObject3D();
  if (slot->LoadModel(file, model, 0x10009u) <= 0) {
    delete slot;
    slot = nullptr;
  }
}

void CGUITreeView::LoadTModel(const wchar_t* file, const wchar_t* model, CTriangleObject3D*& slot) {
  // Unlike LoadModel, this does not ask the render system first; the load result alone decides
  // whether the object stays.
  if (!file || !*file) return;
  slot = new CTriangleObject3D();
  if (slot->LoadModel(file, model, 1u) <= 0) {
    delete slot;
    slot = nullptr;
  }
}

// Model names are built from LoadName and a suffix: "row" loads "row_def", "row_sel" and so on
// from the default model file, and "row_T" from the default trigger file. A state whose model is
// not found simply has none.
void CGUITreeView::FillStyle(TVNodeStyle& style, TiXmlElement* element, uint32_t flags) {
  const wchar_t* name = element->AttributeUpper(L"LoadName");
  if (name && *name) {
    const std::wstring base = name;
    const wchar_t* file = GetDefaultFileModel();
    LoadModel(file, (base + L"_def").c_str(), style.defModel);
    LoadModel(file, (base + L"_sel").c_str(), style.selModel);
    LoadModel(file, (base + L"_act").c_str(), style.actModel);
    LoadModel(file, (base + L"_dis").c_str(), style.disModel);
    LoadModel(file, (base + L"_down").c_str(), style.downModel);
    LoadTModel(GetDefaultTriggerModel(), (base + L"_T").c_str(), style.hitModel);
  }
  if (!style.isParentStyle) return;
  TiXmlElement* expand = FindComponent(element, "Button", "ExpandBtn");
  TiXmlElement* collapse = FindComponent(element, "Button", "CollapseBtn");
  // The buttons come as a pair: if either element is absent, neither is made.
  if (!expand || !collapse) return;
  for (auto [source, slot, command] :
       {std::make_tuple(expand, &style.expandBtn, kExpandCommand), std::make_tuple(collapse, &style.collapseBtn, kCollapseCommand)}) {
    CGUIBaseObject* made = MakeGUIElement(source, 0, flags);
    CGUIButton* button = dynamic_cast<CGUIButton*>(made);
    if (!button) {
      // The factory returns a base pointer, so an object that is not a button has to be deleted
      // here or nothing would hold it.
      delete made;
      continue;
    }
    // The button is kept in the style's slot, not under the view that created it.
    button->SetParentObject(nullptr);
    button->SetCommand(16, command);
    *slot = button;
  }
}

CGUIBackground* CGUITreeView::MakeLine(TiXmlElement* lines, const char* name, uint32_t flags) {
  TiXmlElement* element = FindComponent(lines, "Background", name);
  if (!element) return nullptr;
  CGUIBaseObject* made = MakeGUIElement(element, 0, flags);
  CGUIBackground* line = dynamic_cast<CGUIBackground*>(made);
  // An element of another type is discarded and null is returned, which LoadProperty turns into
  // E_FAIL.
  if (!line) delete made;
  return line;
}

// A failed base load does not stop this one: the code goes on and its failure code is returned at
// the end. Errors below also only set the result, so that a view given an element ends up with a
// root in each case.
HRESULT CGUITreeView::LoadProperty(TiXmlElement* element, int root, uint32_t flags) {
  HRESULT result = CGUIScrollableArea::LoadProperty(element, root, flags);
  if (!element) return result;
  DeleteOwned();
  // These two models are loaded only while the flag is false, whereas Render draws the edge models
  // only while it is true.
  if (!m_alphaModelMissing) {
    for (auto [name, slot] : {std::make_pair("TopModel", &m_topModel), std::make_pair("BottomModel", &m_bottomModel)}) {
      TiXmlElement* model = FindComponent(element, "Model", name);
      const wchar_t* modelName = model ? model->AttributeUpper(L"ModelName") : nullptr;
      const wchar_t* file = model ? model->AttributeUpper(L"FileName") : nullptr;
      if (!modelName || !file) continue;
      *slot = new CStaticObject3D();
      // A failed load is logged and leaves the slot null, but does not change the result.
      if ((*slot)->LoadModel(file, modelName, 0x10009u) <= 0) {
        ZEL_LOG_ERROR("", kSource, slot == &m_topModel ? L"TopModel initialization." : L"BottomModel initialization.");
        delete *slot;
        *slot = nullptr;
      }
    }
  }
  RegisterCommands();
  TiXmlElement* spline = FindComponent(element, "Spline", "OffsetsSpline");
  const wchar_t* splineModel = spline ? spline->AttributeUpper(L"ModelName") : nullptr;
  const wchar_t* splineFile = spline ? spline->AttributeUpper(L"FileName") : nullptr;
  if (!splineModel || !splineFile) {
    ZEL_LOG_ERROR("", kSource, L"Spline load.");
    result = E_FAIL;
  } else {
    m_lines.offsetsSpline = new CPointObject3D();
    if (!m_lines.offsetsSpline->LoadModel(splineFile, splineModel, 1u)) {
      ZEL_LOG_ERROR("", kSource, L"GUIScrolleble initialization, Spline load.");
      delete m_lines.offsetsSpline;
      m_lines.offsetsSpline = nullptr;
      result = E_FAIL;
    }
  }
  if (TiXmlElement* lines = element->FirstChildElementUpper("Lines")) {
    m_lines.verticalLine = MakeLine(lines, "Vertical", flags);
    m_lines.branchCorner = MakeLine(lines, "DCorner", flags);
    m_lines.lastCorner = MakeLine(lines, "Corner", flags);
    // The Lines element may be left out, but once present it must yield all three lines.
    if (!m_lines.verticalLine || !m_lines.branchCorner || !m_lines.lastCorner) result = E_FAIL;
  }
  if (TiXmlElement* styles = element->FirstChildElementUpper("NodeStyles")) {
    for (TiXmlElement* style = styles->FirstChildElementUpper("Style"); style;
         style = style->NextSiblingElementUpper("Style")) {
      int level = -1;
      if (const zelxml::TiXmlAttribute* a = style->FindAttributeUpper("Level")) level = a->IntValue();
      // Each Style element adds a pair, even when one of its halves is missing in the XML, so the
      // list keeps step with the order of the elements.
      TVNodeStyle* parentStyle = new TVNodeStyle(level, true);
      TVNodeStyle* leafStyle = new TVNodeStyle(level, false);
      if (TiXmlElement* child = style->FirstChildElementUpper("ChildStyle")) FillStyle(*leafStyle, child, flags);
      if (TiXmlElement* parent = style->FirstChildElementUpper("ParentStyle")) FillStyle(*parentStyle, parent, flags);
      m_nodeStyles.emplace_back(parentStyle, leafStyle);
    }
  }
  // The area's own children give way to the tree.
  for (CGUIBaseObject* child : m_children) delete child;
  m_children.clear();
  m_childIndex.clear();
  m_rootNode = nullptr;
  // The view takes its place before MakeRoot, since PlaceRoot computes the root's position from
  // it.
  if (m_lines.offsetsSpline && m_lines.offsetsSpline->GetCountPoint() > 0)
    SetPosition3D(m_lines.offsetsSpline->GetPoint(0, true) + m_lines.offsetsSpline->GetPosition3D());
  MakeRoot();
  // The stored alpha values are set again now that the new root is in the child list.
  SetMaxAlpha(CGUIBaseObject::m_maxAlpha);
  SetAlpha(CGUIBaseObject::m_alpha);
  return result;
}

// ---- frame ----

HRESULT CGUITreeView::Update(float frameTime, CMouseCursor* cursor) {
  if (!cursor || !m_rootNode) return 0;
  zelcore::CBaseInputKeyboard* keyboard = zelcore::CGlobalKeyboardGetInstance();
  auto pressed = [keyboard](uint8_t key) { return keyboard && keyboard->IsVKey(key, zelcore::KEY_STATE_PRESSED); };
  // Keys act only when a row is already active. The chain handles one key per frame, with Up
  // tested first.
  if (m_activeNode) {
    TreeViewNode* active = m_activeNode;
    if (pressed(VKEY_UP)) {
      if (TreeViewNode* up = active->PrevVisibleNode()) SetActivNode(up);
    } else if (pressed(VKEY_DOWN)) {
      if (TreeViewNode* down = active->NextVisibleNode()) SetActivNode(down);
    } else if (pressed(VKEY_LEFT)) {
      // Left closes an open row that has children; otherwise it moves to the parent. On a row
      // without a parent it does nothing.
      if (active->GetParent()) {
        if (active->GetExpanded() && active->IsParent())
          active->Collapse();
        else
          SetActivNode(active->GetParent());
      }
    } else if (pressed(VKEY_RIGHT)) {
      // Right needs two presses to enter a closed row: the first opens it, the second moves to its
      // first child.
      if (active->IsParent()) {
        if (!active->GetExpanded())
          active->Expand();
        else
          SetActivNode(active->GetChildNodes().front());
      }
    } else if (pressed(VKEY_RETURN)) {
      if (m_selectedNode) UnselectNode(m_selectedNode);
      SetSelectedNode(active);
    }
  }
  // Stored before the base updates the children, so that they can read this frame's position
  // through GetCursorPos3D.
  m_cursorPos3D = cursor->GetPosition3D(2);
  CGUIScrollableArea::Update(frameTime, cursor);
  // Measured after the children's update, so rows opened or closed in this frame already count.
  float height = 0.0f;
  for (TreeViewNode* node = m_rootNode->NextVisibleNode(); node; node = node->NextVisibleNode())
    height += node->m_rowRect.height;
  const float old = m_contentRect.height;
  // Rescales the fraction to the new height, and avoids dividing by zero when no row is shown.
  m_scrollZ = height > 0.0f ? m_scrollZ * old / height : 0.0f;
  m_contentRect.height = height;
  m_contentRect.top = m_contentRect.bottom + height;
  const float surplus = height - m_viewRect.height;
  // The fraction that keeps the present offset under the new surplus. View 20, height growing from
  // 40 to 60, offset 10: the fraction was 0.5, is rescaled to 0.33, and the wanted value is 10 /
  // 40 = 0.25, which SetScrollZ turns back into 10. If the surplus has become smaller than the
  // offset, the fraction goes to 0.
  const float wanted = (surplus <= 0.0f || surplus < m_scrollOffset.z) ? 0.0f : m_scrollOffset.z / surplus;
  if (wanted != m_scrollZ) SetScrollZ(wanted);
  return 0;
}

// The order of drawing matters: the bottom model comes before the rows and the top model after
// them.
HRESULT CGUITreeView::Render() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (m_alphaModelMissing && render) {
    render->SetGlobalZEnable(1, true);
    for (CStaticObject3D* model : m_alpha)
      if (model) model->RenderTruncateTexture();
  }
  if (m_bottomModel) m_bottomModel->Render();
  if (m_rootNode) {
    for (TreeViewNode* node = m_rootNode->NextVisibleNode(); node; node = node->NextVisibleNode()) {
      const float z = node->GetWorldPosition().z;
      const float half = node->m_rowRect.height / 2.0f;
      // A row's position is its middle, and a partly visible row is still drawn. With a view from
      // 0 to 100 and rows 10 high, a middle at 103 is drawn (98 is below the top), one at 106 is
      // not, nor is one at -5, which only touches the bottom.
      if (m_viewRect.top >= z - half && z + half > m_viewRect.bottom) node->Render();
    }
  }
  // Must keep the same condition as the push above, or the depth-test stack would lose its
  // balance.
  if (m_alphaModelMissing && render) render->PopGlobalZEnable();
  if (m_topModel) m_topModel->Render();
  return 0;
}

}  // namespace zelgame
