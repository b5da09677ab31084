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
  libcpp-httplib-dev ffmpeg espeak-ng librsvg2-bin curl openssl xvfb xauth)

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

# Starts the stand-in server on a free loopback port over the packed content and points the app
# at it through the LUMI_* settings. The server stops when this script ends.
start_devserver() { # start_devserver BUILD_DIR
  local dir=$1 out
  mkdir -p "$dir/run"
  out="$dir/run/devserver.out"
  : >"$out"
  "$dir/tools/lumi-devserver/lumi-devserver" --port 0 --content "$dir/packages" \
    --db "$dir/run/devserver.sqlite" >"$out" 2>"$dir/run/devserver.log" &
  DEVSERVER_PID=$!
  trap 'kill $DEVSERVER_PID 2>/dev/null || true' EXIT
  local base=""
  for _ in $(seq 1 100); do
    base=$(sed -n 's/^lumi-devserver listening on //p' "$out" | head -n 1)
    [ -n "$base" ] && break
    sleep 0.1
  done
  if [ -z "$base" ]; then
    echo "lumi.sh: the stand-in server did not start; see $dir/run/devserver.log" >&2
    exit 1
  fi
  echo "lumi.sh: stand-in server at $base (SMS codes are printed to $dir/run/devserver.log)"
  export LUMI_API_BASE=$base LUMI_CONTENT_BASE=$base LUMI_FALLBACK_CONTENT_BASE=$base/fallback
  export LUMI_LOG_BASE=$base LUMI_SERVICE_URL=$base/service/contact
}

pack() { # pack BUILD_DIR: the package tree the stand-in server serves
  local dir=$1
  "$dir/tools/lumi-pack/lumi-pack" --content "$ROOT/content" --out "$dir/packages" \
    --media "$dir/media/package" >/dev/null
}

case "${1:-}" in
  deps) deps ;;
  build) deps; build build/release ;;
  run)
    shift
    deps
    build build/release -DLUMI_BUILD_TESTS=OFF -DLUMI_BUILD_BENCH=OFF
    pack build/release
    start_devserver build/release
    build/release/app/lumi "$@"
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
