// The end-to-end programs' main: a private X server for the whole program.
#include <gtest/gtest.h>
#include <QApplication>
#include <optional>

#include "player_run.h"
#include "xvfb_session.h"

#if defined(__SANITIZE_THREAD__)
// This program starts Xvfb and the player with QProcess, whose vfork-style clone
// leaves the sanitizer's after-fork step to this process: from then on it no longer
// sees its own locks, and every report it makes is a false one. The player is what
// the ThreadSanitizer run checks; a TSAN_OPTIONS setting still overrides this.
extern "C" const char* __tsan_default_options() { return "report_bugs=0"; }
#endif

// A program may ask for another screen, cut into monitors side by side.
#ifndef SSPLAYER_E2E_SCREEN
#define SSPLAYER_E2E_SCREEN ss::e2e::kScreenWidth, ss::e2e::kScreenHeight, 1
#endif

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    bool listing = testing::GTEST_FLAG(list_tests);
    std::optional<ss::e2e::XvfbSession> server;
    if (!listing) server.emplace(SSPLAYER_E2E_SCREEN);
    // Only tests that run need the display; listing them must work without one.
    if (listing) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
