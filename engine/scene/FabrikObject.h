// zelgame::CFabrikObject: a registry that makes objects from a type name. Each registered name
// keys a creator (a CBaseFabrikObject for one class) that allocates a new object of its class
// and hands it out as the registry's base type. The game keeps one instance for its scene
// object types (base CBaseObject); the same template serves other families of objects, each
// instance for its own base.
//
// Names are wide strings compared exactly, code unit by code unit, case-sensitive, with no
// normalisation; the first registration of a name stays. Header only, so that the game's own
// classes instance it on their side of the library boundary. Main thread only; the registry
// is filled once and read afterwards.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <string>

#include "core/DebugLog.h"
#include "platform/os/WinTypes.h"

namespace zelgame {

// The creator interface: makes one new object of its class.
template <class Base>
class CFabrikObjectAbstract {
 public:
  // A new object that the caller owns and deletes through Base's virtual destructor; null
  // when it cannot be allocated.
  virtual Base* Create() = 0;
  virtual ~CFabrikObjectAbstract() = default;
};

// The creator of class T (default-constructible, derived from Base).
template <class Base, class T>
class CBaseFabrikObject : public CFabrikObjectAbstract<Base> {
 public:
  Base* Create() override {
    // Allocation failures inside T's constructor count as well: nothing throws past here.
    try {
      return new T();
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }
};

template <class Base>
class CFabrikObject {
 public:
  CFabrikObject() = default;
  CFabrikObject(const CFabrikObject&) = delete;
  CFabrikObject& operator=(const CFabrikObject&) = delete;
  // Deletes every creator, then the map.
  virtual ~CFabrikObject() = default;

  // Registers class T under `name`: 0, or E_FAIL when the name is already registered (the
  // first class stays), is null, or the creator cannot be allocated.
  template <class T>
  HRESULT Register(const wchar_t* name) {
    static const wchar_t* const kSource = L"..\\Game\\Source\\GameObjects\\FabrikObject";
    if (!name) return ZEL_FAIL(E_FAIL, "", kSource, L"CFabrikObject::Register. Null type name.");
    try {
      const std::wstring key(name);
      if (m_creators.count(key))
        return ZEL_FAIL_WARNING(E_FAIL, "", kSource, L"CFabrikObject::Register. Type %ls is registered already.",
                                name);
      std::unique_ptr<CFabrikObjectAbstract<Base>> creator(new (std::nothrow) CBaseFabrikObject<Base, T>());
      if (!creator) return E_FAIL;
      m_creators.emplace(key, std::move(creator));
    } catch (const std::bad_alloc&) {
      return E_FAIL;
    }
    return 0;
  }

  // The creator registered under `name`, owned by the registry; null for a name that is not
  // registered (or null).
  CFabrikObjectAbstract<Base>* Find(const wchar_t* name) const {
    if (!name) return nullptr;
    try {
      const auto found = m_creators.find(std::wstring(name));
      return found == m_creators.end() ? nullptr : found->second.get();
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }

  // A new object of the class registered under `name`, owned by the caller; null for a name
  // that is not registered, and nothing is logged then.
  Base* CreateObject(const wchar_t* name) const {
    CFabrikObjectAbstract<Base>* creator = Find(name);
    return creator ? creator->Create() : nullptr;
  }

 private:
  std::map<std::wstring, std::unique_ptr<CFabrikObjectAbstract<Base>>> m_creators;
};

}  // namespace zelgame
