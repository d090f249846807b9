/*
 * Remembers whether the unpin took effect, so only a counted unpin is repinned.
 */
#include "platform/os/UnpinnedScope.h"

#include "platform/os/ProcessOs.h"

namespace zelos {

CUnpinnedScope::CUnpinnedScope() { m_active = UnpinPinnedThread(); }

CUnpinnedScope::~CUnpinnedScope() {
  if (m_active) RepinPinnedThread();
}

}  // namespace zelos
