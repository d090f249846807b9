/*
 * Backs the scene tests with a log they can search and with comparisons that explain their
 * failures. A captured log writes to its own scratch folder and is read back from disk at each
 * count, while the comparisons return assertion results that carry the actual and expected values.
 */
#include "SceneTestSupport.h"

#include <cmath>
#include <sstream>

#include "core/DebugLog.h"

namespace scene_test {

CCapturedLog::CCapturedLog(const std::string& name)
    : m_dir(std::make_unique<moru_test::CScratchDir>("scene_log_" + name)) {
  zelcore::InitDebugSystem("", moru_test::Wide(m_dir->Path()).c_str(), L"log.html");
}

// Logging stops here, before the member m_dir is destroyed and its folder object goes away.
CCapturedLog::~CCapturedLog() { zelcore::StopAllDebugLogs(); }

int CCapturedLog::Count(const std::string& text) const {
  const std::string log = moru_test::ReadFile(*m_dir / "log.html");
  int count = 0;
  // The search resumes after the whole match, so matches do not overlap: "aa" occurs twice in
  // "aaaa".
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) ++count;
  return count;
}

::testing::AssertionResult Near(const zelmath::Vec2<float>& a, const zelmath::Vec2<float>& e, float tolerance) {
  if (std::fabs(a.x - e.x) <= tolerance && std::fabs(a.y - e.y) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") is not (" << e.x << ", " << e.y << ")";
}

::testing::AssertionResult Near(const Vec3& a, const Vec3& e, float tolerance) {
  if (std::fabs(a.x - e.x) <= tolerance && std::fabs(a.y - e.y) <= tolerance && std::fabs(a.z - e.z) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << e.x << ", "
                                       << e.y << ", " << e.z << ")";
}

::testing::AssertionResult Near(const Mat4& a, const Mat4& e, float tolerance) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      // A difference equal to the tolerance still passes. The first element beyond it ends the
      // search, and the message adds the whole actual matrix.
      if (std::fabs(a.m[i][j] - e.m[i][j]) > tolerance) {
        std::ostringstream rows;
        for (int r = 0; r < 4; ++r)
          rows << " [" << a.m[r][0] << " " << a.m[r][1] << " " << a.m[r][2] << " " << a.m[r][3] << "]";
        return ::testing::AssertionFailure() << "element (" << i << ", " << j << ") is " << a.m[i][j]
                                             << ", expected " << e.m[i][j] << "; matrix" << rows.str();
      }
    }
  }
  return ::testing::AssertionSuccess();
}

Mat4 ZeroMatrix() {
  Mat4 m;
  m.SetZero();
  return m;
}

}  // namespace scene_test
