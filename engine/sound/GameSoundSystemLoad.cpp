// The sound table's readers and writer: the XML table, and its raw form (8 header bytes, a
// count, then per sound a length-prefixed UTF-16 name and file and five 32-bit fields, all
// little-endian). A raw string longer than 259 units is cut to 259 and the rest skipped, so
// the fields after it are read where they are.
#include "sound/GameSoundSystem.h"

#include <cstring>

#include "core/BaseFileSystem.h"
#include "core/DebugLog.h"
#include "core/FileWinPC.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "sound/Sound.h"
#include "sound/SoundExtension.h"
#include "sound/SoundSystemWinPC.h"

namespace zelgame {

namespace {
const wchar_t* const kSource = L"..\\Game\\Source\\GameSound\\GameSoundSystem";

// NaN fails both comparisons and comes back unchanged, so a reader that may meet one has to test
// for it before the call.
float Clamp01(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }

// The bytes are joined lowest first, so 2C 01 00 00 gives 300 on a host of either byte order. On a
// short read value keeps what it had.
bool ReadInt32(zelfile::CBaseFile* file, int32_t& value) {
  uint8_t bytes[4];
  if (file->Read(bytes, 1, 4) != 4) return false;
  value = int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
  return true;
}

bool ReadFloat(zelfile::CBaseFile* file, float& value) {
  int32_t bits = 0;
  if (!ReadInt32(file, bits)) return false;
  std::memcpy(&value, &bits, sizeof value);
  return true;
}

// A length-prefixed UTF-16 string; false on a failed read or a negative length.
bool ReadString(zelfile::CBaseFile* file, std::wstring& text) {
  int32_t length = 0;
  if (!ReadInt32(file, length) || length < 0) return false;
  // Checks the length against the bytes left before any memory is taken for it. A unit is two
  // bytes, so with 10 bytes left a length of 5 passes and 6 fails; 64-bit arithmetic keeps the
  // doubling from overflowing.
  const uint64_t remaining = uint64_t(file->Size()) - uint64_t(file->Tell());
  if (uint64_t(length) * 2 > remaining) return false;
  const int32_t kept = length < CGameSoundSystem::kMaxRawString ? length : CGameSoundSystem::kMaxRawString;
  text.assign(size_t(kept), L'\0');
  for (int32_t i = 0; i < kept; ++i) {
    uint8_t unit[2];
    if (file->Read(unit, 1, 2) != 2) return false;
    text[size_t(i)] = wchar_t(uint16_t(unit[0] | unit[1] << 8));
  }
  // Moves past the units that were cut: a length of 300 keeps 259 and skips 41 units, 82 bytes,
  // which leaves the file at the next field.
  if (length > kept && !file->Seek(DWORD(length - kept) * 2, 1)) return false;
  return true;
}

bool WriteInt32(FILE* stream, int32_t value) {
  const uint32_t bits = uint32_t(value);
  const uint8_t bytes[4] = {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
  return std::fwrite(bytes, 1, 4, stream) == 4;
}

bool WriteFloat(FILE* stream, float value) {
  int32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return WriteInt32(stream, bits);
}

bool WriteString(FILE* stream, const std::wstring& text) {
  if (!WriteInt32(stream, int32_t(text.size()))) return false;
  for (wchar_t c : text) {
    const uint16_t unit = uint16_t(c);
    const uint8_t bytes[2] = {uint8_t(unit), uint8_t(unit >> 8)};
    if (std::fwrite(bytes, 1, 2, stream) != 2) return false;
  }
  return true;
}

const zelxml::TiXmlAttribute* Attribute(const zelxml::TiXmlElement* element, const char* name) {
  return element->FindAttributeUpper(name);
}
}  // namespace

// The raw form is tried first, and the XML is read just when the raw file does not open. A raw
// file that opens but fails to read ends the load with 0, without a turn to the XML; the sounds
// added before the failure stay in the table.
int CGameSoundSystem::Load(const wchar_t* path, LoadSoundsCallback callback) {
  if (!zelsound::CGlobalSoundSystemGetInstance()) return ZEL_LOG_ERROR("", kSource, L"Null SoundSystem!!!"), 0;
  std::wstring rawPath = path ? path : L"";
  const size_t start = zelsound::ExtensionStart(rawPath);
  if (start != std::wstring::npos) rawPath.erase(start);
  rawPath += L".dat";
  zelfile::CFileWinPC raw;
  if (raw.OpenFS(rawPath.c_str(), 1, true, zelfile::RESOURCE_XML)) {
    uint8_t header[8];
    if (raw.Read(header, 1, 8) != 8) return 0;
    const int result = LoadSoundsFromBin(&raw, callback);
    raw.Close();
    if (!result) return ZEL_LOG_ERROR("", kSource, L"Fail to load sounds from dat file %ls", rawPath.c_str()), 0;
    return 1;
  }
  if (!LoadSoundsFromXml(path, callback))
    return ZEL_LOG_ERROR("", kSource, L"Fail to load sounds from xml file %ls", path ? path : L""), 0;
  // The records serve the raw writer, so a load for play drops them. Code that wants to write the
  // raw form calls ReadSoundsFromXml, which leaves them filled.
  m_records.clear();
  return 1;
}

int CGameSoundSystem::LoadSoundsFromXml(const wchar_t* path, LoadSoundsCallback callback) {
  zelxml::TiXmlDocument document;
  if (!path || !document.LoadFile(path))
    return ZEL_LOG_ERROR("", kSource, L"GameSoundSystem. Load. Load xml file %ls", path ? path : L""), 0;
  const zelxml::TiXmlElement* root = document.FirstChildElementUpper("GameSounds");
  if (!root) return ZEL_LOG_ERROR("", kSource, L"Load. No find teg GameSounds."), 0;
  m_records.clear();
  // May be null here, unlike in the raw reader: entries and records are then still built, with no
  // file loaded.
  zelsound::CBaseSoundSystem* system = zelsound::CGlobalSoundSystemGetInstance();
  const char* const groups[2] = {"Stream", "Sounds"};
  // The Stream groups come first, so a name listed in both kinds of group stays a stream and its
  // second element is skipped as a duplicate.
  for (int g = 0; g < 2; ++g) {
    const int32_t stream = g == 0 ? 1 : 0;
    for (const zelxml::TiXmlElement* group = root->IterateChildrenElementUpper(groups[g], nullptr); group;
         group = root->IterateChildrenElementUpper(groups[g], group)) {
      for (const zelxml::TiXmlElement* element = group->IterateChildrenElementUpper("Sound", nullptr); element;
           element = group->IterateChildrenElementUpper("Sound", element)) {
        const zelxml::TiXmlAttribute* nameAttribute = Attribute(element, "Name");
        const std::wstring name = nameAttribute ? nameAttribute->ValueUtf8() : L"";
        if (name.empty()) continue;
        // The index also covers tables loaded earlier, so a later table cannot replace a sound of
        // the same name.
        if (m_nameIndex.count(name)) {
          ZEL_LOG_ERROR("", kSource, L"duplicate name sound %ls", name.c_str());
          continue;
        }
        SGameSoundRecord record;
        record.name = name;
        record.stream = stream;
        if (const zelxml::TiXmlAttribute* a = Attribute(element, "NumVolume")) record.volumeGroup = a->IntValue();
        if (record.volumeGroup < 0) record.volumeGroup = 0;
        if (const zelxml::TiXmlAttribute* a = Attribute(element, "Cached")) record.cached = a->BoolValue() ? 1 : 0;
        std::unique_ptr<zelsound::CSound> sound(new zelsound::CSound(record.volumeGroup));
        if (const zelxml::TiXmlAttribute* a = Attribute(element, "File")) {
          record.file = a->ValueUtf8();
          TestSoundsFormat(record.file);
          // A sound whose file does not load stays in the table, silent.
          if (system) system->LoadSound(record.file.c_str(), sound.get(), record.cached, 1, stream);
        }
        // CSound::SetVolume drops the value while the sound has no system, so the volume is set
        // after LoadSound. The entry and the record get it either way.
        if (const zelxml::TiXmlAttribute* a = Attribute(element, "Volume")) {
          record.volume = Clamp01(a->FloatValue());
          sound->SetVolume(record.volume);
        }
        if (const zelxml::TiXmlAttribute* a = Attribute(element, "Prioritet")) record.priority = a->IntValue();
        if (record.priority < 0) record.priority = 0;
        AddEntry(name, record.volume, std::move(sound), record.priority, record.cached);
        m_records.push_back(record);
        if (callback) callback();
      }
    }
  }
  return 1;
}

// The file must stand just past the header. Returns 0 at the first record cut short, with the
// sounds before it left in the table; a count of zero or less adds nothing and returns 1.
int CGameSoundSystem::LoadSoundsFromBin(zelfile::CFileWinPC* file, LoadSoundsCallback callback) {
  if (!file) return ZEL_LOG_ERROR("", kSource, L"GameSoundSystem. Null pointer to sounds binary file!!!"), 0;
  zelsound::CBaseSoundSystem* system = zelsound::CGlobalSoundSystemGetInstance();
  if (!system) return ZEL_LOG_ERROR("", kSource, L"Null SoundSystem!!!"), 0;
  int32_t count = 0;
  if (!ReadInt32(file, count)) return 0;
  for (int32_t i = 0; i < count; ++i) {
    SGameSoundRecord record;
    if (!ReadString(file, record.name)) return 0;
    // An empty name ends its record right after the name.
    if (record.name.empty() || record.name[0] == 0) continue;
    // The order of these reads is the format and has to match SaveSoundsToBin field for field; the
    // chain stops at the first failed read.
    if (!ReadString(file, record.file) || !ReadInt32(file, record.volumeGroup) || !ReadInt32(file, record.priority) ||
        !ReadFloat(file, record.volume) || !ReadInt32(file, record.cached) || !ReadInt32(file, record.stream))
      return 0;
    if (record.volumeGroup < 0) record.volumeGroup = 0;
    if (record.priority < 0) record.priority = 0;
    // NaN reads as 0 as well.
    record.volume = record.volume >= 0.0f ? Clamp01(record.volume) : 0.0f;
    std::unique_ptr<zelsound::CSound> sound(new zelsound::CSound(record.volumeGroup));
    TestSoundsFormat(record.file);
    system->LoadSound(record.file.c_str(), sound.get(), record.cached, 1, record.stream);
    sound->SetVolume(record.volume);
    // Unlike the XML reader, this one adds a repeated name as a further entry; the name still
    // leads to the earlier one.
    AddEntry(record.name, record.volume, std::move(sound), record.priority, record.cached);
    if (callback) callback();
  }
  return 1;
}

// Writes from the count on, without the 8 header bytes that Load reads first, so the caller has to
// put those out beforehand. A failed write returns false with part of the table already in the
// stream.
bool CGameSoundSystem::SaveSoundsToBin(FILE* stream) {
  if (!stream) return false;
  if (!WriteInt32(stream, int32_t(m_records.size()))) return false;
  for (const SGameSoundRecord& record : m_records) {
    if (!WriteString(stream, record.name) || !WriteString(stream, record.file) || !WriteInt32(stream, record.volumeGroup) ||
        !WriteInt32(stream, record.priority) || !WriteFloat(stream, record.volume) || !WriteInt32(stream, record.cached) ||
        !WriteInt32(stream, record.stream))
      return false;
  }
  return true;
}

}  // namespace zelgame
