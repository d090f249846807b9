// What the targets that load models share: the render system started on the recording device
// (no display needed) and a data folder of the target's own as the file system's data root, so
// descriptions can name the model files a target writes there.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "core/FileSystemWinPC.h"
#include "platform/d3d9/D3D9Testing.h"
#include "render/RenderSystemWinPC.h"

namespace moru_fuzz {

// Starts the render system on the recording device with a 64 x 48 back buffer, then makes
// "/tmp/fuzz_<name>_<pid>" the data root; the folder's path.
inline std::string StartRecordingWithData(const char* name) {
  zeld3d9::SelectBackEnd(zeld3d9::EBackEnd::Recording);
  zelcore::CRenderSystemWinPC* render = zelcore::CGlobalRenderSystemGetInstance2();
  static int window = 0;
  HWND hwnd = reinterpret_cast<HWND>(&window);
  zelcore::SDevInitParams params;
  params.Width = 64;
  params.Height = 48;
  params.Format = 1095;
  params.BackBufferCount = 1;
  if (render) render->Init(&hwnd, params);
  const std::string folder = "/tmp/fuzz_" + std::string(name) + "_" + std::to_string(getpid());
  mkdir(folder.c_str(), 0700);
  const std::wstring wide(folder.begin(), folder.end());
  zelfile::CGlobalFileSystemGetInstance()->SetRootDataPath(wide.c_str());
  return folder;
}

}  // namespace moru_fuzz
