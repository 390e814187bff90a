/*
 * Runs lists of arguments through ParseCommandLine and checks what it takes out, what it leaves as
 * the mode, and what it refuses. Its inputs are the arguments with the start name in front, the
 * window given by xscreensaver as text, and the path of the running executable. The xscreensaver
 * options are translated into the Windows forms /s and /p, so the rest of the program has one set
 * of modes to handle. StartsShow then works on the parsed result. Errors come as a
 * CommandLineError whose text is compared word for word.
 */
#include "host/command_line.h"

#include <gtest/gtest.h>

namespace ss {
namespace {

// The expected fields mirror the parsed CommandLine. Those with a default stand last, so most rows
// can leave them out, but a row that sets a later one has to spell out those before it.
struct CommandLineCase {
    const char* name;
    QStringList arguments;  // after the program path
    QString xscreensaverWindow;
    QString programFile;
    QString startName;
    QStringList modeArguments;
    bool help;
    bool verbose = false;
    bool version = false;
    bool choosePackage = false;
};

// Test listings show the case by its name.
void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << c.name; }

// Started through PATH as "saver.scr", running from its real place.
const QString kStartName = "saver.scr";
// Differs from the start name so that a mix-up of the two shows. Without a package the program
// file is this path and the start name is the first argument; --package replaces both. The two
// constants must stay above the table, which copies them while it is being initialised, in the
// order of declaration.
const QString kExecutable = "/opt/savers/saver.scr";

// Window ids may come in hex but are handed on in decimal: 0x2a00007 becomes 44040199 and 0x10
// becomes 16. A -window-id beats -root in either order, and a mode given outright beats the
// xscreensaver window. With -root that window is kept, as the number behind /s. Qt's options
// disappear together with their values, so ":1" or "fusion" is not mistaken for a mode.
const CommandLineCase kCases[] = {
    {"NoArguments", {}, "", kExecutable, kStartName, {}, false},
    {"ModeAndWindow", {"/p", "1234"}, "", kExecutable, kStartName, {"/p", "1234"}, false},
    {"PackageBeforeMode", {"--package", "a.scr", "/s"}, "", "a.scr", "a.scr", {"/s"}, false},
    {"PackageAfterMode", {"/s", "--package=b.EXE"}, "", "b.EXE", "b.EXE", {"/s"}, false},
    {"HelpAnywhere", {"/c", "--help"}, "", kExecutable, kStartName, {"/c"}, true},
    {"ShortHelp", {"-h"}, "", kExecutable, kStartName, {}, true},
    // Windows' forms of the modes are no options.
    {"ConfigurationWithItsWindow", {"/c:1234"}, "", kExecutable, kStartName, {"/c:1234"}, false},
    {"DashedModeWithItsWindow", {"-c:1234"}, "", kExecutable, kStartName, {"-c:1234"}, false},
    {"VerboseTakenOut",
     {"/s", "--verbose", "--package", "a.scr"},
     "",
     "a.scr",
     "a.scr",
     {"/s"},
     false,
     true},
    {"WindowIdInHex",
     {"-window-id", "0x2a00007"},
     "",
     kExecutable,
     kStartName,
     {"/p", "44040199"},
     false},
    {"WindowIdInDecimal", {"-window-id", "77"}, "", kExecutable, kStartName, {"/p", "77"}, false},
    {"RootIsTheFullScreenShow", {"-root"}, "", kExecutable, kStartName, {"/s"}, false},
    {"XscreensaverWindowWithoutMode", {}, "0x10", kExecutable, kStartName, {"/p", "16"}, false},
    {"RootFillsTheXscreensaverWindow",
     {"-root"},
     "0x10",
     kExecutable,
     kStartName,
     {"/s", "16"},
     false},
    {"ModeWinsOverXscreensaverWindow", {"/c"}, "0x10", kExecutable, kStartName, {"/c"}, false},
    // xscreensaver's settings program previews a saver with both.
    {"WindowIdWinsOverRoot",
     {"-root", "-window-id", "0x20"},
     "0x20",
     kExecutable,
     kStartName,
     {"/p", "32"},
     false},
    {"WindowIdWinsOverALaterRoot",
     {"-window-id", "0x20", "-root"},
     "",
     kExecutable,
     kStartName,
     {"/p", "32"},
     false},
    {"VersionTakenOut",
     {"--version", "/s"},
     "",
     kExecutable,
     kStartName,
     {"/s"},
     false,
     false,
     true},
    {"ChooseWithoutPackageAsks",
     {"--choose", "/s"},
     "",
     kExecutable,
     kStartName,
     {"/s"},
     false,
     false,
     false,
     true},
    // The desktop entry for a file passes --package: a named file is never asked for.
    {"ChooseWithPackageDoesNotAsk",
     {"/s", "--package", "a.scr", "--choose"},
     "",
     "a.scr",
     "a.scr",
     {"/s"},
     false},
    // Read before Qt takes out its own options.
    {"QtOptionsSkipped",
     {"-display", ":1", "--platform", "xcb", "-reverse", "/s", "-style", "fusion"},
     "",
     kExecutable,
     kStartName,
     {"/s"},
     false},
};

class CommandLineTable : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTable, TakesOutTheOwnOptions) {
    const CommandLineCase& c = GetParam();
    CommandLine line =
        ParseCommandLine(QStringList{kStartName} + c.arguments, c.xscreensaverWindow, kExecutable);
    EXPECT_EQ(line.ProgramFile, c.programFile);
    EXPECT_EQ(line.StartName, c.startName);
    EXPECT_EQ(line.Arguments, c.modeArguments);
    EXPECT_EQ(line.Help, c.help);
    EXPECT_EQ(line.Verbose, c.verbose);
    EXPECT_EQ(line.Version, c.version);
    EXPECT_EQ(line.ChoosePackage, c.choosePackage);
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineTable, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, OnlyXscreensaversPreviewFillsItsWindow) {
    // "-window-id 77" and "/p 77" leave the same mode arguments behind, so this flag is what tells
    // the two previews apart.
    const std::pair<QStringList, bool> cases[] = {
        {{"-window-id", "77"}, true},
        {{"-root", "-window-id", "77"}, true},
        {{"/p", "77"}, false},
        {{"-root"}, false},
    };
    for (const auto& [arguments, fills] : cases) {
        EXPECT_EQ(ParseCommandLine(QStringList{kStartName} + arguments, "", kExecutable)
                      .PreviewFillsWindow,
                  fills)
            << arguments.join(' ').toStdString();
    }
    // The window handed over by xscreensaver counts like -window-id, with no argument given at
    // all.
    EXPECT_TRUE(ParseCommandLine({kStartName}, "0x10", kExecutable).PreviewFillsWindow);
}

