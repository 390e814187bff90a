// The end-to-end programs' main: a private X server for the whole program.
#include <gtest/gtest.h>
#include <QApplication>
#include <optional>

#include "player_run.h"
#include "xvfb_session.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    bool listing = testing::GTEST_FLAG(list_tests);
    std::optional<ss::e2e::XvfbSession> server;
    if (!listing) server.emplace(ss::e2e::kScreenWidth, ss::e2e::kScreenHeight);
    // Only tests that run need the display; listing them must work without one.
    if (listing) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
