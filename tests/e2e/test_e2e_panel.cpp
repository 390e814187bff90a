// The configuration panel as a user meets it: `/c` opens it, keys change the
// settings, Enter or Esc closes it, the store holds the sixteen values, and the
// next show plays by them.
#include <gtest/gtest.h>

#include "platform/registry.h"
#include "player_run.h"
#include "support/qt_test_support.h"

namespace ss::e2e {
namespace {

const char* const kValueNames[] = {
    "Seconds",      "Stretch",       "DisplayOrder",      "DesktopStart",
    "Loop",         "Mute",          "ShuffleMelody",     "Effect",
    "EffectSpeed",  "PlayOneRandom", "ExitMouseMove",     "ExitMouseButton",
    "ExitKeyboard", "ExitESC",       "UseCustomPlaylist", "DisableTwoMonitors"};
const char kKey[] = "Software\\Quorvane\\e2e show";

// Opens the panel on a package whose items stay a minute each and runs the
// key strokes, in one xdotool call, once the panel has the focus. (xdotool's
// "type" would take every later argument as text, so digits go as keys.)
void EditInPanel(PlayerRun& run, const QString& package, const QStringList& keys) {
    run.Start({"--package", package, "/c"});
    // A moment after the focus, so the panel has taken it before the first key.
    Xdotool(QStringList{"search", "--sync", "--onlyvisible", "--name", "^e2e show$", "windowfocus",
                        "--sync", "sleep", "0.3"} +
            keys);
}

TEST(E2ePanel, EnterSavesTheChangesAndTheNextShowPlaysByThem) {
    PlayerRun run;
    TestShow show;
    show.seconds = 60;
    const QString package = run.WritePackage(show);
    // Display time 1 s (Alt+D reaches the spin box), Random order (Alt+R), then
    // on the Effects page untick nothing and tick effects 1 and 3, and Enter.
    EditInPanel(run, package,
                {"key", "alt+d", "ctrl+a", "1", "alt+r", "ctrl+Tab", "ctrl+Tab", "ctrl+Home",
                 "space", "Down", "Down", "space", "Return"});
    ASSERT_TRUE(run.WaitForExit(8000)) << run.Stderr().toStdString();
    EXPECT_EQ(run.ExitCode(), 0);

    const RegistryTree store = Registry(run.RegistryFile().toStdString()).Load();
    for (const char* name : kValueNames) EXPECT_TRUE(store.Read(kKey, name).has_value()) << name;
    EXPECT_EQ(store.Read(kKey, "Seconds"), RegistryValue::FromNumber(1));
    EXPECT_EQ(store.Read(kKey, "DisplayOrder"), RegistryValue::FromNumber(1));
    EXPECT_EQ(store.Read(kKey, "Effect"), RegistryValue::FromString("\x01\x03\x73"));
    EXPECT_EQ(store.Read(kKey, "ExitESC"), RegistryValue::FromNumber(1))
        << "unchanged values are saved too";

    // The package says a minute per item; the stored second changes the picture soon.
    run.Start({"--package", package, "/s"});
    QColor first;
    ASSERT_TRUE(test::WaitUntil(
        [&] {
            first = CentreColor();
            return SameColor(first, kItemColors[0]) || SameColor(first, kItemColors[1]) ||
                   SameColor(first, kItemColors[2]);
        },
        3000))
        << run.Stderr().toStdString();
    EXPECT_TRUE(test::WaitUntil(
        [&] {
            const QColor now = CentreColor();
            return !SameColor(now, first) &&
                   (SameColor(now, kItemColors[0]) || SameColor(now, kItemColors[1]) ||
                    SameColor(now, kItemColors[2]));
        },
        5000));
    Xdotool({"key", "Escape"});
    EXPECT_TRUE(run.WaitForExit(4000));
}

TEST(E2ePanel, EscClosesAndSavesToo) {
    PlayerRun run;
    EditInPanel(run, run.WritePackage(TestShow{}), {"key", "alt+d", "ctrl+a", "2", "Escape"});
    ASSERT_TRUE(run.WaitForExit(8000)) << run.Stderr().toStdString();
    EXPECT_EQ(run.ExitCode(), 0);
    const RegistryTree store = Registry(run.RegistryFile().toStdString()).Load();
    EXPECT_EQ(store.Read(kKey, "Seconds"), RegistryValue::FromNumber(2));
    for (const char* name : kValueNames) EXPECT_TRUE(store.Read(kKey, name).has_value()) << name;
}

}  // namespace
}  // namespace ss::e2e
