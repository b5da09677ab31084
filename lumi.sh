#!/usr/bin/env bash
# Lumi's commands: ./lumi.sh run | test | build | bench | fuzz | deps | format
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD
JOBS=${JOBS:-$(nproc)}
BUILD=${LUMI_BUILD_ROOT:-build}

PACKAGES=(build-essential cmake pkg-config g++ libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-wqy-microhei fontconfig
  libfontconfig-dev libgif-dev libavformat-dev libavcodec-dev libswscale-dev libswresample-dev
  libavutil-dev libpng-dev libcurl4-openssl-dev nlohmann-json3-dev libsqlite3-dev libzip-dev libssl-dev
  libcpp-httplib-dev ffmpeg espeak-ng librsvg2-bin curl openssl xvfb xauth clang-format
  libwebkit2gtk-4.1-dev)
# Only `fuzz` needs these: clang and its libFuzzer and sanitizer runtimes.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)

deps() { # deps [PACKAGE...]: the given packages, or the build's
  local missing=() wanted=("$@")
  [ ${#wanted[@]} -eq 0 ] && wanted=("${PACKAGES[@]}")
  for p in "${wanted[@]}"; do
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

# One build folder per configuration, and every option given each time: CMake keeps an option in
# the folder's cache, so a folder shared by two commands would build one with the other's choice
# (a build without tests after a run, say).
build() { # build DIR TESTS BENCH SANITIZE (each ON or OFF)
  local dir=$1
  cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMI_BUILD_TESTS="$2" \
    -DLUMI_BUILD_BENCH="$3" -DLUMI_SANITIZE="$4" >/dev/null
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

# Builds the libFuzzer targets with clang into build/fuzz and runs each for SECONDS (default 60),
# at most two at once. New corpus entries go to build/fuzz/corpus/<target>, crashes to
# build/fuzz/crashes/<target>; copy a crash into tests/fuzz/<target>/crashes once it is mended.
fuzz() { # fuzz [SECONDS]
  local seconds=${1:-60} dir=build/fuzz
  deps "${PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
  CC=clang CXX=clang++ cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMI_FUZZ=ON \
    -DLUMI_BUILD_TESTS=OFF -DLUMI_BUILD_BENCH=OFF >/dev/null
  cmake --build "$dir" -j "$JOBS" --target lumi_fuzz_targets
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  local status=0 t pid
  fuzz_one() {
    mkdir -p "$dir/corpus/$1" "$dir/crashes/$1"
    "$dir/tests/fuzz/targets/fuzz_$1" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$dir/crashes/$1/" "$dir/corpus/$1" \
      "tests/fuzz/$1/corpus" >"$dir/fuzz_$1.log" 2>&1
  }
  # Two at a time: the scene reader on one core, the other two one after the other.
  fuzz_one scene &
  pid=$!
  fuzz_one manifest || status=1
  fuzz_one reply || status=1
  wait "$pid" || status=1
  for t in scene manifest reply; do
    echo "== $t: $(grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)|^Done|cov:' "$dir/fuzz_$t.log" | tail -3 | tr '\n' ' ')"
  done
  [ $status -eq 0 ] || echo "lumi.sh: a fuzz target failed; see $dir/fuzz_*.log and $dir/crashes/" >&2
  return $status
}

pack() { # pack BUILD_DIR: the package tree the stand-in server serves
  local dir=$1
  "$dir/tools/lumi-pack/lumi-pack" --content "$ROOT/content" --out "$dir/packages" \
    --media "$dir/media/package" >/dev/null
}

case "${1:-}" in
  deps) deps ;;
  build) deps; build "$BUILD/release" ON ON OFF ;;
  run)
    shift
    deps
    build "$BUILD/app" OFF OFF OFF
    pack "$BUILD/app"
    start_devserver "$BUILD/app"
    "$BUILD/app/app/lumi" "$@"
    ;;
  test)
    deps
    build "$BUILD/asan" ON OFF ON
    # Leaks count, except the third-party ones that the suppressions file names with its reasons;
    # CTest sets the same for each test, and these also cover the test listing it runs first.
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
    export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$ROOT/cmake/lsan.supp:print_suppressions=0}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    cd "$BUILD/asan" && ctest --output-on-failure -j "$JOBS" --timeout 600
    ;;
  bench)
    shift
    deps
    build "$BUILD/bench" OFF ON OFF
    for b in "$BUILD"/bench/bench/*_bench; do "$b" "$@"; done
    ;;
  fuzz) shift; fuzz "$@" ;;
  format) find engine app tools tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i ;;
  *) echo "usage: ./lumi.sh run [app args] | test | build | bench | fuzz [seconds] | deps | format" >&2; exit 2 ;;
esac
