// The show over two monitors side by side, as xrandr declares them on one wide
// screen: the pointer stays hidden on both, and an input that ends the show on
// the second monitor ends it as on the first.
#include <gtest/gtest.h>

#include "player_run.h"
#include "pointer_image.h"
#include "support/qt_test_support.h"

namespace ss::e2e {
namespace {

// The two monitors of the test screen, 1920 x 1080 each (see CMakeLists.txt).
constexpr int kMonitorWidth = 1920;
constexpr QPoint kSecondCentre(kMonitorWidth + kMonitorWidth / 2, 540);

// Relative moves stay where they end: from the top-left corner to `x`, `y`.
void PointerTo(int x, int y) {
    Xdotool({"mousemove_relative", "--sync", "--", "-9999", "-9999", "mousemove_relative", "--sync",
             QString::number(x), QString::number(y)});
}

struct SecondMonitorInput {
    const char* name;
    TestShow show;
    QStringList input;  // xdotool arguments, with the pointer on the second monitor
};

// Test listings show the case by its name.
void PrintTo(const SecondMonitorInput& c, std::ostream* os) { *os << c.name; }

TestShow EndedBy(bool button, bool keyboard) {
    TestShow show;
    show.exitMouseButton = button;
    show.exitKeyboard = keyboard;
    show.exitEsc = false;
    show.seconds = 30;
    return show;
}

// Without a window manager a key goes to the window under the pointer.
const SecondMonitorInput kInputs[] = {
    {"Click", EndedBy(true, false), {"click", "1"}},
    {"KeyWithThePointerThere", EndedBy(false, true), {"key", "a"}},
};

class E2eTwoMonitors : public testing::TestWithParam<SecondMonitorInput> {};

TEST_P(E2eTwoMonitors, InputOnTheSecondMonitorEndsTheShowAndTheBannerFollows) {
    const SecondMonitorInput& c = GetParam();
    PlayerRun run;
    run.Start({"--package", run.WritePackage(ShowWithExitBanner(c.show)), "/s"});
    ASSERT_TRUE(test::WaitUntil([] { return SameColor(CentreColor(), kItemColors[0]); }, 5000))
        << run.Stderr().toStdString();
    PointerTo(kSecondCentre.x(), kSecondCentre.y());
    Xdotool(c.input);
    ASSERT_TRUE(test::WaitUntil([] { return SameColor(CentreColor(), kBannerColor); }, 4000))
        << run.Stderr().toStdString();
    EXPECT_FALSE(run.WaitForExit(200)) << "exit status " << run.ExitCode() << "\n"
                                       << run.Stderr().toStdString();
    // A click on the banner, at the first monitor's centre, opens its address and ends.
    Xdotool({"mousemove", "--sync", "960", "540", "click", "1"});
    ASSERT_TRUE(run.WaitForExit(4000));
    EXPECT_EQ(run.ExitCode(), 0) << run.Stderr().toStdString();
    EXPECT_EQ(run.OpenedAddresses(), QStringList{"1|https://example.org/banner?a=1&b=2"});
}

INSTANTIATE_TEST_SUITE_P(Inputs, E2eTwoMonitors, testing::ValuesIn(kInputs),
                         [](const auto& info) { return std::string(info.param.name); });

// A move shows the pointer when moves do not end the show: it rests where it is.
TEST(E2eTwoMonitorsPointer, IsHiddenOverTheSecondMonitor) {
    PlayerRun run;
    PointerTo(kSecondCentre.x(), kSecondCentre.y());
    run.Start({"--package", run.WritePackage(TestShow{}), "/s"});
    ASSERT_TRUE(test::WaitUntil([] { return SameColor(CentreColor(), kItemColors[0]); }, 5000))
        << run.Stderr().toStdString();
    EXPECT_FALSE(PointerVisible());
    EXPECT_FALSE(test::WaitUntil(PointerVisible, 300)) << "it stays hidden";
    Xdotool({"key", "Escape"});
    ASSERT_TRUE(run.WaitForExit(4000));
}

}  // namespace
}  // namespace ss::e2e
