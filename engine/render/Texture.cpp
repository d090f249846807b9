// The texture handle: reference counting through the manager, and getters that load what the
// handle does not know yet.
#include "render/Texture.h"


#include "core/PathRules.h"
#include "platform/os/WideCase.h"
#include "render/BaseTextureManager.h"

namespace zelcore {

// Forwards a handle's work to the texture manager and keeps a copy of the record's fields to
// answer from. Copy, assignment and destruction go through AddRefTexture and DeleteTexture, so the
// record's count follows its handles. The plain getters call Refresh, then return the handle's own
// field. Without a manager the handle has no record behind it: Load and UnLoad just flip its flag,
// the locks and Save return 0, and Release resets the fields.
static bool SameIgnoringCase(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (zelos::LowerCase(a[i]) != zelos::LowerCase(b[i])) return false;
  }
  return true;
}

CTexture::CTexture() = default;

// A source without a manager leaves the member defaults in place, so a load flag that Load set on
// such a source is not carried over.
CTexture::CTexture(const CTexture& source) {
  if (source.m_manager) source.m_manager->AddRefTexture(source, *this);
}

CTexture& CTexture::operator=(const CTexture& source) {
  if (this == &source) return *this;
  if (source.m_manager) {
    // This handle still holds its old id and manager when AddRefTexture receives it; nothing is
    // released here first.
    source.m_manager->AddRefTexture(source, *this);
  } else if (m_manager) {
    m_manager->DeleteTexture(*this, 0);
  } else {
    Zero();
  }
  return *this;
}

CTexture::~CTexture() {
  if (m_manager) {
    m_manager->DeleteTexture(*this, 0);
  } else {
    Zero();
  }
}

void CTexture::Zero() {
  m_id = -1;
  m_format = IMAGE_FORMAT_UNKNOWN;
  m_width = m_height = 0;
  m_fileName.clear();
  m_fullFileName.clear();
  m_flags = 0;
  m_realWidth = m_realHeight = 0;
  m_maxU = m_maxV = 1.0f;
  m_manager = nullptr;
}

HRESULT CTexture::Clone(CTexture& source) {
  // Has to come before the Release below, which would empty the source when both are the same
  // handle.
  if (&source == this) return E_FAIL;
  Release(0);
  if (!source.m_manager) {
    Zero();
    return S_OK;
  }
  return source.m_manager->CloneTexture(source, *this);
}

// Two empty handles of the same manager are equal whatever their names. Otherwise the names are
// compared as the handles hold them now, without a Refresh.
bool CTexture::Equal(const CTexture& other) const {
  if (m_manager != other.m_manager || m_id != other.m_id) return false;
  if (Empty() && other.Empty()) return true;
  return SameIgnoringCase(m_fileName, other.m_fileName) &&
         SameIgnoringCase(m_fullFileName, other.m_fullFileName);
}

void CTexture::Refresh() {
  if (m_manager) m_manager->ReInitTextureInfo(*this);
}

STextureLevelDesc CTexture::GetDesc() {
  Refresh();
  STextureLevelDesc desc;
  desc.Format = m_format;
  desc.Width = m_width;
  desc.Height = m_height;
  return desc;
}

// The pointer leads into this handle's own string, so it lasts until that string changes or the
// handle is destroyed.
const wchar_t* CTexture::GetFileName() {
  Refresh();
  return m_fileName.c_str();
}

void CTexture::GetFileName(wchar_t* buffer) {
  Refresh();
  // kNameSize is passed as the capacity whatever the caller allocated, so the buffer must hold 260
  // wide characters.
  zel::CopyWideString(buffer, kNameSize, m_fileName.c_str());
}

const wchar_t* CTexture::GetFullFileName() {
  Refresh();
  return m_fullFileName.c_str();
}

void CTexture::GetFullFileName(wchar_t* buffer) {
  Refresh();
  zel::CopyWideString(buffer, kNameSize, m_fullFileName.c_str());
}

EImageFormat CTexture::GetFormat() { Refresh(); return m_format; }
int CTexture::GetWidth() { Refresh(); return m_width; }
int CTexture::GetHeight() { Refresh(); return m_height; }
int CTexture::GetRealWidth() { Refresh(); return m_realWidth; }
int CTexture::GetRealHeight() { Refresh(); return m_realHeight; }
float CTexture::GetMaxU() { Refresh(); return m_maxU; }
float CTexture::GetMaxV() { Refresh(); return m_maxV; }

bool CTexture::GetLevelDesc(unsigned level, STextureLevelDesc* desc) {
  // Success means exactly S_OK; another success code also gives false.
  return m_manager && m_manager->GetLevelDesc(*this, int(level), desc) == S_OK;
}

bool CTexture::IsAlpha() { return m_manager && m_manager->IsAlphaTexture(*this); }
bool CTexture::IsMipMaps() { return m_manager && m_manager->IsMipMapTexture(*this); }

bool CTexture::IsErrorLoad() {
  // The manager gets the chance to update the error flag before it is read.
  if (m_manager) m_manager->TestErrorLoadTexture(*this);
  return (m_flags & 0x400) != 0;
}

int CTexture::Load(unsigned long flags) {
  if (m_manager) return m_manager->Load(*this, flags);
  // With no manager there is nothing to load; TEXTURE_LOAD_NOW is just remembered in the flag that
  // GetLoad reports, and UnLoad clears it again.
  if (flags & 0x10000) m_flags |= 0x1;
  return 1;
}

int CTexture::UnLoad(unsigned long flags) {
  if (m_manager) return m_manager->UnLoad(*this, flags);
  if (flags & 0x10000) m_flags &= ~0x1ul;
  return 1;
}

int CTexture::Lock(void** bits, unsigned long flags) {
  return m_manager ? m_manager->Lock(*this, bits, flags) : 0;
}
int CTexture::LockLevel(int level, void** bits, unsigned long flags) {
  return m_manager ? m_manager->LockLevel(level, *this, bits, flags) : 0;
}
int CTexture::LockD3D(CBaseTexture** out) { return m_manager ? m_manager->LockD3D(*this, out) : 0; }
int CTexture::Unlock() { return m_manager ? m_manager->Unlock(*this) : 0; }
int CTexture::UnlockLevel(int level) { return m_manager ? m_manager->UnlockLevel(level, *this) : 0; }
int CTexture::UnlockD3D() { return m_manager ? m_manager->UnlockD3D(*this) : 0; }

HRESULT CTexture::Release(int force) {
  if (m_manager) return m_manager->DeleteTexture(*this, force);
  Zero();
  return 0;
}

int CTexture::Save(const wchar_t* name, int kind) {
  return m_manager ? m_manager->SaveTexture(name, *this, kind) : 0;
}

}  // namespace zelcore
