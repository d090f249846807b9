// Clips for the video tests, written by zelclip into one scratch folder of the test process the
// first time a test asks for them (the names are listed in VideoFixture.cpp), and the video log
// captured beside the main log.
#pragma once

#include <string>

namespace video_test {

// The clip's full path; empty (with a failure recorded) when the tool failed.
std::string Clip(const std::string& name);
std::wstring WideClip(const std::string& name);

// Opens the main and the video log in a scratch folder of their own.
void CaptureLogs();
std::string MainLog();
std::string VideoLog();

// Puts the average frame rate at `fps` (a window of frames of that rate).
void SetAverageFps(int fps);

// The grey value a flat clip's frame n shows (luma 16 + 7 (n mod 32) through the conversion).
int FlatGrey(int n);

}  // namespace video_test
