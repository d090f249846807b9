/*
 * Gives a clip its bytes through C stdio. The constructor opens the file and measures it once;
 * reads and seeks then share the stream's single position.
 */
#include "video/TheoraDataSource.h"

#include <climits>

#include "platform/os/FileOs.h"

TheoraFileDataSource::TheoraFileDataSource(const std::wstring& fileName) : m_name(fileName) {
  m_file = zelos::OpenStream(fileName.c_str(), "rb");
  if (!m_file) return;
  if (std::fseek(m_file, 0, SEEK_END) == 0) {
    const long end = std::ftell(m_file);
    // An empty file, a failed ftell (-1) or a length above INT32_MAX is kept as size 0.
    m_size = end > 0 && end <= INT32_MAX ? static_cast<int32_t>(end) : 0;
  }
  // Measuring left the position at the end, where the first read would return 0.
  std::fseek(m_file, 0, SEEK_SET);
}

TheoraFileDataSource::~TheoraFileDataSource() {
  if (m_file) std::fclose(m_file);
}

int TheoraFileDataSource::readBytes(void* buffer, int count) {
  if (!m_file || !buffer || count <= 0) return 0;
  return static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(count), m_file));
}

void TheoraFileDataSource::seekTo(uint64_t position) {
  if (m_file) std::fseek(m_file, static_cast<long>(position), SEEK_SET);
}

uint64_t TheoraFileDataSource::getPosition() {
  if (!m_file) return 0;
  const long position = std::ftell(m_file);
  return position > 0 ? static_cast<uint64_t>(position) : 0;
}
