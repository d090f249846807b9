/*
 * Checks the process memory counters against a block of known size, then checks that the queries
 * answer zero when the process status library or one of its functions is reported missing. Each
 * init that succeeds is paired with a close, because the manager's state outlives a single test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/UseMemoryWinPC.h"
#include "platform/os/MemoryOs.h"

TEST(UseMemoryTest, CurrentIsReadAndPeakNeverBelowIt) {
  ASSERT_TRUE(zel::InitManagerUseMemory());
  const uint32_t before = zel::GetUseMemory();
  EXPECT_GT(before, 0u);
  EXPECT_GE(zel::GetMaxUseMemory(), before);
  {
    std::vector<char> block(64u << 20);
    std::memset(block.data(), 1, block.size());  // touched, so it is in the working set
    const uint32_t grown = zel::GetUseMemory();
    // Only half of the 64 MiB is demanded, as other pages may leave the working set meanwhile.
    EXPECT_GT(grown, before + (32u << 20));
    EXPECT_GE(zel::GetMaxUseMemory(), grown);
  }
  zel::SUseMemoryInfo info;
  // A start value other than zero shows that the call overwrites the field.
  info.reserved = 7;
  ASSERT_TRUE(zel::GetInfoUseMemory(info));
  EXPECT_GT(info.useMemory, 0u);
  EXPECT_GE(info.maxUseMemory, info.useMemory);
  EXPECT_GT(info.maxUseMemory, 64u << 20);  // the block was part of the peak
  EXPECT_EQ(info.reserved, 0u);
  EXPECT_EQ(zel::GetFreeMemory(), 0u);
  EXPECT_TRUE(zel::CloseManagerUseMemory());
  EXPECT_EQ(zel::GetUseMemory(), 0u);
  EXPECT_FALSE(zel::GetInfoUseMemory(info));
}

TEST(UseMemoryTest, MissingLibraryOrFunctionAnswersZero) {
  zelos::SetProcessStatusAvailable(false, true);
  EXPECT_FALSE(zel::InitManagerUseMemory());
  EXPECT_EQ(zel::GetUseMemory(), 0u);
  zelos::SetProcessStatusAvailable(true, false);
  EXPECT_FALSE(zel::InitManagerUseMemory());
  EXPECT_EQ(zel::GetMaxUseMemory(), 0u);
  zelos::SetProcessStatusAvailable(true, true);
  EXPECT_TRUE(zel::InitManagerUseMemory());
  EXPECT_TRUE(zel::CloseManagerUseMemory());
}
