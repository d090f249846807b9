// The skinned animation store: files read once whatever names or path forms refer to them,
// bindings and their conflicts, use counts and the deletion of a file's data, the file layout,
// and damaged files (short, cut keys, counts past the file, an end index below the first),
// which are refused without reading past the file or allocating beyond it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "SceneTestSupport.h"
#include "core/FileSystemWinPC.h"
#include "core/PathRules.h"
#include "scene/SkinnedAnimationManager.h"

using zelgame::AnimationList;
using zelgame::CGlobalSkinnedAnimationManagerGetInstance;
using zelgame::CSkinnedAnimationManager;

namespace {

// A skinned animation file: the header, then per key its value and (end - first) blocks of 64
// bytes, block b of key k filled with the byte 16 * k + b. `keys` is the count written; `made`
// the keys actually written (all when -1).
std::string SkinnedFile(int32_t first, int32_t end, int32_t c, int32_t d, int32_t keys, int made = -1) {
  std::string bytes;
  auto put = [&](int32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(char(uint32_t(v) >> (8 * i) & 0xFF));
  };
  put(first), put(end), put(c), put(d), put(keys);
  const int written = made < 0 ? keys : made;
  for (int k = 0; k < written; ++k) {
    put(100 + k);
    for (int b = 0; b < end - first; ++b) bytes.append(64, char(16 * k + b));
  }
  return bytes;
}

class SkinnedAnimationManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = std::make_unique<moru_test::CScratchDir>("skinned_" + moru_test::CurrentTestName());
    m_log = std::make_unique<scene_test::CCapturedLog>("skinned_" + moru_test::CurrentTestName());
    zelfile::GlobalFileSystemDestroy();
    zelfile::CGlobalFileSystemGetInstance()->SetRootDataPath(moru_test::Wide(m_dir->Path()).c_str());
  }
  void TearDown() override {
    zelgame::GlobalSkinnedAnimationManagerDestroy();
    zelfile::GlobalFileSystemDestroy();
    if (HasFailure()) system(("tail -c 3000 " + std::string(MORU_BINARY_DIR) + "/scratch/scene_log_skinned_*/log.html").c_str());
    m_log.reset();
  }
  std::wstring Write(const std::string& name, const std::string& bytes) {
    EXPECT_TRUE(moru_test::WriteFile(*m_dir / name, bytes));
    return moru_test::Wide(*m_dir / name);
  }
  int Count(const std::string& text) const { return m_log->Count(text); }
  // The store logs the paths it looked up in their normal form (lower case).
  static std::string Normal(const std::wstring& path) {
    std::wstring normal = path;
    zel::NormalizePath(normal);
    return moru_test::Narrow(normal);
  }

  std::unique_ptr<moru_test::CScratchDir> m_dir;
  std::unique_ptr<scene_test::CCapturedLog> m_log;
};

