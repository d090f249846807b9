#!/usr/bin/env bash
# Sets everything up and starts the game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
echo "The game program Lanternfall does not exist yet: only the engine library and its tests are built so far."
exit 1
