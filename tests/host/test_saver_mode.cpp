// The mode the command line asks for, the full-screen window's placement and the
// password check.
#include "host/saver_mode.h"

#include <gtest/gtest.h>
#include <QWidget>

#include "host/mode_runs.h"
#include "platform/registry.h"
#include "show/show_mode.h"
#include "show/show_window.h"
#include "support/registry_writes.h"
#include "support/temp_config_folder.h"

namespace ss {
namespace {

// Builds a command line without a real process. The name goes into both ProgramFile and StartName,
// and it is copied to the first before it is moved into the second; in the other order ProgramFile
// would receive a moved-from string.
CommandLine LineOf(QStringList arguments, QString startName = QStringLiteral("saver.scr")) {
    CommandLine line;
    line.ProgramFile = startName;
    line.StartName = std::move(startName);
    line.Arguments = std::move(arguments);
    return line;
}

// Only the first argument counts, so the "99" after "/p" has no effect on the letter. "s" and "/"
// are too short to have a second character and give an empty letter, as an empty list does.
TEST(ScreenSaverModeLetter, IsTheCharacterAfterTheFirst) {
    const std::pair<QStringList, QString> cases[] = {
        {{"/s"}, "S"}, {{"-s"}, "S"},      {{"/S"}, "S"},       {{"s"}, ""},   {{}, ""},
        {{"/"}, ""},   {{"/c:1234"}, "C"}, {{"/p", "99"}, "P"}, {{"xa"}, "A"},
    };
    for (const auto& [arguments, letter] : cases)
        EXPECT_EQ(ModeLetterOf(arguments), letter) << arguments.join(' ').toStdString();
}

// One row of the mode table. The name ends up in the test's name, so it must be unique among the
// rows.
struct ModeCase {
    const char* name;
    QStringList arguments;
    ModeKind kind;
};

// Test listings show the case by its name.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

// Upper and lower case, and a slash or a dash, lead to the same mode. Without a letter the mode is
// Configuration, which covers both the empty list and the lone "s".
const ModeCase kModes[] = {
    {"SlashS", {"/s"}, ModeKind::Show},
    {"DashUpperS", {"-S"}, ModeKind::Show},
    {"PreviewWithoutWindow", {"/p"}, ModeKind::Preview},
    {"PreviewWithNonNumericWindow", {"/p", "abc"}, ModeKind::Preview},
    {"Configuration", {"/c"}, ModeKind::Configuration},
    {"NoArgument", {}, ModeKind::Configuration},
    {"LoneLetterIsConfiguration", {"s"}, ModeKind::Configuration},
    {"PasswordChange", {"/a"}, ModeKind::PasswordChange},
};

class ScreenSaverActivation : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ScreenSaverActivation, RunsTheActivationTheModeAsksFor) {
    const SaverMode mode = ModeOf(LineOf(GetParam().arguments));
    EXPECT_EQ(mode.Kind, GetParam().kind);
    // A preview that has no usable window number gets -1. This differs from the 0 of a show
    // without a number, which means a window of its own.
    if (GetParam().arguments.value(0) == QLatin1String("/p")) {
        EXPECT_EQ(mode.Window, -1) << "a preview without a window id stays out of other windows";
    }
}

// The generator uses the row's name, so a failing test can be found in the table without counting
// rows.
INSTANTIATE_TEST_SUITE_P(Modes, ScreenSaverActivation, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

// The number is read from the second argument, and a leading space is accepted: " 99" gives 99.
// "/c" counts as coming from the display properties, while the unknown letter in "/x" does not.
TEST(ScreenSaver, TheWindowAfterTheModeIsThePreviewsParentOrTheShowsHost) {
    EXPECT_EQ(ModeOf(LineOf({"/p", " 99"})).Window, 99);
    EXPECT_EQ(ModeOf(LineOf({"/s", "4321"})).Window, 4321);
    EXPECT_EQ(ModeOf(LineOf({"/s"})).Window, 0) << "a full-screen window of its own";
    EXPECT_TRUE(ModeOf(LineOf({"/c"})).FromDisplayProperties);
    EXPECT_FALSE(ModeOf(LineOf({"/x"})).FromDisplayProperties);
}

TEST(ScreenSaver, FullScreenMakesTheFormFramelessAndOnTop) {
    ShowWindow form(QStringLiteral("saver.scr"), ShowMode{});
    // Place() is called without Start(), so the flags can be checked although no package file
    // exists under that name.
    form.Place();
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form.windowState() & Qt::WindowFullScreen);
}

TEST(ScreenSaver, ActivatedDirectlyTheShowIgnoresTheArguments) {
    // A presentation (a copy named *.EXE) is the show this way; a number after the
    // mode is no host window then.
    for (const QStringList& arguments : {QStringList{"/x", "12345"}, QStringList{"/s", "12345"}}) {
        // The start name decides here. With "saver.scr" a number after "/s" becomes the host
        // window, while "talk.exe" makes the run a presentation, which is a show whatever the
        // letter and keeps the window at 0.
        const SaverMode mode = ModeOf(LineOf(arguments, QStringLiteral("talk.exe")));
        EXPECT_EQ(mode.Kind, ModeKind::Show) << arguments.join(' ').toStdString();
        EXPECT_TRUE(mode.Presentation);
        EXPECT_EQ(mode.Window, 0);
        ShowWindow form(QStringLiteral("talk.exe"), ShowMode{.Presentation = true});
        EXPECT_NO_THROW(form.Place());
        EXPECT_TRUE(form.windowState() & Qt::WindowFullScreen);
    }
}

TEST(ScreenSaver, PasswordChangeRequestsTheEnd) {
    // The result is the exit status, and 0 means that the run ended normally. The same arguments
    // are used for the line and for the mode, so the two agree.
    EXPECT_EQ(RunMode(LineOf({"/a"}), ModeOf(LineOf({"/a"}))), 0);
}

TEST(ScreenSaver, VerifyPasswordNeverKeepsTheSaverOpen) {
    // With a password asked for but no verifier on this system, the saver must
    // still close: staying open would lock the user out of their own desktop.
    ss::test::TempConfigFolder config;
    // The setting is written before the modes are worked out, so that they can take it into
    // account.
    test::WriteNumber(Registry::CurrentUser(), "Control Panel\\Desktop", "ScreenSaveUsePassword",
                      1);
    for (const char* mode : {"/s", "/p", "/c"}) {
        const SaverMode saverMode = ModeOf(LineOf({mode}));
        // The check gets the answer that the mode itself gave about asking for a password, so both
        // steps are covered for each of the three letters.
        EXPECT_TRUE(PasswordAllowsClose(ShowMode{.AsksPassword = saverMode.AsksPassword})) << mode;
    }
}

}  // namespace
}  // namespace ss
