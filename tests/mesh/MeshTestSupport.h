// Shared by the mesh tests: a scratch folder with the main log opened in it, a fresh file
// system, and model files (sound or damaged on purpose) and textures written there.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModelFileWriter.h"
#include "core/DebugLog.h"
#include "core/FileSystemWinPC.h"
#include "render/VertexBuffer.h"
#include "support/TestSupport.h"

namespace moru_test {

class CMeshTestBase : public ::testing::Test {
 protected:
  CMeshTestBase() : m_dir("mesh_" + moru_test::CurrentTestName()) {
    zelcore::InitDebugSystem("", Wide(m_dir.Path()).c_str(), L"log.html");
    zelfile::GlobalFileSystemDestroy();
  }
  ~CMeshTestBase() override {
    StopRender();
    zelfile::GlobalFileSystemDestroy();
    zelcore::GetDebugSystem("").StopLogging();
  }

  // Writes the model file and returns its full path as the engine takes it.
  std::wstring Write(const std::string& name, const zelmodelfile::SModelFile& file) {
    std::string error;
    EXPECT_TRUE(zelmodelfile::CModelFileWriter::Save(file, m_dir / name, error)) << error;
    return Wide(m_dir / name);
  }
  std::wstring WriteBytes(const std::string& name, const std::string& bytes) {
    EXPECT_TRUE(WriteFile(m_dir / name, bytes));
    return Wide(m_dir / name);
  }

  // Writes a 4 x 4 32-bit TGA of one colour (B, G, R, A from the low byte) and returns its
  // path as the engine takes it.
  std::wstring WriteTexture(const std::string& name, uint32_t colour);
  // Makes the scratch folder the data root, so that files there are found by short name.
  void FindResourcesHere();

  std::string Log() const { return ReadFile(m_dir / "log.html"); }
  bool LogHas(const std::string& text) const { return Log().find(text) != std::string::npos; }

  // Starts the render system on the recording device (no display needed), so that vertex
  // buffers can be made; false when it cannot start. Destroyed with the fixture.
  bool StartRender();
  void StopRender();

  CScratchDir m_dir;
  bool m_renderStarted = false;
};

// The bytes of a vertex buffer as floats (empty when it cannot be locked).
std::vector<float> BufferFloats(zelcore::CVertexBuffer& buffer);

// Three models of each kind, as the loader's tests read them.
zelmodelfile::SModelFile MeshFile();
zelmodelfile::SModelFile TriangleFile();
zelmodelfile::SModelFile PointFile();

}  // namespace moru_test
