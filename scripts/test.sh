#!/usr/bin/env bash
# Installs what is needed, builds with AddressSanitizer, UndefinedBehaviorSanitizer
# and LeakSanitizer on, and runs every test. First, the headers and sources
# that the change touched must compile on their own (outside the unity
# batches of the regular build): see scripts/check-standalone.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset asan
bash scripts/check-standalone.sh build/asan
cmake --build --preset asan
ctest --preset asan