TEST_F(SkinnedAnimationManagerTest, FilesNamesAndUses) {
  CSkinnedAnimationManager* store = CGlobalSkinnedAnimationManagerGetInstance();
  const std::wstring skin = Write("skin.anim", SkinnedFile(2, 4, 7, 9, 3));
  const std::wstring other = Write("other.anim", SkinnedFile(0, 1, 0, 0, 1));

  // One file under two names and two spellings is read once.
  std::wstring shouted = skin;
  std::transform(shouted.begin(), shouted.end(), shouted.begin(), ::towupper);
  std::replace(shouted.begin(), shouted.end(), L'/', L'\\');
  EXPECT_TRUE(store->LoadAnimation(skin.c_str(), L"walk"));
  EXPECT_TRUE(store->LoadAnimation(skin.c_str(), L"run"));
  EXPECT_TRUE(store->LoadAnimation(shouted.c_str(), L"jump"));
  EXPECT_TRUE(store->LoadAnimation(shouted.c_str(), L"walk")) << "the same binding again";
  EXPECT_EQ(store->CountNodes(), 1u);
  int count = -1;
  for (const wchar_t* name : {L"walk", L"run", L"jump"}) {
    EXPECT_EQ(store->GetNameSlot(name, &count), 0);
    EXPECT_EQ(count, 0);
  }
  EXPECT_EQ(store->GetNameSlot(L"Walk"), -1) << "names compare exactly";
  EXPECT_EQ(store->GetNode(0)->CountRef, 1);

  // A known name bound to another file: refused, the binding kept; the line names the file as
  // given when that file is known, its full path when it is not.
  const std::wstring third = Write("third.anim", SkinnedFile(0, 1, 0, 0, 1));
  EXPECT_FALSE(store->LoadAnimation(third.c_str(), L"walk"));
  EXPECT_EQ(Count("LoadAnimation. invalid name animation. Name animation walk exist full file name " + Normal(third)),
            1);
  EXPECT_TRUE(store->LoadAnimation(other.c_str(), L"x"));
  EXPECT_FALSE(store->LoadAnimation(other.c_str(), L"walk"));
  EXPECT_EQ(Count("LoadAnimation. invalid name animation. Name animation walk exist file " + moru_test::Narrow(other)), 1);
  EXPECT_EQ(store->GetNameSlot(L"walk"), 0);
  EXPECT_EQ(store->CountNodes(), 2u);

  // The data, as the file holds it.
  const AnimationList* list = store->GetAnimation(L"walk");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->FirstIndex, 2);
  EXPECT_EQ(list->EndIndex, 4);
  EXPECT_EQ(list->ValueC, 7);
  EXPECT_EQ(list->ValueD, 9);
  ASSERT_EQ(list->Keys.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(list->Keys[size_t(k)]->Value, 100 + k);
    EXPECT_EQ(list->Keys[size_t(k)]->BlockCount, 2);
    ASSERT_EQ(list->Keys[size_t(k)]->Blocks.size(), 128u);
    EXPECT_EQ(list->Keys[size_t(k)]->Blocks[0], uint8_t(16 * k));
    EXPECT_EQ(list->Keys[size_t(k)]->Blocks[127], uint8_t(16 * k + 1));
  }
  EXPECT_EQ(store->GetNode(0)->CountRef, 2);

  // Given back with free: the data stays while the file's own count holds it; a second give
  // back goes below zero, is logged, and deletes the data.
  EXPECT_TRUE(store->DeleteAnimation(L"walk", true));
  ASSERT_NE(store->GetNode(0), nullptr);
  EXPECT_EQ(store->GetNode(0)->CountRef, 1);
  EXPECT_TRUE(store->DeleteAnimation(L"walk", true));
  EXPECT_EQ(Count("DeleteAnimation.  animation countref &lt; 0 .Name animation: walk.") +
                Count("DeleteAnimation.  animation countref < 0 .Name animation: walk."),
            1);
  EXPECT_EQ(store->GetNode(0), nullptr);
  EXPECT_EQ(store->GetNameSlot(L"walk"), -1);
  // The other names of the deleted file.
  EXPECT_EQ(store->GetAnimation(L"run"), nullptr);
  EXPECT_EQ(Count("GetAnimation.  node == NULL .Name animation: run.Path to file: <"), 1);
  EXPECT_FALSE(store->DeleteAnimation(L"run", false));
  EXPECT_EQ(Count("DeleteAnimation.  node == NULL .Name animation: run."), 1);
  // A name never bound.
  EXPECT_EQ(store->GetAnimation(L"none"), nullptr);
  EXPECT_EQ(Count("GetAnimation.  invalid name animation: none."), 1);
  EXPECT_TRUE(store->DeleteAnimation(L"none", true));
  // Loaded again after its deletion: a new slot.
  EXPECT_TRUE(store->LoadAnimation(skin.c_str(), L"walk"));
  EXPECT_EQ(store->GetNameSlot(L"walk"), 2);
}

