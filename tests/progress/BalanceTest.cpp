// The balance data: the defaults, files that end early or run long, the log line of a missing
// file, a file found in a zip pack, and the starter pack's file.
#include <gtest/gtest.h>

#include <cstring>

#include "table/LevelFixture.h"
#include "core/FileSystemWinPC.h"
#include "progress/BalanceManager.h"

using play_test::CLevelTest;
using play_test::FieldBytes;

namespace {

class BalanceTest : public CLevelTest {
 protected:
  BalanceTest() {
    // The manager is a singleton and may still hold values loaded by another test, so each test
    // starts by dropping it.
    CBalanceManager::DestroyInstance();
    moru_test::MakeDirs(m_dir / "Data/Info");
  }
  ~BalanceTest() override { CBalanceManager::DestroyInstance(); }

  // 28 slots: value n holds n * 100 (floats n + 0.25), price of item id holds id + 1000.
  static std::vector<int32_t> Slots() {
    // 16 values (2 to 17), 11 prices and value 18 make 28 slots of 4 bytes, 112 bytes in all.
    // Value n lies at index n - 2, and value 18 comes last, after the prices.
    std::vector<int32_t> slots;
    for (int n = 2; n <= 17; ++n) slots.push_back(IsFloat(n) ? FloatBits(n + 0.25f) : n * 100);
    for (int id : {1, 2, 3, 101, 102, 103, 104, 105, 201, 202, 203}) slots.push_back(id + 1000);
    slots.push_back(1800);
    return slots;
  }
  // Values 2, 11, 12, 13 and 16 are integers, the others up to 17 are floats. This has to match
  // the types of the manager's fields.
  static bool IsFloat(int n) { return (n >= 3 && n <= 10) || n == 14 || n == 15 || n == 17; }
  static int32_t FloatBits(float value) {
    int32_t bits = 0;
    // Copies the bit pattern; a cast would turn 3.25 into 3.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
  }
  void WriteInfo(const std::string& bytes) { ASSERT_TRUE(moru_test::WriteFile(m_dir / "Data/Info/Info.dat", bytes)); }
};

// The built-in defaults price no life; the starter pack's balance does.
void ExpectDefaults(const CBalanceManager& b, int32_t livesPrice = -1) {
  EXPECT_EQ(b.value11, 70);
  EXPECT_EQ(b.value13, 300);
  EXPECT_FLOAT_EQ(b.value14, 2.5f);
  EXPECT_EQ(b.value16, 6);
  EXPECT_EQ(b.value18, 0);
  EXPECT_EQ(b.value12, 15);
  const int32_t expected[][2] = {{1, -1},  {2, livesPrice}, {3, -1},   {101, 6},  {102, 3},  {103, 9},
                                 {104, 12}, {105, 5}, {201, -1}, {202, -1}, {203, -1}};
  // GetItemPrice gives -1 both for an item without a price and for an unknown id, so the size is
  // checked to show that all 11 entries exist.
  ASSERT_EQ(b.prices.size(), 11u);
  for (const auto& price : expected) EXPECT_EQ(b.GetItemPrice(price[0]), price[1]) << price[0];
}

}  // namespace

TEST_F(BalanceTest, MissingFileKeepsTheDefaultsAndNamesTheFullPath) {
  CBalanceManager* balance = CBalanceManager::GetInstance();
  ASSERT_NE(balance, nullptr);
  ExpectDefaults(*balance);
  EXPECT_EQ(balance->GetItemPrice(4), -1);
  EXPECT_FALSE(balance->Load());
  ExpectDefaults(*balance);
  const std::string log = Log();
  const size_t line = log.find("Reading /");
  ASSERT_NE(line, std::string::npos) << log;
  // The search starts at the "Reading /" found above, and the path is expected in lower case
  // although the folder is made as Data/Info.
  EXPECT_NE(log.find("data/info/info.dat", line), std::string::npos) << log;
  EXPECT_NE(log.find("BalanceManager"), std::string::npos);
}

