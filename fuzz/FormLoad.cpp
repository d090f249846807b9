// Feeds arbitrary bytes to the GUI form as its form file (plain or packed XML, whatever the bytes
// are) on the recording device, as a root form and as a child form, with and without defaults,
// then loads its resources, walks, updates, draws, reinitialises and releases what it built; the
// same bytes as a message box ("MessageBox", opened, laid out and polled with each placement), a
// combo box ("ComboBox", filled, opened, scrolled and chosen from) and a form hint ("FormHint",
// laid out around a few rectangles) and a rich text box ("RichTextBox", typed into and scrolled). A
// model file with state pictures and a pick volume lies in the data folder under fixed names
// ("form.zelm", "form.zelt"), so descriptions can name real models; the render settings are the
// starter pack's. Faults it traps on:
// sanitizer reports, a walk of the controls that does not end, a control in the walk that the
// child index does not find by its name, and a control whose parent is not the form.

#include <array>
#include <cstdint>
#include <string>

#include "ModelFileWriter.h"
#include "gui/GUIComboBox.h"
#include "gui/GUIForm.h"
#include "gui/GUIFormHint.h"
#include "gui/GUIMessageBox.h"
#include "widgets/GUIRichTextBox.h"
#include "render/Texture.h"
#include "support/FuzzInput.h"
#include "support/RecordingData.h"

