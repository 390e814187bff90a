// The player's command line as a shell user meets it: mistakes and a missing display
// are answered in one line before Qt starts, and output that cannot be written fails.
#include <gtest/gtest.h>
#include <QProcess>

#include "player_run.h"

namespace ss::e2e {
namespace {

// Each table row becomes one run of the player: the parameterized test writes a real package, puts
// its path into the arguments, waits for the exit, then compares status and stderr. A separate
// test sends standard output to a full device.
struct LineCase {
    const char* name;
    QStringList arguments;  // "SAVER" stands for a saver file
    // False takes DISPLAY out of the player's environment; true leaves the test server's in place.
    bool display;
    int status;
    QString line;
};

// Test listings show the case by its name.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// Status 2 answers a faulty command line, 1 a display that cannot be used. UnknownOption has no
// DISPLAY either and still expects 2, so the arguments must be judged first. The last case keeps a
// working DISPLAY, so an error naming :4095 shows that -display overrides it.
const LineCase kLineCases[] = {
    {"UnknownOption",
     {"--bogus"},
     false,
     2,
     "ssplayer: unknown option --bogus (see ssplayer --help)"},
    {"MistypedOptionIsNoMode",
     {"--package", "SAVER", "--verbos", "/s"},
     true,
     2,
     "ssplayer: unknown option --verbos (see ssplayer --help)"},
    {"PreviewWithoutWindow",
     {"--package", "SAVER", "/p"},
     true,
     2,
     "ssplayer: /p needs a window id (see ssplayer --help)"},
    {"PreviewWithAWord",
     {"--package", "SAVER", "/p", "abc"},
     true,
     2,
     "ssplayer: not a window id: abc (see ssplayer --help)"},
    {"NoDisplay",
     {"--package", "SAVER", "/s"},
     false,
     1,
     "ssplayer: no X display to show on: DISPLAY is not set"},
    {"ADisplayThatIsNotThere",
     {"-display", ":4095", "--package", "SAVER", "/s"},
     true,
     1,
     "ssplayer: cannot open the X display :4095"},
};

class E2eCommandLine : public testing::TestWithParam<LineCase> {};

TEST_P(E2eCommandLine, AnswersInOneLineWithItsStatus) {
    const LineCase& c = GetParam();
    PlayerRun run;
    QStringList arguments = c.arguments;
    arguments.replaceInStrings(QStringLiteral("SAVER"), run.WritePackage(TestShow{}));
    QProcessEnvironment env;
    // Start removes a variable whose value is empty, so DISPLAY is unset rather than blank.
    if (!c.display) env.insert(QStringLiteral("DISPLAY"), QString());
    run.Start(arguments, env);
    ASSERT_TRUE(run.WaitForExit(10000));
    EXPECT_EQ(run.ExitCode(), c.status);
    // Equality, not a search: a further warning on stderr fails the case too.
    EXPECT_EQ(run.Stderr(), c.line + QLatin1Char('\n'));
}

INSTANTIATE_TEST_SUITE_P(Mistakes, E2eCommandLine, testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(E2eCommandLine, OutputThatCannotBeWrittenIsAFailure) {
    for (const char* option : {"--help", "--version"}) {
        QProcess player;
        // Opening /dev/full succeeds and each write to it fails with ENOSPC, so the player can
        // notice only by checking its output.
        player.setStandardOutputFile(QStringLiteral("/dev/full"));
        player.start(QStringLiteral(SSPLAYER_BIN), {QString::fromLatin1(option)});
        ASSERT_TRUE(player.waitForFinished(10000));
        EXPECT_EQ(player.exitCode(), 1) << option;
        EXPECT_EQ(QString::fromLocal8Bit(player.readAllStandardError()),
                  QStringLiteral("ssplayer: cannot write to standard output: No space left on "
                                 "device\n"))
            << option;
    }
}

}  // namespace
}  // namespace ss::e2e
