// The program Lanternfall: a termination signal closes the window as the close box would, then
// the Windows-style entry runs.
#include "app/WinMain.h"
#include "platform/os/ProcessOs.h"

int main() {
  zelos::DeliverTerminationSignalsAsClose();
  return WinMain(nullptr, nullptr, nullptr, 0);
}
