// The program's entry and its start-up steps: processor affinity, application settings and
// design size, working folder and file-system roots, global objects and overlay folders,
// configuration, save root, logs and random seed; then the one application object is made,
// initialised, run and deleted, and the desktop size is put back. No command line, environment
// (beyond the platform's own folders) or registry is read; the GL driver is asked for its
// threaded dispatch through the environment unless the user set it. Main thread only.
#pragma once

#include <string>

// Always 0; the four arguments are ignored.
int WinMain(void* instance, void* previousInstance, const char* commandLine, int showCommand);

// The steps before the application object is made: the GL driver's threaded dispatch, affinity,
// settings, working folder, global objects, configuration, save root, logs and random seed.
void PrepareProcess();
// Keeps the current folder when it holds "DataUnpack/config.xml"; else enters ".." when the
// developer marker "bin/release/libmoruEngine.so" is there; else enters the program's folder.
// Then records the current folder as the application root.
void ChooseWorkingFolder();
// Builds the save root: the application-data folder, "Orvelle Games", the configured save
// folder, entering or making each; hands it to the file system.
void InitSaveRoot();
// Splits a path into its folder (with its final separator) and its file name.
void SplitPath(const std::wstring& path, std::wstring& folder, std::wstring& fileName);
// Computes the desktop size to put back at exit; the mode itself is never changed here.
// Returns false when the current size already equals the start size.
bool RestoreDesktopSize();
// The size RestoreDesktopSize would put back for a current mode of width by height.
void RestoredDesktopSize(int currentWidth, int currentHeight, int& width, int& height);
