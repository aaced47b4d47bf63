#!/usr/bin/env bash
# Installs what is needed, builds with AddressSanitizer, UndefinedBehaviorSanitizer
# and LeakSanitizer on, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset asan
cmake --build --preset asan
ctest --preset asan
