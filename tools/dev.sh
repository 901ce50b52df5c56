#!/usr/bin/env bash
# Sets up, builds, runs and tests RUVO on Debian.
#   tools/dev.sh run    install what is missing, build, start a simulated DSP and RUVO
#   tools/dev.sh test   install what is missing, build, run the test suite
#   tools/dev.sh asan   the test suite built with AddressSanitizer and UBSan
# With CI=true in the environment, warnings fail the build.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
    cmake ninja-build g++ lld pkg-config clang-format
    qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libgl-dev
    qt6-svg-dev
    libhidapi-dev libudev-dev
    dpkg-dev appstream desktop-file-utils
    librtaudio-dev libkissfft-dev libsamplerate0-dev
    fonts-noto-cjk fonts-dejavu-core
    xvfb xauth qt6-translations-l10n
)

install_missing() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {
    local dir=$1; shift
    local werror=OFF
    [ "${CI:-}" = "true" ] && werror=ON
    cmake -S . -B "$dir" -G Ninja -DRUVO_WERROR=$werror "$@"
    cmake --build "$dir" -j"$(nproc)"
}

run_tests() {
    local dir=$1
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
}

cmd=${1:-}
case "$cmd" in
run)
    install_missing
    build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    # A simulated 16-in/16-out DSP, plugged in for as long as RUVO runs. Its presets persist.
    state="${XDG_STATE_HOME:-$HOME/.local/state}/ruvo-dspsim"
    mkdir -p "$state"
    build/sim/ruvo-dspsim --pid 0x0103 --serial SIM0001 --flash "$state/flash-0103.bin" &
    sim=$!
    trap 'kill $sim 2>/dev/null || true' EXIT
    if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
        build/app/ruvo
    else
        xvfb-run -a -s "-screen 0 1920x1080x24" build/app/ruvo
    fi
    ;;
test)
    install_missing
    build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    run_tests build
    ;;
asan)
    install_missing
    build build-asan -DCMAKE_BUILD_TYPE=Debug -DRUVO_SANITIZE=ON -DRUVO_BUILD_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 run_tests build-asan
    ;;
*)
    echo "usage: $0 run|test|asan" >&2
    exit 2
    ;;
esac
