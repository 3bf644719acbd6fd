#!/usr/bin/env bash
# Sets up what the game needs, builds it and then plays or tests it.
#   ./run.sh play [game flags...]   install missing packages, build Release, start the game
#   ./run.sh test                   install missing packages, build Release, run every test
#                                   and a short benchmark smoke run, build the tree again
#                                   with clang and run its unit tests, then the unit and
#                                   headless integration tests again under AddressSanitizer
#                                   and UBSan, then each fuzz target for a few seconds.
#                                   Both Release builds treat warnings as errors.
#   ./run.sh test --fuzz-seconds N  the same with N seconds per fuzz target (default 5)
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-play}
[ $# -gt 0 ] && shift

# Debian packages the build, the game and the tests need.
packages=(
  build-essential cmake ninja-build pkg-config ccache
  libsdl2-dev libepoxy-dev libbullet-dev libopenal-dev libglm-dev libyaml-cpp-dev
  nlohmann-json3-dev libcurl4-openssl-dev libstb-dev libcli11-dev libfreetype-dev
  libharfbuzz-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dosis librsvg2-bin libgl1-mesa-dri libegl1 libegl-mesa0 libgles2
)
if [ "$mode" = test ]; then
  packages+=(xvfb xdotool xauth evilwm xfonts-base clang clang-format libclang-rt-dev)
  fuzz_seconds=5
  while [ $# -gt 0 ]; do
    case "$1" in
      --fuzz-seconds) fuzz_seconds=${2:?--fuzz-seconds needs a number}; shift 2 ;;
      *) echo "run.sh test: unknown option '$1' (only --fuzz-seconds N)" >&2; exit 2 ;;
    esac
  done
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "run.sh: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"

case "$mode" in
  play)
    exec ./build/release/app/leapline "$@"
    ;;
  test)
    ctest --preset release -j "$jobs" --timeout 600
    echo "== benchmark smoke run =="
    # Short: two seeds of the race-outcome table (RACE_OUTCOMES_SEEDS=10 for the full one).
    export RACE_OUTCOMES_SEEDS=${RACE_OUTCOMES_SEEDS:-2}
    export RACE_DEATHS_SEEDS=${RACE_DEATHS_SEEDS:-1}
    for b in ./build/release/bench/*/*_bench; do
      [ -x "$b" ] || continue
      "$b" --benchmark_min_time=0.01 --benchmark_counters_tabular=true
    done
    ./build/release/app/leapline --headless --bench --frames 600 --seed 1
    ./build/release/app/leapline --headless --bench --frames 2400 --seed 1 --autoplay --level 1
    # The same line from a window (plus frames presented, worst frame and draw calls),
    # briefly, on a private X server.
    bench_dir=$(mktemp -d)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 3>"$bench_dir/display" 2>/dev/null &
    xvfb_pid=$!
    for _ in $(seq 50); do [ -s "$bench_dir/display" ] && break; sleep 0.1; done
    DISPLAY=:$(cat "$bench_dir/display") ./build/release/app/leapline --bench --frames 400 --seed 1 --autoplay \
      --data-dir "$bench_dir" || echo "run.sh: the windowed benchmark did not run" >&2
    kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$bench_dir"

    # The second compiler: the same tree and warnings under clang; its unit tests only
    # (the integration and screen runs are GCC's above and add nothing compiler-specific).
    if command -v clang++ >/dev/null; then
      echo "== clang build =="
      cmake --preset clang-release >/dev/null
      cmake --build --preset clang-release -j "$jobs"
      ctest --preset clang-release -j "$jobs" --timeout 600 -LE 'screen|gl|integration'
    fi

    # Layout check: every C++ file of the tree as .clang-format lays it out
    # (LEAPLINE_FORMAT_CHECK=0 skips it while a change is in progress).
    if [ "${LEAPLINE_FORMAT_CHECK:-1}" = 1 ]; then
      echo "== format check =="
      tools/format-check
    fi

    # Unit and headless integration tests under the sanitizers, which stop at the first
    # report. Screen tests stay in the Release run: the software rasteriser under ASan is
    # too slow for them.
    echo "== sanitizer run (AddressSanitizer + UBSan) =="
    cmake --preset asan >/dev/null
    cmake --build --preset asan -j "$jobs"
    # The integration tests start up to 20 game processes each, about 0.5 GB apiece under
    # ASan: run only as many of them at once as the memory holds (one per 6 GB free), so
    # the kernel never kills a game mid-trace.
    avail_mb=$(awk '/MemAvailable/ {print int($2 / 1024)}' /proc/meminfo 2>/dev/null || echo 8192)
    heavy_jobs=$(( avail_mb / 6144 )); [ "$heavy_jobs" -lt 1 ] && heavy_jobs=1
    [ "$heavy_jobs" -gt "$jobs" ] && heavy_jobs=$jobs
    if ! { ctest --preset asan -j "$jobs" --timeout 900 -LE 'screen|integration' &&
           ctest --preset asan -j "$heavy_jobs" --timeout 900 -L integration -LE screen; }; then
      echo "run.sh: the sanitizer run failed. Each report above starts with 'ERROR: AddressSanitizer'," \
           "'ERROR: LeakSanitizer' or 'runtime error:' and its first frames in our code name the file and line." >&2
      exit 1
    fi

    echo "== fuzz smoke run (${fuzz_seconds} s a target) =="
    tests/fuzz/run.sh "$fuzz_seconds"
    ;;
  *)
    echo "usage: ./run.sh play [game flags...] | ./run.sh test" >&2
    exit 2
    ;;
esac
