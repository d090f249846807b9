// The application's global cursors and light on the recording render system: the empty cursor
// stays where it is put, the cursor description loads into both cursors, the light is set up.
#include <gtest/gtest.h>

#include "app/AppSettings.h"
#include "app/EmptyCursor.h"
#include "core/InputMouseWinPC.h"
#include "gui/CursorFixture.h"
#include "scene/FabrikObject.h"
#include "scene/GameLight.h"
#include "support/TestSupport.h"

namespace {

// Adds to the base fixture a description of one cursor with two looks, each with its own texture:
// the game's and the system's.
class EmptyCursorTest : public moru_test::CCursorTest {
 protected:
  void SetUp() override {
    CCursorTest::SetUp();
    // A failed assertion or a skip in the base SetUp only leaves that function, so it has to be
    // asked for here before the data folder is used.
    if (HasFatalFailure() || IsSkipped()) return;
    moru_test::WriteFile(*m_data / "Data/Cursors/Cursors.xml",
                         "<Cursors><GameCursor Name=\"cur_def\"><Cursor><Texture Name=\"" + Strip("arrow.tga", 1) +
                             "\"/></Cursor><SysCursor><Texture Name=\"" + Strip("sys.tga", 1) +
                             "\"/></SysCursor></GameCursor></Cursors>");
  }
  void TearDown() override {
    DeleteGlobalObjects();  // before the render system goes
    DeleteObjectTypes();
    CCursorTest::TearDown();
  }
};

TEST_F(EmptyCursorTest, StaysWherePutAndLeavesTheSystemMouseAlone) {
  CEmptyCursor cursor;
  ASSERT_EQ(cursor.Load(L"Data\\Cursors\\Cursors.xml"), 0) << Log();
  ASSERT_TRUE(cursor.SetCursor(0, 1));
  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  ASSERT_NE(mouse, nullptr);
  const zelmath::Vec3<float> mouseBefore = mouse->GetMousePosition();
  cursor.SetPosition2D(100.4f, 50.6f, 1);
  // Positions are rounded to whole pixels: 100.4 becomes 100 and 50.6 becomes 51.
  EXPECT_FLOAT_EQ(cursor.GetPosition2D(1).x, 100.0f);
  EXPECT_FLOAT_EQ(cursor.GetPosition2D(1).y, 51.0f);
  // Row 3 of the matrix holds the translation, and column 0 is its x.
  EXPECT_FLOAT_EQ(cursor.GetWorldMatrix()(3, 0), 100.0f) << "the transform follows the position";
  EXPECT_EQ(mouse->GetMousePosition().x, mouseBefore.x) << "the system mouse stays";
  EXPECT_EQ(mouse->GetMousePosition().y, mouseBefore.y);

  // The system mouse is really moved here, so that an update which followed it would show as 300
  // instead of 100.
  mouse->SetPosition(zelmath::Vec2<float>(300.0f, 200.0f));
  cursor.UpdatePosition();
  EXPECT_FLOAT_EQ(cursor.GetPosition2D(1).x, 100.0f) << "moving the mouse does not move it";
  EXPECT_EQ(cursor.IsWindow(), 1);

  ASSERT_EQ(m_render->BeginRender(), 1);
  // Draws are counted from this point, so earlier calls in the log do not matter. An invisible
  // cursor still answers 0 but adds none; afterwards each of the two looks adds one.
  const int before = CountCalls("DrawPrimitive");
  EXPECT_EQ(cursor.Render(), 0);
  EXPECT_EQ(CountCalls("DrawPrimitive"), before) << "invisible: not drawn";
  cursor.SetVisible(1);
  for (int systemLook : {0, 1}) {
    cursor.SetWindowsCursor(systemLook);
    EXPECT_EQ(cursor.Render(), 0);
  }
  EXPECT_EQ(CountCalls("DrawPrimitive"), before + 2) << "both sets drawn";
  EXPECT_EQ(m_render->EndRender(), 1);
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
}

TEST_F(EmptyCursorTest, GlobalCursorsLoadCentredAndAMissingFileFails) {
  ResetAppSettings();
  // The light object comes from CreateGlobalObjects, so the same call fails before it and succeeds
  // after it.
  EXPECT_FALSE(InitGlobalLight()) << "no light object";
  CreateGlobalObjects();
  ASSERT_NE(gObjectTypes, nullptr);
  EXPECT_EQ(gObjectTypes->CreateObject(L"ROPlavaet"), nullptr) << "the registry starts empty";
  EXPECT_EQ(gCurrentCursor, gMouseCursor);

  ASSERT_TRUE(InitGlobalLight());
  EXPECT_TRUE(gLight->Light.IsEnable());
  EXPECT_FLOAT_EQ(gLight->Light.GetDirection().y, -1.0f);
  EXPECT_FLOAT_EQ(gLight->Light.GetDiffuse().r, 0.0f);

  ASSERT_TRUE(LoadCursors(L"Data\\Cursors\\Cursors.xml")) << Log();
  // The cast gives both list elements one type, which the braced list needs. Both cursors must
  // come out visible and with the system look.
  for (zelgame::CMouseCursor* cursor : {gMouseCursor, static_cast<zelgame::CMouseCursor*>(gEmptyCursor)}) {
    EXPECT_EQ(cursor->GetVisible(), 1);
    EXPECT_TRUE(cursor->IsWindowsCursor());
  }
  // The centre is half the render mode's size in each direction.
  EXPECT_FLOAT_EQ(gEmptyCursor->GetPosition2D(1).x, float(m_render->GetModeWidth()) * 0.5f);
  EXPECT_FLOAT_EQ(gEmptyCursor->GetPosition2D(1).y, float(m_render->GetModeHeight()) * 0.5f);
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();

  EXPECT_FALSE(LoadCursors(L"Data\\Cursors\\Missing.xml"));
  // The count covers the whole log, so 1 means that the good load wrote no such message and the
  // failed one wrote it once, although there are two cursors to load.
  EXPECT_EQ(LogCount("Load info for mouse cursor."), 1) << Log();
}

}  // namespace