TEST(CommandLine, RejectsUnknownOptionsMissingValuesAndBadWindowIds) {
    // The message names the option as it was typed, so "-P" keeps its capital. Zero is a number
    // but no window id, and "12x" shows that the whole text has to be one. A good option in front
    // does not hide a bad one behind it.
    const struct {
        QStringList arguments;
        std::string message;
    } cases[] = {
        {{"--package"}, "--package needs a value"},
        {{"/s", "-window-id"}, "-window-id needs a value"},
        {{"-window-id", "zz"}, "not a window id: zz"},
        {{"-window-id", "0"}, "not a window id: 0"},
        {{"--bogus"}, "unknown option --bogus"},
        {{"--package", "a.scr", "--verbos", "/s"}, "unknown option --verbos"},
        {{"/s", "-bogus"}, "unknown option -bogus"},
        {{"--package=a.scr", "--help=x"}, "unknown option --help=x"},
        {{"/p"}, "/p needs a window id"},
        {{"-P"}, "-P needs a window id"},
        {{"/p", "abc"}, "not a window id: abc"},
        {{"/p", "0"}, "not a window id: 0"},
        {{"/p", "12x"}, "not a window id: 12x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        try {
            ParseCommandLine(QStringList{"ssplayer"} + c.arguments, {}, kExecutable);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // below, and the test framework reports it as a failure.
            ADD_FAILURE() << "accepted";
        } catch (const CommandLineError& error) {
            // The expected message is a std::string, so this compares the text and not two
            // pointers.
            EXPECT_EQ(error.what(), c.message);
        }
    }
    // A bad window from xscreensaver is an error of its own, even with no arguments to parse.
    EXPECT_THROW(ParseCommandLine({"ssplayer"}, "garbage", kExecutable), CommandLineError);
}

// Qt's platform and display options count before Qt exists: the player picks its
// platform and checks the display first.
TEST(CommandLine, KeepsQtsPlatformAndDisplay) {
    const CommandLine line = ParseCommandLine(
        {"ssplayer", "--platform", "wayland", "-display", ":3", "/s"}, {}, kExecutable);
    EXPECT_EQ(line.Platform, QStringLiteral("wayland"));
    EXPECT_EQ(line.Display, QStringLiteral(":3"));
    // Both options are recorded and yet leave no trace in the arguments, neither their names nor
    // their values. One dash works as well as two.
    EXPECT_EQ(line.Arguments, QStringList{"/s"});
    const CommandLine plain = ParseCommandLine({"ssplayer", "/s"}, {}, kExecutable);
    EXPECT_TRUE(plain.Platform.isEmpty());
    EXPECT_TRUE(plain.Display.isEmpty());
}

TEST(CommandLine, StartsShowForTheShowModeAndForAPresentation) {
    // The letter of the mode and the start name are matched in any case. A start name of Show.exe
    // begins the show without a mode, and even when the mode is /c.
    const struct {
        QString startName;
        QStringList arguments;
        bool show;
    } cases[] = {
        {"saver.scr", {"/s"}, true},
        {"saver.scr", {"-S", "77"}, true},
        {"saver.scr", {"-platform", "xcb", "/s"}, true},
        {"saver.scr", {"/c"}, false},
        {"saver.scr", {"/p", "77"}, false},
        {"saver.scr", {}, false},
        {"Show.exe", {}, true},
        {"Show.EXE", {"/c"}, true},
    };
    for (const auto& c : cases) {
        // The executable is the same in each case, so the differing answers can come just from the
        // start name and the arguments.
        const CommandLine line =
            ParseCommandLine(QStringList{c.startName} + c.arguments, {}, kExecutable);
        EXPECT_EQ(StartsShow(line), c.show)
            << (c.startName + ' ' + c.arguments.join(' ')).toStdString();
    }
}

}  // namespace
}  // namespace ss
