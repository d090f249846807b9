/*
 * Pins the text rules for paths: normalizing, joining, telling full paths from relative ones, and
 * splitting off the name or folder. Most rules live in one table whose rows go through Apply,
 * which turns every result into a wide string so that one comparison serves all operations.
 * Separate tests cover case folding under different locales and the helpers with buffer limits or
 * null input. The functions tested work on text alone, so no row needs a file on disk.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "core/PathRules.h"

namespace {

enum EPathOp { NORMALIZE, APPEND, IS_FULL, FILE_NAME, FILE_PATH };

// One table row. The argument is read for APPEND only and stays null elsewhere.
struct SPathCase {
  EPathOp op;
  const wchar_t* input;
  const wchar_t* argument;  // the part for APPEND
  const wchar_t* expected;  // L"1"/L"0" for IS_FULL
};

// Runs one row and returns its result as text. For NORMALIZE it also checks that the three
// overloads agree, so each such row covers them all.
std::wstring Apply(const SPathCase& c) {
  std::wstring out;
  switch (c.op) {
    case NORMALIZE: {
      std::wstring path = c.input;
      zel::NormalizePath(path);
      // The buffer and the appending forms agree with the string form.
      wchar_t buffer[64];
      // Inputs of NORMALIZE rows must stay below 64 characters; a longer one would be cut here and
      // no longer match the string form.
      zel::CopyWideString(buffer, 64, c.input);
      zel::NormalizePath(buffer);
      std::wstring appended = L"x";
      zel::NormalizePath(c.input, appended);
      EXPECT_EQ(std::wstring(buffer), path);
      EXPECT_EQ(appended, L"x" + path);
      return path;
    }
    case APPEND:
      out = c.input;
      zel::AppendPath(out, c.argument);
      return out;
    case IS_FULL:
      return zel::IsFullPath(c.input) ? L"1" : L"0";
    case FILE_NAME:
      // The bracket is put in first to show that the extracted part is appended to the output
      // instead of replacing it.
      out = L"[";
      zel::ExtractFileName(c.input, out);
      return out;
    case FILE_PATH:
      out = L"[";
      zel::ExtractFilePath(c.input, out);
      return out;
  }
  return out;
}

class PathRulesTest : public ::testing::TestWithParam<SPathCase> {};

TEST_P(PathRulesTest, Case) {
  const SPathCase& c = GetParam();
  EXPECT_EQ(Apply(c), std::wstring(c.expected)) << "input: " << testing::PrintToString(std::wstring(c.input));
}

const SPathCase kCases[] = {
    {NORMALIZE, L"C:\\Games\\\\Data\\", nullptr, L"c:/games/data/"},
    {NORMALIZE, L"  Textures\\Stone.PNG \t", nullptr, L"textures/stone.png"},
    {NORMALIZE, L"c:\\\\x", nullptr, L"c://x"},
    {NORMALIZE, L"c://data", nullptr, L"c://data"},
    {NORMALIZE, L"data//x", nullptr, L"data/x"},
    {NORMALIZE, L"DATA\\XML\\FPS.XML", nullptr, L"data/xml/fps.xml"},
    {NORMALIZE, L"//Work\\\\Tree/", nullptr, L"/work/tree/"},
    {NORMALIZE, L"   ", nullptr, L""},
    {NORMALIZE, L"", nullptr, L""},
    {APPEND, L"data/", L"\\textures", L"data/textures"},
    {APPEND, L"data", L"textures", L"data/textures"},
    {APPEND, L"data\\", L"a", L"data/a"},
    {APPEND, L"data", L"\\a", L"data/a"},
    {APPEND, L"", L"a\\b", L"a\\b"},
    {APPEND, L"data", L"", L"data"},
    {APPEND, L"data/", L"//a", L"data//a"},
    {IS_FULL, L"c:/x", nullptr, L"1"},
    {IS_FULL, L"../c:x", nullptr, L"0"},
    {IS_FULL, L"a.b:c", nullptr, L"0"},
    {IS_FULL, L"d:x", nullptr, L"1"},
    {IS_FULL, L"", nullptr, L"0"},
    {IS_FULL, L"/home/game/data", nullptr, L"1"},
    {IS_FULL, L"data/x", nullptr, L"0"},
    {IS_FULL, L"\\data", nullptr, L"0"},
    {FILE_NAME, L"c:/games/data/stone.png", nullptr, L"[stone.png"},
    {FILE_NAME, L"c:stone.png", nullptr, L"[stone.png"},
    {FILE_NAME, L"data\\xml\\", nullptr, L"["},
    {FILE_NAME, L"stone", nullptr, L"[stone"},
    {FILE_PATH, L"c:/games/data/stone.png", nullptr, L"[c:/games/data/"},
    {FILE_PATH, L"packs\\main.zip", nullptr, L"[packs\\"},
    {FILE_PATH, L"main.zip", nullptr, L"["},
    {FILE_PATH, L"/data/main.zip", nullptr, L"[/data/"},
};

INSTANTIATE_TEST_SUITE_P(Table, PathRulesTest, ::testing::ValuesIn(kCases));

// Capitals beyond ASCII fold to their small letters, and in the same way whatever the process
// locale, so a name is found in a pack or on disk whatever case a request uses.
TEST(PathRulesCaseTest, CapitalsFoldTheSameWayInEveryLocale) {
  // The expected letter may lie in another block: U+0178 folds to U+00FF. The multiplication sign
  // U+00D7 sits among the Latin-1 capitals and must not be shifted with them.
  const struct {
    const wchar_t* input;
    const wchar_t* expected;
  } cases[] = {
      {L"\u00C9COLE\\\u00C9t\u00E9", L"\u00E9cole/\u00E9t\u00E9"},                      // ÉCOLE\Été
      {L"\u00C0\u00C6\u00D0\u00D6\u00D8\u00DE", L"\u00E0\u00E6\u00F0\u00F6\u00F8\u00FE"},  // Latin-1
      {L"\u00D7\u00DF\u00FF", L"\u00D7\u00DF\u00FF"},  // the sign, sharp s and y stay
      {L"\u0100\u0139\u0152\u0160\u0178\u017D", L"\u0101\u013A\u0153\u0161\u00FF\u017E"},  // Latin Ext-A
      {L"\u0187\u01C4\u01F1\u0218", L"\u0188\u01C6\u01F3\u0219"},                        // Latin Ext-B
      {L"\u0391\u03A3\u03A9\u0386\u038F", L"\u03B1\u03C3\u03C9\u03AC\u03CE"},              // Greek
      {L"\u0401\u0410\u042F\u0416\u0462", L"\u0451\u0430\u044F\u0436\u0463"},              // Cyrillic
      {L"I/\u0130", L"i/i"},  // no Turkish dotless i from any locale
  };
  for (const char* locale : {"C", "C.UTF-8"}) {
    // Copied into a string because a later setlocale call may overwrite the text the returned
    // pointer refers to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, locale);
    for (const auto& c : cases) {
      std::wstring path = c.input;
      zel::NormalizePath(path);
      EXPECT_EQ(path, c.expected) << locale;
    }
    // The locale belongs to the whole process, so it is put back before other tests run.
    std::setlocale(LC_ALL, previous.c_str());
  }
}

TEST(PathRulesHelpersTest, SeparatorsAndCopy) {
  std::wstring path = L"data";
  zel::AddTrailingSeparator(path);
  EXPECT_EQ(path, L"data/");
  zel::AddTrailingSeparator(path);
  // A trailing backslash already counts as a separator, so the next call adds nothing and does not
  // turn it into a slash.
  path.back() = L'\\';
  zel::AddTrailingSeparator(path);
  EXPECT_EQ(path, L"data\\");
  std::wstring empty;
  zel::AddTrailingSeparator(empty);
  EXPECT_EQ(empty, L"");
  std::wstring leading = L"\\//a/b";
  // Removes the whole run of leading separators of both kinds, unlike AppendPath, which drops one.
  zel::RemoveLeadingSeparators(leading);
  EXPECT_EQ(leading, L"a/b");
  EXPECT_FALSE(zel::IsFullPath(static_cast<const wchar_t*>(nullptr)));

  wchar_t buffer[4] = {L'z', L'z', L'z', L'z'};
  // Size 1 has no room for a character, so nothing is written, not even a terminator.
  EXPECT_EQ(zel::CopyWideString(buffer, 1, L"abc"), 0);
  EXPECT_EQ(buffer[0], L'z');  // untouched
  EXPECT_EQ(zel::CopyWideString(nullptr, 4, L"abc"), 0);
  // Four units hold three characters and the terminator, and the return value counts the
  // characters only.
  EXPECT_EQ(zel::CopyWideString(buffer, 4, L"abcdef"), 3);
  EXPECT_EQ(std::wstring(buffer), L"abc");
  EXPECT_EQ(zel::CopyWideString(buffer, 4, nullptr), 0);
  EXPECT_EQ(std::wstring(buffer), L"");
}

}  // namespace
