#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the app need
# (clang and jq included: the test command checks that changed files
# compile with clang too); with --fuzz also libFuzzer's runtime for the
# fuzz preset. Safe to run twice: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev libcurl4-openssl-dev libssl-dev nlohmann-json3-dev
  libicu-dev zlib1g-dev libminizip-dev libplist-dev
  libprotobuf-dev protobuf-compiler libspdlog-dev libfmt-dev
  libcairo2-dev libpango1.0-dev fonts-noto-cjk fonts-material-design-icons-iconfont libstb-dev libjpeg-dev
  libcpp-httplib-dev libsdl2-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  libwebkit2gtk-4.1-dev xvfb xauth
  valgrind clang jq
)

if [ "${1:-}" = "--fuzz" ]; then
  packages+=(libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