namespace {

std::string g_folder;

void WriteModels() {
  using namespace zelmodelfile;
  std::string error;
  SModelFile meshes;
  for (const char* name : {"back_def", "ok_def", "ok_sel", "ok_down", "box_def", "tick_def", "edit_def"}) {
    SModel quad;
    quad.name = name;
    for (const auto& c : {std::array<float, 2>{0, 0}, {20, 0}, {0, -10}, {20, 0}, {20, -10}, {0, -10}}) {
      SModelVertex v;
      v.x = c[0], v.z = c[1];
      v.ny = 1;
      quad.vertices.push_back(v);
    }
    SModelSubMesh sub;
    sub.triangleCount = 2;
    quad.subMeshes = {sub};
    quad.transform = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
    meshes.models.push_back(quad);
  }
  CModelFileWriter::Save(meshes, g_folder + "/form.zelm", error);
  SModelFile picks;
  picks.kind = MODEL_KIND_TRIANGLES;
  for (const char* name : {"ok_T", "box_T", "edit_T"}) {
    SModel pick;
    pick.name = name;
    pick.points = {{0, 0, 0}, {20, 0, 0}, {20, 0, -10}, {0, 0, -10}};
    pick.triangles = {{0, 1, 2}, {0, 2, 3}};
    picks.models.push_back(pick);
  }
  CModelFileWriter::Save(picks, g_folder + "/form.zelt", error);
}

void Check(zelgame::CGUIForm& form) {
  int walked = 0;
  for (zelgame::CGUIBaseObject* c = form.IterateChild(nullptr); c; c = form.IterateChild(c)) {
    if (++walked > form.GetChildCount()) __builtin_trap();
    if (form.GetChild(c->GetName()) != c || c->GetParentObject() != &form) __builtin_trap();
  }
  if (walked != form.GetChildCount()) __builtin_trap();
}

void Exercise(zelgame::CGUIForm& form) {
  Check(form);
  form.Load(0x10001u);
  form.SetAlpha(0.5f);
  form.SetVisible(1);
  form.Render();
  form.ReInit();
  form.ReLoadTexts();
  volatile float sink = form.GetRectRender(0, 1).width + form.GetRectTrigger(2, 0).height;
  (void)sink;
  form.GetListModelName();
  form.UnLoad(0x10001u);
}

void ExerciseDialogs(const wchar_t* path) {
  zelgame::CGUIMessageBox box;
  box.Load(path, 0x10001u);
  box.Load(0x10001u);
  box.SetTitle(0, L"Title", 0, L"", 0);
  box.SetText(0, L"A text long enough to wrap over two lines", 1, L"", 80);
  box.SetCheckProperty(1, L"Again");
  box.SetButtonProperty(L"Ok", L"Cancel", L"Retry");
  for (uint32_t h : {0u, 1u, 2u})
    for (uint32_t v : {0u, 4u, 8u}) {
      box.VisibleBox(h, v);
      box.UpdateBox(0.1f, nullptr);
      box.SetCheck(1);
      box.Render();
    }
  box.ReLoadTexts();
  box.ReInit();
  box.SetAlpha(0.5f);
  volatile float sink = box.GetRectRender(0, 1).width;
  box.CloseBox();
  box.UnLoad(0x10001u);

  zelgame::CGUIComboBox combo;
  combo.Load(path, 0x10001u);
  zelcore::CTexture texture;
  for (int i = 0; i < 9; ++i) combo.AddRow(i, i % 2 ? &texture : nullptr);
  combo.ExpandList(true);
  combo.Update(0.1f, nullptr);
  combo.SelectElementAt(1);
  combo.SetSelectedElement(3);
  combo.SelectElementAt(-1);
  combo.SetPosition(zelmath::Vec3<float>(1, 0, 2));
  combo.Render();
  combo.Clear();
  combo.Update(0.1f, nullptr);

  zelgame::CGUIFormHint hint;
  hint.Load(path, 0x10001u);
  for (float w : {0.0f, 50.0f, 500.0f}) {
    hint.SetRect(zelmath::Rect2<float>(0, 0, w, w / 2));
    hint.Visible(true);
    hint.Render();
  }
  sink = sink + hint.GetWidth();
  (void)sink;
}

// The same bytes as a rich text box ("RichTextBox" with its style, properties and blocks), laid
// out, scrolled, typed into and drawn.
void ExerciseRichText(const wchar_t* path) {
  zelgame::CGUIRichTextBox box;
  box.Load(path, 0x10001u);
  box.Load(0x10001u);
  box.ReInit();
  box.SetFocus(1);
  for (int percent : {50, 100, 0}) {
    box.Scroll(percent);
    box.Render();
  }
  box.SetCursorPos(3);
  box.InsertSymbol(L'a');
  box.DeleteChar(1);
  box.DeleteChar(0);
  box.UpdateCursor(0.8f);
  box.SetRect(zelmath::Rect2<float>(0, 0, 5, -5));
  box.SetAlpha(0.5f);
  box.Render();
  volatile int sink = box.GetScrollPercent() + box.GetTextLenght();
  (void)sink;
  box.UnLoad(0x10001u);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  moru_fuzz::OpenLogs("form", false);
  g_folder = moru_fuzz::StartRecordingWithData("form");
  // The starter pack's render settings hold the sets the controls bind by name (the edit box's
  // caret set among them), so every base tag can load.
  if (zelcore::CRenderSystemWinPC* render = zelcore::CGlobalRenderSystemGetInstance2())
    render->LoadRenderSettingsFromXml(L"" MORU_SOURCE_DIR L"/data/Data/XML/BaseSettings_WinPC.xml", true);
  WriteModels();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const moru_fuzz::CInputFile input("form", ".xml");
  if (!input.Write(data, size)) return 0;
  zelgame::CGUIForm root;
  root.Load(input.WidePath(), 0x10009u);
  Exercise(root);
  // A second load of the same form builds everything anew.
  root.Load(input.WidePath(), L"form.zelm", L"form.zelt", L"menu", 0x10001u);
  Exercise(root);
  zelgame::CGUIForm* child = new zelgame::CGUIForm(&root);
  child->Load(input.WidePath(), 0x1u);
  Check(*child);
  child->SetName(L"fuzz_child_form");
  root.AddChild(child);
  root.Render();
  root.Release(0);
  ExerciseDialogs(input.WidePath());
  ExerciseRichText(input.WidePath());
  return 0;
}
