/*
 * Checks how attribute text is read as typed values and how typed and wide values are written back
 * as text. A table drives one parameterized test: each row builds an attribute from its text and
 * runs the one reader its operation names. The plain tests after it cover the text formats of the
 * typed setters and the narrowing of wide strings to UTF-8 with its byte limits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/os/Utf8.h"
#include "core/xml/XmlAttribute.h"

namespace {

using zelxml::TiXmlAttribute;

enum EValueOp { DWORD_VALUE, QUERY_DWORD, BOOL_VALUE, QUERY_BOOL, COLOR_VALUE, QUERY_FLOAT, DECODE };

struct SValueCase {
  // The expected value is a double so that one field serves integers, flags and floats; a double
  // holds every 32-bit integer exactly. Fields that an operation does not use are filled with 0 or
  // nullptr.
  EValueOp op;
  const char* text;
  double expected;          // the value read (or the untouched output)
  int status;               // Query forms
  const wchar_t* wide;      // DECODE
};

// Preset for the output of a query. A failed query must leave it alone, so the failing rows expect
// 777 back.
const uint32_t kUntouched = 777;

class XmlValueTest : public testing::TestWithParam<SValueCase> {};

TEST_P(XmlValueTest, ReadsAsTheRulesSay) {
  const SValueCase& c = GetParam();
  TiXmlAttribute attribute("a", c.text);
  switch (c.op) {
    case DWORD_VALUE: EXPECT_EQ(attribute.DwordValue(), static_cast<uint32_t>(c.expected)); break;
    case QUERY_DWORD: {
      uint32_t out = kUntouched;
      EXPECT_EQ(attribute.QueryDwordValue(&out), c.status);
      EXPECT_EQ(out, static_cast<uint32_t>(c.expected));
      break;
    }
    case BOOL_VALUE: EXPECT_EQ(attribute.BoolValue(), c.expected != 0); break;
    case QUERY_BOOL: {
      // Starting from true makes a failed query visible as 1, and the rows that succeed with 0
      // prove that the output is written.
      bool out = true;
      EXPECT_EQ(attribute.QueryBoolValue(&out), c.status);
      EXPECT_EQ(out, c.expected != 0);
      break;
    }
    case COLOR_VALUE: EXPECT_EQ(attribute.ColorValue(), static_cast<uint32_t>(c.expected)); break;
    case QUERY_FLOAT: {
      // Here 7 marks an output that was not written, which is what the "pi" row expects.
      float out = 7.0f;
      EXPECT_EQ(attribute.QueryFloatValue(&out), c.status);
      EXPECT_FLOAT_EQ(out, static_cast<float>(c.expected));
      break;
    }
    case DECODE: {
      wchar_t units[16];
      // The free function and the attribute's own wide read must agree. Both results are compared
      // as zero-terminated strings, so anything after a zero unit goes unseen. In the four-byte
      // row the low bits of the first three bytes are 0, 0x1F and 0x18, which make 0x7C0 + 0x18 =
      // 0x07D8.
      zel::Utf8ToWide(c.text, units, 16);
      EXPECT_EQ(std::wstring(units), c.wide);
      EXPECT_EQ(std::wstring(attribute.ValueUtf8()), c.wide);
      break;
    }
  }
}

// The two DWORD readers differ, so their rows must not be merged: "010" is octal 8 for the query.
// The -1 rows expect 4294967295, which is -1 wrapped to 32 bits.
const SValueCase kValueCases[] = {
    // The hexadecimal rule: only a lower-case 'x' in second place reads hexadecimal.
    {DWORD_VALUE, "0xff", 255, 0, nullptr},
    {DWORD_VALUE, "0x1F", 31, 0, nullptr},
    {DWORD_VALUE, "0X1F", 0, 0, nullptr},
    {DWORD_VALUE, "FF", 0, 0, nullptr},
    {DWORD_VALUE, "x1", 0, 0, nullptr},
    {DWORD_VALUE, "255", 255, 0, nullptr},
    {DWORD_VALUE, "-1", 4294967295.0, 0, nullptr},
    {DWORD_VALUE, "", 0, 0, nullptr},
    // "%i": decimal, 0x hexadecimal, octal after a leading 0.
    {QUERY_DWORD, "010", 8, zelxml::TIXML_SUCCESS, nullptr},
    {QUERY_DWORD, "0x10", 16, zelxml::TIXML_SUCCESS, nullptr},
    {QUERY_DWORD, "-1", 4294967295.0, zelxml::TIXML_SUCCESS, nullptr},
    {QUERY_DWORD, "abc", kUntouched, zelxml::TIXML_WRONG_TYPE, nullptr},
    {QUERY_DWORD, "", kUntouched, zelxml::TIXML_WRONG_TYPE, nullptr},
    {BOOL_VALUE, "TRUE", 1, 0, nullptr},
    {BOOL_VALUE, "1", 1, 0, nullptr},
    {BOOL_VALUE, "yes", 0, 0, nullptr},
    {BOOL_VALUE, "False", 0, 0, nullptr},
    {BOOL_VALUE, "", 0, 0, nullptr},
    {QUERY_BOOL, "yes", 1, zelxml::TIXML_WRONG_TYPE, nullptr},  // output left as it was
    {QUERY_BOOL, "", 1, zelxml::TIXML_WRONG_TYPE, nullptr},
    {QUERY_BOOL, "FALSE", 0, zelxml::TIXML_SUCCESS, nullptr},
    {QUERY_BOOL, "0", 0, zelxml::TIXML_SUCCESS, nullptr},
    {QUERY_BOOL, "True", 1, zelxml::TIXML_SUCCESS, nullptr},
    {COLOR_VALUE, "#1A", 26, 0, nullptr},
    {COLOR_VALUE, "26", 26, 0, nullptr},
    {COLOR_VALUE, "#ff00FF", 0xFF00FF, 0, nullptr},
    {COLOR_VALUE, "#", 0, 0, nullptr},
    {COLOR_VALUE, "", 0, 0, nullptr},
    {QUERY_FLOAT, "2.5", 2.5, zelxml::TIXML_SUCCESS, nullptr},
    {QUERY_FLOAT, "1e300", HUGE_VAL, zelxml::TIXML_SUCCESS, nullptr},  // beyond float: infinity
    {QUERY_FLOAT, "pi", 7.0, zelxml::TIXML_WRONG_TYPE, nullptr},
    {DECODE, "\xC3\xA9", 0, 0, L"\x00E9"},
    {DECODE, "\xE2\x82\xAC", 0, 0, L"\x20AC"},
    {DECODE, "a\xC3", 0, 0, L"a"},           // lead byte cut by the end of the text
    {DECODE, "a\xE2\x82", 0, 0, L"a"},
    {DECODE, "\xF0\x9F\x98\x80", 0, 0, L"\x07D8"},  // the 4th byte gives unit 0, which ends the text
};

// Each row becomes a test named by its index, so a row inserted in the middle renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(Cases, XmlValueTest, testing::ValuesIn(kValueCases));

TEST(XmlAttributeTest, TypedWritesUseTheirFormats) {
  TiXmlAttribute attribute("a", "");
  EXPECT_TRUE(attribute.IsEmptyValue());
  // 26 is 1 * 16 + 10, hence "#1A" with upper-case digits.
  attribute.SetColorValue(26);
  EXPECT_STREQ(attribute.Value(), "#1A");
  EXPECT_EQ(attribute.ColorValue(), 26u);
  // The value is written as a signed number, and reading "-1" wraps back to the same 32 bits.
  attribute.SetDwordValue(0xFFFFFFFFu);
  EXPECT_STREQ(attribute.Value(), "-1");
  EXPECT_EQ(attribute.DwordValue(), 0xFFFFFFFFu);
  attribute.SetBoolValue(false);
  EXPECT_STREQ(attribute.Value(), "false");
  attribute.SetFloatValue(1.5f);
  EXPECT_STREQ(attribute.Value(), "1.500000");
  EXPECT_FLOAT_EQ(attribute.FloatValue(), 1.5f);
  EXPECT_FALSE(attribute.IsEmptyValue());
}

TEST(XmlAttributeTest, WideSettersNarrowAndKeepOnEmpty) {
  TiXmlAttribute attribute(L"n\x00E9", L"v\x20AC");
  EXPECT_STREQ(attribute.Name(), "n\xC3\xA9");
  EXPECT_STREQ(attribute.Value(), "v\xE2\x82\xAC");
  EXPECT_EQ(std::wstring(attribute.NameUtf8()), L"n\x00E9");

  // Empty and null wide strings are ignored, so these setters cannot be used to clear a name or
  // value.
  attribute.SetValue(L"");
  attribute.SetValue(static_cast<const wchar_t*>(nullptr));
  attribute.SetName(L"");
  EXPECT_STREQ(attribute.Value(), "v\xE2\x82\xAC");
  EXPECT_STREQ(attribute.Name(), "n\xC3\xA9");

  // Setters keep 1999 bytes; the wide constructor keeps 98 of name and of value.
  attribute.SetValue(std::wstring(2500, L'x'));
  EXPECT_EQ(attribute.ValueStr().size(), 1999u);
  attribute.SetValue(std::wstring(700, L'\x20AC'));  // three bytes each: cut at a whole character
  // 666 characters take 1998 bytes; one more would need 2001 and pass the limit of 1999.
  EXPECT_EQ(attribute.ValueStr().size(), 1998u);
  TiXmlAttribute cut(std::wstring(120, L'n'), std::wstring(300, L'v'));
  EXPECT_EQ(std::string(cut.Name()).size(), 98u);
  EXPECT_EQ(cut.ValueStr().size(), 98u);

  // A wide copy points into the attribute and follows a changed value on the next read.
  attribute.SetValue("plain");
  EXPECT_EQ(std::wstring(attribute.ValueUnicode()), L"plain");
}

}  // namespace
