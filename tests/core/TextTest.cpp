/*
 * Covers conversion between wide text and UTF-8, formatting into fixed buffers, and the random
 * number source. The conversions and formatters return the number of units written without the
 * terminator and cut text that does not fit. The random tests share one global generator, so each
 * seeds it before use.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Random.h"
#include "platform/os/Utf8.h"
#include "core/WideFormat.h"
#include "support/TestSupport.h"

TEST(Utf8Test, EncoderAndDecoderCases) {
  char out[16];
  // One, two and three bytes for the three characters make 6.
  EXPECT_EQ(zel::WideToUtf8(L"A\x00E9\x20AC", out, sizeof(out)), 6);
  EXPECT_STREQ(out, "A\xC3\xA9\xE2\x82\xAC");
  // A unit whose bytes would reach the size is dropped with everything after it.
  EXPECT_EQ(zel::WideToUtf8(L"ab\x20AC", out, 5), 2);
  EXPECT_STREQ(out, "ab");
  EXPECT_EQ(zel::WideToUtf8(nullptr, out, 4), 0);
  EXPECT_STREQ(out, "");

  wchar_t w[8];
  EXPECT_EQ(zel::Utf8ToWide("\xE2\x82\xAC", w, 8), 1);
  EXPECT_EQ(w[0], 0x20AC);
  // Only the x counts; the incomplete sequence adds no unit.
  EXPECT_EQ(zel::Utf8ToWide("x\xC3", w, 8), 1);  // lead byte cut by the end: stops
  EXPECT_EQ(zel::Utf8ToWide("abcdef", w, 4), 3);
  EXPECT_EQ(std::wstring(w), L"abc");
  EXPECT_EQ(zel::Utf8ToWide("abc", w, 0), 0);
  // Four-byte sequence: one unit from the first three bytes, one from the fourth.
  EXPECT_EQ(zel::Utf8ToWide("\xF0\x9F\x98\x80", w, 8), 2);
  EXPECT_EQ(w[1], 0x00);  // 0x80 & 0x7F
}

TEST(WideFormatTest, WideAndNarrowArguments) {
  wchar_t out[64];
  // In wide formats %s takes wide text, while %hs and %S take narrow text, with UTF-8 bytes
  // decoded.
  zel::FormatW(out, 64, L"%s|%ls|%hs|%S|%c", L"w\x0416", L"x", "n\xC3\xA9", "m", L'\x05D0');
  EXPECT_EQ(std::wstring(out), L"w\x0416|x|n\x00E9|m|\x05D0");
  // %n is printed as text and takes no argument, so a format cannot write to memory.
  zel::FormatW(out, 64, L"%5d|%-4i|%03u|%x|%.2f|%lld|%%|%n", -3, 7, 5u, 255u, 1.5, 1LL << 40);
  EXPECT_EQ(std::wstring(out), L"   -3|7   |005|ff|1.50|1099511627776|%|%n");
  // Precision cuts before width pads: "bc" becomes "b", then two spaces precede it.
  zel::FormatW(out, 64, L"%-3s|%3.1s|", L"a", L"bc");
  EXPECT_EQ(std::wstring(out), L"a  |  b|");
  // Cut to the buffer, always terminated.
  EXPECT_EQ(zel::FormatW(out, 4, L"%ls", L"abcdef"), 3);
  EXPECT_EQ(std::wstring(out), L"abc");
  char narrow[4];
  EXPECT_EQ(zel::FormatA(narrow, sizeof(narrow), "%s", "abcdef"), 3);
  EXPECT_STREQ(narrow, "abc");
}

TEST(RandomTest, ClassicGeneratorInRange) {
  zel::SRand(1);
  EXPECT_EQ(zel::Rand(), 41);
  EXPECT_EQ(zel::Rand(), 18467);
  EXPECT_EQ(zel::Rand(), 6334);
  zel::SRand(12345);
  for (int i = 0; i < 10000; ++i) {
    const int v = zel::Rand();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, ZEL_RAND_MAX);
  }
}

TEST(RandomTest, ScriptedSourceLeavesTheGeneratorWhereItWas) {
  zel::SRand(1);
  EXPECT_EQ(zel::Rand(), 41);
  {
    // Replaces the source until the end of this block.
    moru_test::CScriptedRandom scripted({32767, 0});
    EXPECT_EQ(zel::Rand(), 32767);
    EXPECT_EQ(zel::Rand(), 0);
    EXPECT_EQ(zel::Rand(), 0) << "the last value repeats";
    EXPECT_EQ(scripted.Taken(), 3);
  }
  // 18467 is the second value after seed 1, so the three scripted draws did not advance the real
  // generator.
  EXPECT_EQ(zel::Rand(), 18467);
}
