#!/usr/bin/env bash
# Lumi's commands: ./lumi.sh run | test | build | bench | deps | format
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD
JOBS=${JOBS:-$(nproc)}

PACKAGES=(build-essential cmake pkg-config g++ libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-wqy-microhei fontconfig
  libfontconfig-dev libgif-dev libavformat-dev libavcodec-dev libswscale-dev libswresample-dev
  libavutil-dev libcurl4-openssl-dev nlohmann-json3-dev libsqlite3-dev libzip-dev libssl-dev
  libcpp-httplib-dev ffmpeg espeak-ng curl openssl xvfb xauth)

deps() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "lumi.sh: installing ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "lumi.sh: missing Debian packages; install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 2
  fi
}

build() { # build DIR [cmake args...]
  local dir=$1; shift
  cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

case "${1:-}" in
  deps) deps ;;
  build) deps; build build/release ;;
  run)
    shift
    deps
    build build/release -DLUMI_BUILD_TESTS=OFF -DLUMI_BUILD_BENCH=OFF
    exec build/release/app/lumi "$@"
    ;;
  test)
    deps
    build build/asan -DLUMI_SANITIZE=ON -DLUMI_BUILD_BENCH=OFF
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    cd build/asan && ctest --output-on-failure -j "$JOBS" --timeout 600
    ;;
  bench)
    shift
    deps
    build build/release -DLUMI_BUILD_TESTS=OFF
    for b in build/release/bench/*_bench; do "$b" "$@"; done
    ;;
  format) find engine app tools tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i ;;
  *) echo "usage: ./lumi.sh run [app args] | test | build | bench | deps | format" >&2; exit 2 ;;
esac
