// Helpers of the scene tests: the smallest concrete objects, a captured main log, and
// comparisons of vectors and matrices with a stated tolerance.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Mat4.h"
#include "core/Vec2.h"
#include "core/Vec3.h"
#include "scene/BaseGeometryObject.h"
#include "scene/BaseObject.h"
#include "support/TestSupport.h"

namespace scene_test {

typedef zelmath::Vec3<float> Vec3;
typedef zelmath::Mat4<float> Mat4;

// An object base with the three pure slots filled and nothing else.
class CPlainObject : public zelgame::CBaseObject {
 public:
  HRESULT Render() override { return 0; }
  HRESULT Update(float, zelgame::CMouseCursor*) override { return 0; }
  HRESULT Release(int) override { return 0; }
};

// A geometry object with Render and Update filled.
class CPlainGeometry : public zelgame::CBaseGeometryObject {
 public:
  explicit CPlainGeometry(int object2D = 0) : CBaseGeometryObject(object2D) {}
  HRESULT Render() override { return 0; }
  HRESULT Update(float, zelgame::CMouseCursor*) override { return 0; }
};

// The main log in a scratch folder for the object's lifetime.
class CCapturedLog {
 public:
  explicit CCapturedLog(const std::string& name);
  ~CCapturedLog();
  // How often `text` occurs in the log so far.
  int Count(const std::string& text) const;

 private:
  std::unique_ptr<moru_test::CScratchDir> m_dir;
};

::testing::AssertionResult Near(const zelmath::Vec2<float>& actual, const zelmath::Vec2<float>& expected,
                                 float tolerance = 1e-5f);
::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f);
::testing::AssertionResult Near(const Mat4& actual, const Mat4& expected, float tolerance = 1e-5f);
Mat4 ZeroMatrix();

}  // namespace scene_test