TEST_F(SkinnedAnimationManagerTest, ArgumentsUnusedNamesAndRelease) {
  CSkinnedAnimationManager* store = CGlobalSkinnedAnimationManagerGetInstance();
  EXPECT_FALSE(store->LoadAnimation(L"", L"a"));
  EXPECT_EQ(Count("LoadAnimation. file name is empty."), 1);
  const std::wstring skin = Write("skin.anim", SkinnedFile(0, 0, 0, 0, 0));
  EXPECT_FALSE(store->LoadAnimation(skin.c_str(), nullptr));
  EXPECT_EQ(Count("LoadAnimation. name animation not valid."), 1);
  const std::wstring missing = moru_test::Wide(*m_dir / "missing.anim");
  EXPECT_FALSE(store->LoadAnimation(missing.c_str(), L"a"));
  EXPECT_EQ(Count("LoadAnimation. No find animation file " + Normal(missing)), 1);

  // Key count 0 (and below): a list without keys.
  const std::wstring negative = Write("negative.anim", SkinnedFile(0, 3, 0, 0, -5));
  EXPECT_TRUE(store->LoadAnimation(skin.c_str(), L""));
  EXPECT_TRUE(store->LoadAnimation(negative.c_str(), L"b"));
  ASSERT_NE(store->GetAnimation(L""), nullptr);
  EXPECT_TRUE(store->GetAnimation(L"")->Keys.empty());
  EXPECT_TRUE(store->GetAnimation(L"b")->Keys.empty());

  // Unbinding the unused names leaves the files; the release reports what is still used.
  EXPECT_TRUE(store->DeleteAnimation(L"b", false));
  EXPECT_TRUE(store->DeleteAnimationWithCountRefZero());
  EXPECT_EQ(store->GetNameSlot(L"b"), -1);
  EXPECT_EQ(store->GetNameSlot(L""), 0);
  ASSERT_NE(store->GetNode(1), nullptr);
  EXPECT_EQ(store->GetNode(1)->CountRef, 0);
  store->Release();
  EXPECT_EQ(Count("Release.  animation countref &gt; 0 .Name animation: .") +
                Count("Release.  animation countref > 0 .Name animation: ."),
            1) << "one line for the name used twice";
  EXPECT_EQ(Count("Release.  vector container count ref"), 1) << "only the file still in use";
  EXPECT_EQ(store->CountNodes(), 0u);
}

TEST_F(SkinnedAnimationManagerTest, DamagedFilesAreRefusedAsShortOnes) {
  struct SCase {
    const char* what;
    std::string bytes;
  };
  std::string header = SkinnedFile(0, 1, 0, 0, 1);
  const std::vector<SCase> cases = {
      {"3 bytes", std::string("\x01\x02\x03", 3)},
      {"a header cut at 19 bytes", SkinnedFile(0, 1, 0, 0, 0).substr(0, 19)},
      {"an end index below the first", SkinnedFile(5, 2, 0, 0, 0)},
      {"one key of two", SkinnedFile(0, 2, 0, 0, 2, 1)},
      {"a key cut short", header.substr(0, header.size() - 1)},
      {"a key count past the file", SkinnedFile(0, 1, 0, 0, 0x7FFFFFFF, 1)},
      {"a block count past the file", SkinnedFile(0, 0x7FFFFFFF, 0, 0, 1, 0)},
      {"a block count past 32 bits", SkinnedFile(-0x7FFFFFFF, 0x7FFFFFFF, 0, 0, 1, 0)},
      {"a block count past 32 bits, no keys", SkinnedFile(-0x70000000, 0x17000000, 0, 0, -1)},
  };
  CSkinnedAnimationManager* store = CGlobalSkinnedAnimationManagerGetInstance();
  int n = 0;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::wstring file = Write("bad" + std::to_string(n++) + ".anim", c.bytes);
    EXPECT_FALSE(store->LoadAnimation(file.c_str(), L"bad"));
    EXPECT_EQ(Count("TestFile. Invalid size file " + Normal(file)), 1);
    EXPECT_EQ(Count("LoadAnimation. Can't load animation from file " + Normal(file)), 1);
    EXPECT_EQ(store->GetNameSlot(L"bad"), -1);
  }
  EXPECT_EQ(store->CountNodes(), 0u);
  // The whole file of the same layout loads.
  EXPECT_TRUE(store->LoadAnimation(Write("good.anim", header).c_str(), L"good"));
}

}  // namespace
