/*
 * Tests the registry that maps command names to plain functions and calls them with nothing, with
 * a sender, or with a sender and a number. The sample commands write what they receive into
 * globals, because a plain function pointer carries no state of its own. The fixture clears those
 * globals before each test and destroys the shared registry after it, so no command or recorded
 * call reaches the next test. Messages are checked by capturing standard output around a single
 * call.
 */
#include "core/ScriptFunctions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

using zelgame::CBaseObject;
using zelgame::CGlobalScriptSystemGetInstance;
using zelgame::CScriptFunctions;
using zelgame::GlobalScriptSystemDestroy;

namespace {

// What the commands saw, in call order.
std::vector<std::string> g_calls;
// The last sender and value received; commands without these parameters leave them as they were.
const CBaseObject* g_sender = nullptr;
int32_t g_value = 0;

void First() { g_calls.push_back("first"); }
void Second() { g_calls.push_back("second"); }
void WithSender(const CBaseObject* sender) {
  g_calls.push_back("sender");
  g_sender = sender;
}
void WithValue(const CBaseObject* sender, int32_t value) {
  g_calls.push_back("value");
  g_sender = sender;
  g_value = value;
}
// Takes the registry from the global accessor, since this form of command receives no arguments.
// It erases its own entry while the registry is still executing it.
void DeletesItself() {
  g_calls.push_back("self");
  CGlobalScriptSystemGetInstance()->DeleteCommand(L"Self");
}

// Senders are only passed through, never used, so any distinct address serves.
const CBaseObject* FakeSender(int& slot) { return reinterpret_cast<const CBaseObject*>(&slot); }

class ScriptFunctionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    g_sender = nullptr;
    g_value = 0;
  }
  void TearDown() override { GlobalScriptSystemDestroy(); }

  // Runs `body` and returns what the main log printed (no log file is open in this program).
  template <typename F>
  static std::string Logged(F body) {
    ::testing::internal::CaptureStdout();
    // Capture starts before the body and ends after it. GoogleTest permits one stdout capture at a
    // time, so a body must not call Logged itself.
    body();
    return ::testing::internal::GetCapturedStdout();
  }

  // Bound again for every test, as GoogleTest builds a new fixture object each time. After
  // GlobalScriptSystemDestroy, a test has to ask the accessor again instead of using this
  // reference.
  CScriptFunctions& reg = *CGlobalScriptSystemGetInstance();
};

TEST_F(ScriptFunctionsTest, RegisteringTwiceKeepsTheSecondWithOneWarning) {
  EXPECT_EQ(Logged([&] { EXPECT_EQ(reg.AddCommand(L"Close", First), 1); }), "");
  // Replacing a command still returns 1; the warning is the only sign that a function was lost.
  const std::string log = Logged([&] { EXPECT_EQ(reg.AddCommand(L"Close", Second), 1); });
  EXPECT_EQ(log,
            "WARNING: AddCommand. Command is already exists and it will be overwritten by your "
            "function. NameCommand = Close\n");
  EXPECT_TRUE(reg.CommandBinded(L"Close"));
  reg.ExecuteCommandVoid(L"Close");
  EXPECT_EQ(g_calls, std::vector<std::string>{"second"});
}

TEST_F(ScriptFunctionsTest, NullFunctionIsRefusedWithAnError) {
  const std::string log = Logged([&] {
    // A bare nullptr would fit several AddCommand overloads, so the cast selects one.
    EXPECT_EQ(reg.AddCommand(L"Open", static_cast<CScriptFunctions::FuncSender>(nullptr)), 0);
  });
  EXPECT_EQ(log, "ERROR: AddCommand. Func = NULL NameCommand = Open.\n");
  EXPECT_FALSE(reg.CommandBinded(L"Open"));
  // A refused replacement leaves the registered command alone.
  reg.AddCommand(L"Open", First);
  Logged([&] { reg.AddCommand(L"Open", static_cast<CScriptFunctions::FuncVoid>(nullptr)); });
  reg.ExecuteCommandVoid(L"Open");
  EXPECT_EQ(g_calls, std::vector<std::string>{"first"});
  // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
  // rest of the message open.
  EXPECT_EQ(Logged([&] { EXPECT_EQ(reg.AddCommand(nullptr, First), 0); }).rfind("ERROR: ", 0), 0u);
}