TEST_F(BalanceTest, FilesEndingEarlyKeepTheLaterDefaults) {
  const std::vector<int32_t> slots = Slots();
  {
    SCOPED_TRACE("40 bytes: values 2 to 11");
    // Ten slots are values 2 to 11. Load answers false, yet the values it has read stay set and
    // value 12 keeps its default of 15.
    WriteInfo(FieldBytes(std::vector<int32_t>(slots.begin(), slots.begin() + 10)));
    CBalanceManager* balance = CBalanceManager::GetInstance();
    EXPECT_FALSE(balance->Load());
    EXPECT_EQ(balance->value2, 200);
    EXPECT_FLOAT_EQ(balance->value3, 3.25f);
    EXPECT_FLOAT_EQ(balance->value10, 10.25f);
    EXPECT_EQ(balance->value11, 1100);
    EXPECT_EQ(balance->value12, 15);
    EXPECT_EQ(balance->GetItemPrice(101), 6);
    EXPECT_EQ(Log().find("Reading"), std::string::npos) << "a short file is not logged";
    // Without this, the 1100 read here would still be in value11 and the next block would prove
    // nothing.
    CBalanceManager::DestroyInstance();
  }
  {
    SCOPED_TRACE("41 bytes: value 12 is cut");
    // Eleven slots are 44 bytes; cutting at 41 leaves one byte of value 12, which must not change
    // the field.
    WriteInfo(FieldBytes(std::vector<int32_t>(slots.begin(), slots.begin() + 11)).substr(0, 41));
    CBalanceManager* balance = CBalanceManager::GetInstance();
    EXPECT_FALSE(balance->Load());
    EXPECT_EQ(balance->value11, 1100);
    EXPECT_EQ(balance->value12, 15);
    CBalanceManager::DestroyInstance();
  }
  {
    SCOPED_TRACE("108 bytes: every price, no value 18");
    // Leaving out the last slot gives 27 * 4 = 108 bytes, so only value 18 keeps its default, 0.
    WriteInfo(FieldBytes(std::vector<int32_t>(slots.begin(), slots.end() - 1)));
    CBalanceManager* balance = CBalanceManager::GetInstance();
    EXPECT_FALSE(balance->Load());
    EXPECT_EQ(balance->GetItemPrice(203), 1203);
    EXPECT_EQ(balance->value18, 0);
  }
}

TEST_F(BalanceTest, AWholeFileSetsEveryValueAndExtraBytesAreIgnored) {
  // The extra bytes follow the 112 that are read, and Load still answers true.
  WriteInfo(FieldBytes(Slots()) + "trailing bytes");
  CBalanceManager* balance = CBalanceManager::GetInstance();
  ASSERT_TRUE(balance->Load());
  EXPECT_EQ(balance->value11, 1100);
  EXPECT_EQ(balance->value13, 1300);
  EXPECT_FLOAT_EQ(balance->value14, 14.25f);
  EXPECT_FLOAT_EQ(balance->value15, 15.25f);
  EXPECT_EQ(balance->value16, 1600);
  EXPECT_FLOAT_EQ(balance->value17, 17.25f);
  EXPECT_EQ(balance->value18, 1800);
  EXPECT_EQ(balance->GetItemPrice(1), 1001);
  EXPECT_EQ(balance->GetItemPrice(105), 1105);
  EXPECT_EQ(balance->GetItemPrice(4), -1);
  EXPECT_EQ(balance->prices.size(), 11u);
  // A fresh instance starts from the defaults again.
  CBalanceManager::DestroyInstance();
  ExpectDefaults(*CBalanceManager::GetInstance());
}

TEST_F(BalanceTest, TheFileIsFoundInAZipPack) {
  moru_test::MakeDirs(m_dir / "src/Data/Info");
  ASSERT_TRUE(moru_test::WriteFile(m_dir / "src/Data/Info/Info.dat", FieldBytes(Slots())));
  // Packed from inside src, so that the names in the pack begin with Data. The folder Data/Info
  // directly below the scratch folder stays empty, so the values have to come from the pack.
  ASSERT_EQ(moru_test::RunTool("cd '" + (m_dir / "src") + "' && zip -q -r '" + (m_dir / "pack.zip") + "' Data"), 0);
  zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance();
  fs->SetRootAppPath(moru_test::Wide(m_dir.Path()).c_str());
  fs->SetRootDataPath(L"");
  fs->InsertResourcesPack(L"pack.zip");
  ASSERT_TRUE(CBalanceManager::GetInstance()->Load());
  EXPECT_EQ(CBalanceManager::GetInstance()->value11, 1100);
}

TEST(BalanceStarterTest, TheStarterPackHoldsTheDefaults) {
  ASSERT_TRUE(moru_test::UseStarterPack());
  // This test has no fixture, so it drops the manager itself, before and after.
  CBalanceManager::DestroyInstance();
  CBalanceManager* balance = CBalanceManager::GetInstance();
  ASSERT_TRUE(balance->Load());
  // The starter file differs from the built-in values in the price of item 2, which is 5 instead
  // of -1.
  ExpectDefaults(*balance, 5);
  EXPECT_FLOAT_EQ(balance->value3, 0.05f);
  EXPECT_FLOAT_EQ(balance->value17, 3.0f);
  CBalanceManager::DestroyInstance();
}
