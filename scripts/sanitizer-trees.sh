# The sanitizer build trees, configured the same way by scripts/test and scripts/fuzz.
# Sourced with ROOT set to the source folder.

# build-asan: clang with AddressSanitizer + UndefinedBehaviorSanitizer, the whole
# player with every test, and the fuzz targets (libraries carry libFuzzer's coverage
# hooks). -O1 keeps the fuzz targets quick while the stacks stay readable.
configure_asan_tree() {
  CC=clang CXX=clang++ cmake -S "$ROOT" -B "$ROOT/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DSSPLAYER_BUILD_BENCH=OFF \
    -DSSPLAYER_SANITIZE=address,undefined -DSSPLAYER_FUZZ=ON >/dev/null
}

FUZZ_TARGETS=(package_reader chunk_extract ui_string_table registry manifest
              swf_frame_size swf_frame_reports gif picture)

# build-tsan: ThreadSanitizer over the show, the player included for its end-to-end tests.
configure_tsan_tree() {
  cmake -S "$ROOT" -B "$ROOT/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DSSPLAYER_BUILD_BENCH=OFF -DSSPLAYER_SANITIZE=thread >/dev/null
}

# The show: its window, scheduler, transitions, media and GIF timers, and the player
# for the end-to-end tests of the show, the panel and the windows.
TSAN_TARGETS=(ssplayer test_transitions test_item_scheduler test_exit_conditions test_saver_window
              test_two_monitors test_e2e_show)
