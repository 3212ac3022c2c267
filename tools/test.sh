#!/usr/bin/env bash
# Runs every test: the format check, the release build's whole suite, the
# whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# the threaded tests under ThreadSanitizer, and the Windows cross build's
# tests under Wine.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${CINDRAVEL_BUILD_DIR:-$root/build}"
jobs=$(nproc)

run_ctest() {
  ctest --test-dir "$1" --output-on-failure -j "$jobs" "${@:2}"
}

configure_and_build() {
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -G Ninja "$@" > /dev/null
  cmake --build "$dir"
}

echo "== Format"
"$root/tools/check-format.sh"

echo "== Sanitizers: address, undefined"
configure_and_build "$root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCINDRAVEL_SANITIZE="address,undefined" -DCINDRAVEL_BUILD_PLUGIN=OFF
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_ctest "$root/build-asan"

echo "== Sanitizers: address, undefined (host binding and editor on the framework)"
cmake -S "$root" -B "$root/build-asan-plugin" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCINDRAVEL_SANITIZE="address,undefined" -DCINDRAVEL_BUILD_PLUGIN=ON > /dev/null
cmake --build "$root/build-asan-plugin" --target host_tests gui_tests
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 "$root/build-asan-plugin/tests/host_tests"
# The editor tests run on the path of a graphics card: the switch keeps the
# OpenGL context (its render thread, its teardown at close) on Mesa's
# software renderer. Allocation stacks unwound through the system's OpenGL
# driver (which keeps no frame pointers) let the leak check tell the
# driver's own memory from ours (tests/gui/lsan.supp); ten frames reach its
# GLX library, and a shorter stack unwinds in half the time of the default
# thirty. Mesa's software renderer runs without its code generator
# (softpipe): code that LLVM generates registers unwind tables, and that
# unwinder, running at every allocation here, deadlocks inside the
# allocator (an llvmpipe run hung so at its first shader).
run_gui_tests_asan() {
  CINDRAVEL_OPENGL_ON_SOFTWARE=1 GALLIUM_DRIVER=softpipe \
    ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0:malloc_context_size=10 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS="suppressions=$root/tests/gui/lsan.supp" \
    xvfb-run -a -s "-screen 0 1920x1080x24" "$root/build-asan-plugin/tests/gui_tests" --gtest_brief=1 "$@"
}
run_gui_tests_asan
# The same check must still fail on a leak of ours made with the OpenGL
# driver loaded (a test that leaks on purpose, disabled in the suite).
leak_log="$root/build-asan-plugin/leak-on-purpose.log"
if run_gui_tests_asan --gtest_also_run_disabled_tests --gtest_filter='LeakCheck.*' > "$leak_log" 2>&1 ||
  ! grep -A4 "Direct leak of 64 byte" "$leak_log" | grep -q "OurOwnLeakFailsTheCheck"; then
  cat "$leak_log"
  echo "The leak check did not report the test's own leak" >&2
  exit 1
fi

echo "== Sanitizer: thread (threaded tests)"
configure_and_build "$root/build-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCINDRAVEL_SANITIZE=thread -DCINDRAVEL_BUILD_PLUGIN=OFF
TSAN_OPTIONS=halt_on_error=1 run_ctest "$root/build-tsan" -R Threaded

echo "== Release build: every test"
cmake --build "$build"
run_ctest "$build"

echo "== Windows build under Wine: every test"
"$root/tools/build-windows.sh"
# Wine makes no window without a display, and every program in a prefix
# shares the desktop of the first: the build's test discovery ran without
# one, so its server is let go, and the whole run shares one display.
win_build="${CINDRAVEL_WIN_BUILD_DIR:-$root/build-windows}"
WINEPREFIX="$win_build/wineprefix" /usr/lib/wine/wineserver -w
xvfb-run -a -s "-screen 0 1920x1080x24" \
  ctest --test-dir "$win_build" --output-on-failure -j "$jobs"
