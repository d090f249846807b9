// The load-timing tracker on a fake clock: the time curve without a record, the shares of a
// previous load, steps too close together, an empty and a damaged record, where the file is
// read from and written to, and its bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "InterfaceFixture.h"
#include "interface/ProgressTracker.h"

namespace {

using interface_test::FloatBytes;

class ProgressTrackerTest : public interface_test::CInterfaceTest {
 protected:
  ProgressTracker Tracker() { return ProgressTracker(m_host.saveRoot, m_host.appRoot); }
  std::string SavedFile() const { return *m_save / "progressInfo"; }
};

TEST_F(ProgressTrackerTest, WithoutARecordTheShareFollowsTheTime) {
  ProgressTracker tracker = Tracker();
  tracker.Load();
  EXPECT_FALSE(tracker.HasPrevious());
  m_clock.Advance(5.0);
  EXPECT_FLOAT_EQ(tracker.GetProgress(), 50.0f);
  m_clock.Advance(10.0);
  EXPECT_FLOAT_EQ(tracker.GetProgress(), 75.0f);
  tracker.Save();
  EXPECT_EQ(moru_test::ReadFile(SavedFile()), FloatBytes({5.0f, 15.0f})) << "little-endian floats, one a step";
}

TEST_F(ProgressTrackerTest, ARecordGivesTheShareOfThePreviousLoadAtEachStep) {
  // A load of 10 s whose second step came at 2.5 s, kept in the application root only.
  ASSERT_TRUE(moru_test::WriteFile(*m_app / "progressInfo", FloatBytes({1.0f, 2.5f, 6.0f, 10.0f})));
  ProgressTracker tracker = Tracker();
  tracker.Load();
  ASSERT_TRUE(tracker.HasPrevious());
  EXPECT_FLOAT_EQ(tracker.GetPreviousTotal(), 10.0f);
  m_clock.Advance(0.5);
  EXPECT_FLOAT_EQ(tracker.GetProgress(), 10.0f);
  m_clock.Advance(0.5);
  EXPECT_FLOAT_EQ(tracker.GetProgress(), 25.0f);
  // Two steps within 0.01 s: the second gives no value, yet counts and is recorded.
  m_clock.Advance(0.005);
  EXPECT_FLOAT_EQ(tracker.GetProgress(), -100.0f);
  EXPECT_EQ(tracker.GetPointIndex(), 3);
  m_clock.Advance(0.5);
  EXPECT_FLOAT_EQ(tracker.GetProgress(), 100.0f) << "the fourth step is the fourth of the record";
  m_clock.Advance(1.0);
  EXPECT_FLOAT_EQ(tracker.GetProgress(), 99.0f) << "past the record";
  tracker.Save();
  EXPECT_EQ(moru_test::ReadFile(SavedFile()), FloatBytes({0.5f, 1.0f, 1.005f, 1.505f, 2.505f}))
      << "written to the save root, every step";
  EXPECT_EQ(moru_test::ReadFile(*m_app / "progressInfo"), FloatBytes({1.0f, 2.5f, 6.0f, 10.0f}));
}

TEST_F(ProgressTrackerTest, TheSaveRootIsReadFirstAndAPartialValueIsIgnored) {
  ASSERT_TRUE(moru_test::WriteFile(*m_app / "progressInfo", FloatBytes({4.0f})));
  ASSERT_TRUE(moru_test::WriteFile(SavedFile(), FloatBytes({2.0f, 8.0f}) + std::string("\x01\x02", 2)));
  ProgressTracker tracker = Tracker();
  tracker.Load();
  EXPECT_EQ(tracker.GetPreviousTimes(), (std::vector<float>{2.0f, 8.0f}));
  m_clock.Advance(1.0);
  EXPECT_FLOAT_EQ(tracker.GetProgress(), 25.0f);
}

TEST_F(ProgressTrackerTest, AnEmptyRecordShowsNinetyNineAtEveryStep) {
  ASSERT_TRUE(moru_test::WriteFile(SavedFile(), ""));
  ProgressTracker tracker = Tracker();
  tracker.Load();
  EXPECT_TRUE(tracker.HasPrevious());
  for (int i = 0; i < 3; ++i) {
    m_clock.Advance(1.0);
    EXPECT_FLOAT_EQ(tracker.GetProgress(), 99.0f);
  }
  EXPECT_EQ(LogCount("more load progress points detected!"), 1) << "only where the record ends";
}

TEST_F(ProgressTrackerTest, DamagedRecordsAreNotUsed) {
  const float nan = std::nanf("");
  struct SCase {
    const char* name;
    std::vector<float> times;
    float expected;
  } cases[] = {
      {"not a number", {1.0f, nan, 3.0f}, 50.0f},
      {"negative", {-1.0f, 4.0f}, 50.0f},
      // A whole load at its start: no share can be taken of it.
      {"all at zero", {0.0f, 0.0f}, 99.0f},
      // The last time so small that the first step's share would overflow.
      {"tiny total", {1.0f, 1e-40f}, 99.0f},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(moru_test::WriteFile(SavedFile(), FloatBytes(c.times)));
    ProgressTracker tracker = Tracker();
    m_clock.Set(100.0);
    tracker.Load();
    m_clock.Advance(5.0);
    const float share = tracker.GetProgress();
    EXPECT_TRUE(std::isfinite(share));
    EXPECT_FLOAT_EQ(share, c.expected);
  }
  EXPECT_EQ(LogCount("Damaged load progress file"), 2);
}

TEST_F(ProgressTrackerTest, NothingIsWrittenBeforeTheFirstStepAndAnUnwritableRootIsLogged) {
  ProgressTracker unmeasured = Tracker();
  unmeasured.Load();
  unmeasured.Save();
  EXPECT_FALSE(moru_test::FileExists(SavedFile()));

  ProgressTracker tracker(m_host.saveRoot + L"/missing/folder", m_host.appRoot);
  tracker.Load();
  tracker.GetProgress();
  tracker.Save();
  EXPECT_EQ(LogCount("for save load progress"), 1) << Log();
}

}  // namespace
