// TheoraDataSource: the bytes a Theora clip reads, and TheoraFileDataSource, its form over a
// file given by a full path (UTF-8 on disk). Videos are read straight from plain folders, never
// from zip packs. A file that did not open leaves the source without a handle; the decoding
// manager discards such a source at once.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class TheoraDataSource {
 public:
  virtual ~TheoraDataSource() = default;
  // Copies up to `count` bytes; the number copied (0 at the end).
  virtual int readBytes(void* buffer, int count) = 0;
  virtual std::wstring getName() = 0;
  // Absolute position from the start.
  virtual void seekTo(uint64_t position) = 0;
  virtual int32_t getSize() = 0;
  virtual uint64_t getPosition() = 0;
};

class TheoraFileDataSource : public TheoraDataSource {
 public:
  explicit TheoraFileDataSource(const std::wstring& fileName);
  ~TheoraFileDataSource() override;
  TheoraFileDataSource(const TheoraFileDataSource&) = delete;
  TheoraFileDataSource& operator=(const TheoraFileDataSource&) = delete;

  int readBytes(void* buffer, int count) override;
  std::wstring getName() override { return m_name; }
  void seekTo(uint64_t position) override;
  int32_t getSize() override { return m_size; }
  uint64_t getPosition() override;

  bool isOpen() const { return m_file != nullptr; }

 private:
  FILE* m_file = nullptr;
  std::wstring m_name;
  int32_t m_size = 0;
};