TEST_F(ScriptFunctionsTest, NamesAreExactAndUnknownNamesAreIgnoredSilently) {
  reg.AddCommand(L"Close", First);
  const std::string log = Logged([&] {
    // Near misses in case, spacing and length, then empty and null: lookup neither folds nor
    // trims, and each call form must ignore them without logging.
    const wchar_t* const names[] = {L"close", L"CLOSE", L"Close ", L" Close",
                                    L"Clos",  L"",      nullptr};
    for (const wchar_t* name : names) {
      EXPECT_FALSE(reg.CommandBinded(name)) << (name ? moru_test::Narrow(name) : "null");
      reg.ExecuteCommandVoid(name);
      reg.ExecuteCommand(name, nullptr);
      reg.ExecuteCommand(name, nullptr, 1);
    }
  });
  EXPECT_EQ(log, "");
  EXPECT_TRUE(g_calls.empty());
}

// An empty name is accepted and found by CommandBinded, yet execution skips it, so a successful
// registration does not prove that a command can run.
TEST_F(ScriptFunctionsTest, EmptyNameIsRegisteredButNeverCalled) {
  EXPECT_EQ(reg.AddCommand(L"", First), 1);
  EXPECT_TRUE(reg.CommandBinded(L""));
  reg.ExecuteCommandVoid(L"");
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(ScriptFunctionsTest, CallFormsPassSenderAndValue) {
  int a = 0, b = 0;
  reg.AddCommand(L"Click", WithSender);
  reg.AddCommand(L"ButDelete", WithValue);
  reg.ExecuteCommand(L"Click", FakeSender(a));
  EXPECT_EQ(g_sender, FakeSender(a));
  reg.ExecuteCommand(L"ButDelete", FakeSender(b), -7);
  EXPECT_EQ(g_sender, FakeSender(b));
  EXPECT_EQ(g_value, -7);
  // A captureless lambda picks its own overload.
  reg.AddCommand(L"Lambda", [](const CBaseObject*, int32_t v) { g_value = v * 2; });
  reg.ExecuteCommand(L"Lambda", nullptr, 21);
  EXPECT_EQ(g_value, 42);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"sender", "value"}));
}

TEST_F(ScriptFunctionsTest, DeleteReleaseAndDestroy) {
  reg.AddCommand(L"A", First);
  reg.AddCommand(L"B", Second);
  // DeleteCommand returns 1 for unknown and null names too, so the result cannot tell whether
  // anything was removed.
  EXPECT_EQ(reg.DeleteCommand(L"Never"), 1);
  EXPECT_EQ(reg.DeleteCommand(nullptr), 1);
  EXPECT_TRUE(reg.CommandBinded(L"A"));
  EXPECT_EQ(reg.DeleteCommand(L"A"), 1);
  EXPECT_FALSE(reg.CommandBinded(L"A"));
  EXPECT_EQ(reg.DeleteCommand(L"A"), 1);
  EXPECT_TRUE(reg.CommandBinded(L"B"));

  // A command may remove itself while it runs.
  reg.AddCommand(L"Self", DeletesItself);
  reg.ExecuteCommandVoid(L"Self");
  // The first run removed the entry, so this call finds nothing and "self" is recorded once.
  reg.ExecuteCommandVoid(L"Self");
  EXPECT_EQ(g_calls, std::vector<std::string>{"self"});

  // Release empties the registry but keeps the object: the accessor still returns the same address
  // below. Only destroying it makes the accessor build a new, empty one.
  reg.Release();
  EXPECT_FALSE(reg.CommandBinded(L"B"));

  CGlobalScriptSystemGetInstance()->AddCommand(L"Kept", First);
  EXPECT_EQ(CGlobalScriptSystemGetInstance(), &reg);
  GlobalScriptSystemDestroy();
  GlobalScriptSystemDestroy();  // a second call does nothing
  CScriptFunctions* fresh = CGlobalScriptSystemGetInstance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(fresh->CommandBinded(L"Kept"));
}

}  // namespace
