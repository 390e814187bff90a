# The sanitizer build trees, configured the same way by scripts/test and scripts/fuzz.
# Sourced with ROOT set to the source folder.

# build-asan: clang with AddressSanitizer + UndefinedBehaviorSanitizer, the whole
# program (player, sspack, the Flash host plugin) with every test, and the fuzz
# targets (libraries carry libFuzzer's coverage hooks). -O1 keeps the fuzz targets
# quick while the stacks stay readable. Benchmarks measure the normal build only.
configure_asan_tree() {
  CC=clang CXX=clang++ cmake -S "$ROOT" -B "$ROOT/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DSSPLAYER_TESTS_ONLY=OFF -DSSPLAYER_BUILD_BENCH=OFF \
    -DSSPLAYER_SANITIZE=address,undefined -DSSPLAYER_FUZZ=ON >/dev/null
}

FUZZ_TARGETS=(package_reader chunk_extract ui_string_table registry manifest
              swf_frame_size swf_frame_reports gif picture frame_composition)

# build-tsan: ThreadSanitizer over the show: the transition worker, which shares
# frames with the window, the window with its scheduler and item display, the media
# players and their timers, the GIF and Flash item timers; then the player itself,
# driven by the end-to-end tests. The whole program is configured, but only
# TSAN_TARGETS and TSAN_E2E_TARGETS are built; its runs are the tests built here.
configure_tsan_tree() {
  cmake -S "$ROOT" -B "$ROOT/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DSSPLAYER_TESTS_ONLY=OFF -DSSPLAYER_BUILD_BENCH=OFF -DSSPLAYER_SANITIZE=thread >/dev/null
}

TSAN_TARGETS=(test_transitions test_item_scheduler test_exit_conditions test_show_window
              test_two_monitors test_frame_view test_music_playlist test_enter_sound
              test_video_item_player test_media_players test_flash_timing test_extraction_job
              test_item_display
              ss_serial_qt_pool)
TSAN_E2E_TARGETS=(ssplayer test_e2e_show test_e2e_media test_e2e_hostile test_e2e_sound test_e2e_monitors)
