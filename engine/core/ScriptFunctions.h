// zelgame::CScriptFunctions: the registry of named commands between the XML that names a
// command for an event (NameFunc) and the code that registers it. Names are compared exactly
// (case, blanks and separators count). The registry stores an untyped function pointer and does
// not check signatures: a command must be called in the form its owner registered it for.
// A name that is not registered is ignored. No lock: main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace zelgame {

class CBaseObject;

class CScriptFunctions {
 public:
  typedef void (*FuncVoid)();
  typedef void (*FuncSender)(const CBaseObject* sender);
  typedef void (*FuncSenderValue)(const CBaseObject* sender, int32_t value);

  CScriptFunctions() = default;
  ~CScriptFunctions() = default;
  CScriptFunctions(const CScriptFunctions&) = delete;
  CScriptFunctions& operator=(const CScriptFunctions&) = delete;

  // Registers `func` under `name`, replacing (with a warning) a command of the same name.
  // Returns 1; 0 (with an error logged, nothing registered) for a null function or name.
  int AddCommand(const wchar_t* name, FuncVoid func);
  int AddCommand(const wchar_t* name, FuncSender func);
  int AddCommand(const wchar_t* name, FuncSenderValue func);

  bool CommandBinded(const wchar_t* name) const;
  // Removes the command when registered; always returns 1.
  int DeleteCommand(const wchar_t* name);

  // Call the command in the given form; a name that is not registered (or the empty name)
  // does nothing.
  void ExecuteCommandVoid(const wchar_t* name);
  void ExecuteCommand(const wchar_t* name, const CBaseObject* sender);
  void ExecuteCommand(const wchar_t* name, const CBaseObject* sender, int32_t value);

  // Removes every command.
  void Release();

 private:
  // The registered function for a callable name, or null.
  FuncVoid Find(const wchar_t* name) const;

  std::map<std::wstring, FuncVoid> m_commands;
};

// The singleton, created empty on the first call.
CScriptFunctions* CGlobalScriptSystemGetInstance();
// Removes every command and deletes the singleton; the next accessor call makes a new one.
void GlobalScriptSystemDestroy();
// Whether the singleton exists, without making it.
bool GlobalScriptSystemExists();

}  // namespace zelgame
