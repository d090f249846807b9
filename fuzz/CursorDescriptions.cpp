// Feeds arbitrary text as a description to the loaders of the mouse cursor with its hint
// styles, the mouse trigger and the static model object, on the recording device, then drives
// what loaded through a frame: choosing cursors, advancing, hints, drawing and mouse handling.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/BaseFileSystem.h"
#include "core/FileSystemWinPC.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "gui/MouseCursor.h"
#include "platform/d3d9/D3D9Testing.h"
#include "render/RenderSystemWinPC.h"
#include "scene/StaticObject3D.h"
#include "scene/TriggerMouse3D.h"
#include "scene/ZELFactory.h"

namespace {

// The static initialiser runs the set-up once, on the first input; later inputs get the same
// render system back, so its state carries over between runs.
zelcore::CRenderSystemWinPC* Render() {
  static zelcore::CRenderSystemWinPC* render = [] {
    setenv("ALSOFT_DRIVERS", "null", 1);
    zeld3d9::SelectBackEnd(zeld3d9::EBackEnd::Recording);
    zelfile::CGlobalFileSystemGetInstance()->SetRootAppPath(L"" MORU_SOURCE_DIR L"/fuzz/seeds/CursorDescriptions");
    zelcore::CRenderSystemWinPC* r = zelcore::CGlobalRenderSystemGetInstance2();
    static int window = 0;
    // The address of a static serves as a non-null window handle and stays valid after the lambda
    // returns.
    HWND hwnd = reinterpret_cast<HWND>(&window);
    zelcore::SDevInitParams params;
    params.Width = 640;
    params.Height = 480;
    params.Format = 1095;
    params.BackBufferCount = 1;
    if (!r || FAILED(r->Init(&hwnd, params))) std::abort();
    r->LoadRenderSettingsFromXml(L"" MORU_SOURCE_DIR L"/data/Data/XML/BaseSettings_WinPC.xml", true);
    return r;
  }();
  return render;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zelcore::CRenderSystemWinPC* render = Render();
  // The copy adds the terminating zero that Parse needs, as the input has none; a zero byte inside
  // the input ends the document there.
  const std::string text(reinterpret_cast<const char*>(data), size);
  zelxml::TiXmlDocument doc;
  doc.Parse(text.c_str());
  zelxml::TiXmlElement* root = doc.RootElement();
  // Leaving before BeginRender means no frame is left open.
  if (!root) return 0;
  render->BeginRender();
  {
    zelgame::CMouseCursor cursor;
    cursor.Load(root);
    cursor.SetVisible(1);
    // Runs from one below the first index to one past the last: with two cursors i is -1, 0, 1, 2,
    // and i & 1 gives 1, 0, 1, 0.
    for (int i = -1; i <= cursor.GetCountCursors(); ++i) {
      cursor.SetCursor(i, i & 1);
      cursor.Update(0.15f);
      cursor.SetHint(0, L"Hint");
      cursor.SetHint(zelmath::Vec3<float>(1, 0, 1), 1, L"Point", 2, 8);
      cursor.Update(0.1f);
      cursor.Render();
      cursor.RenderHint();
      cursor.SetWindowsCursor(1);
      cursor.Render();
      cursor.SetWindowsCursor(0);
    }
    cursor.ClearHint();
  }
  {
    zelgame::CTriggerMouse3D trigger;
    trigger.Load(root, L"model.zelt", L"pad", 0x9);
    zelmath::Vec3<float> p(320, 240, 0);
    // The point is the centre of the 640 by 480 back buffer.
    trigger.HandleMouse(p);
    float y = 0;
    trigger.PickOrthoPointY(zelmath::Vec3<float>(0, 0, 0), y, true);
    trigger.RenderEx(1, 1);
    zelgame::CTriggerMouse3D* copy = zelgame::ZELFactory::GetInst()->Clone(&trigger);
    // The clone is deleted here while its source is still alive, so anything the two share is
    // released in that order.
    delete copy;
  }
  {
    zelgame::CStaticObject3D object;
    object.Load(root, 0x1);
    object.Update(0.1f, nullptr);
    object.Render();
  }
  // The blocks above have already destroyed their objects, so their destructors run inside the
  // open frame.
  render->EndRender();
  return 0;
}
