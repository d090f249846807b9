/*
 * Maps command names to function pointers and calls them on request. The AddCommand overloads all
 * end in the FuncVoid one, which stores a single pointer type, and the execute methods look a name
 * up through Find and cast to the form they were asked for. The map does not record which form was
 * registered, so caller and owner must agree on it.
 */
#include "core/ScriptFunctions.h"

#include "core/DebugLog.h"

namespace zelgame {

namespace {

const wchar_t kSourceFile[] = L"..\\Game\\Source\\Script\\ScriptFunctions";

CScriptFunctions* g_scriptSystem = nullptr;

}  // namespace

int CScriptFunctions::AddCommand(const wchar_t* name, FuncVoid func) {
  if (!name) return ZEL_FAIL(0, "", kSourceFile, L"AddCommand. NameCommand = NULL.");
  if (!func) return ZEL_FAIL(0, "", kSourceFile, L"AddCommand. Func = NULL NameCommand = %s.", name);
  // emplace leaves an existing entry alone and returns its iterator, which is then used to replace
  // the function. The key is a copy, so the caller's name need not outlive the call.
  auto inserted = m_commands.emplace(name, func);
  if (!inserted.second) {
    inserted.first->second = func;
    ZEL_LOG_WARNING("", kSourceFile,
                    L"AddCommand. Command is already exists and it will be overwritten by your "
                    L"function. NameCommand = %s",
                    name);
  }
  return 1;
}

// Stored untyped; ExecuteCommand converts back to the same type before calling, which is the
// round trip the language allows between function pointer types.
int CScriptFunctions::AddCommand(const wchar_t* name, FuncSender func) {
  return AddCommand(name, reinterpret_cast<FuncVoid>(func));
}

int CScriptFunctions::AddCommand(const wchar_t* name, FuncSenderValue func) {
  return AddCommand(name, reinterpret_cast<FuncVoid>(func));
}

bool CScriptFunctions::CommandBinded(const wchar_t* name) const {
  return name && m_commands.count(name) != 0;
}

int CScriptFunctions::DeleteCommand(const wchar_t* name) {
  // Erasing a name that is not registered changes nothing.
  if (name) m_commands.erase(name);
  return 1;
}

CScriptFunctions::FuncVoid CScriptFunctions::Find(const wchar_t* name) const {
  // The empty name is refused here, so it can never be executed, even if AddCommand stored a
  // function under it.
  if (!name || !name[0]) return nullptr;
  auto it = m_commands.find(name);
  return it == m_commands.end() ? nullptr : it->second;
}

// The function is taken out of the map before the call, so a command may delete itself or
// destroy the registry.
void CScriptFunctions::ExecuteCommandVoid(const wchar_t* name) {
  if (FuncVoid func = Find(name)) func();
}

void CScriptFunctions::ExecuteCommand(const wchar_t* name, const CBaseObject* sender) {
  if (FuncVoid func = Find(name)) reinterpret_cast<FuncSender>(func)(sender);
}

void CScriptFunctions::ExecuteCommand(const wchar_t* name, const CBaseObject* sender,
                                      int32_t value) {
  if (FuncVoid func = Find(name)) reinterpret_cast<FuncSenderValue>(func)(sender, value);
}

void CScriptFunctions::Release() { m_commands.clear(); }

CScriptFunctions* CGlobalScriptSystemGetInstance() {
  // Plain new throws when allocation fails, so callers never receive null.
  if (!g_scriptSystem) g_scriptSystem = new CScriptFunctions();
  return g_scriptSystem;
}

bool GlobalScriptSystemExists() { return g_scriptSystem != nullptr; }

void GlobalScriptSystemDestroy() {
  // Returning early makes a repeated call, or one before first use, harmless.
  if (!g_scriptSystem) return;
  g_scriptSystem->Release();
  delete g_scriptSystem;
  g_scriptSystem = nullptr;
}

}  // namespace zelgame
