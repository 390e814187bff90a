#include "host/command_line.h"

#include <gtest/gtest.h>

namespace ss {
namespace {

struct CommandLineCase {
    const char* name;
    QStringList arguments;  // after the program path
    QString xscreensaverWindow;
    QString programFile;
    QStringList modeArguments;
    bool help;
};

// Test listings show the case by its name.
void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << c.name; }

const CommandLineCase kCases[] = {
    {"NoArguments", {}, "", "/usr/bin/ssplayer", {}, false},
    {"ModeAndWindow", {"/p", "1234"}, "", "/usr/bin/ssplayer", {"/p", "1234"}, false},
    {"PackageBeforeMode", {"--package", "a.scr", "/s"}, "", "a.scr", {"/s"}, false},
    {"PackageAfterMode", {"/s", "--package=b.EXE"}, "", "b.EXE", {"/s"}, false},
    {"HelpAnywhere", {"/c", "--help"}, "", "/usr/bin/ssplayer", {"/c"}, true},
    {"WindowIdInHex", {"-window-id", "0x2a00007"}, "", "/usr/bin/ssplayer", {"/p", "44040199"}, false},
    {"WindowIdInDecimal", {"-window-id", "77"}, "", "/usr/bin/ssplayer", {"/p", "77"}, false},
    {"RootIsTheFullScreenShow", {"-root"}, "", "/usr/bin/ssplayer", {"/s"}, false},
    {"XscreensaverWindowWithoutMode", {}, "0x10", "/usr/bin/ssplayer", {"/p", "16"}, false},
    {"RootFillsTheXscreensaverWindow", {"-root"}, "0x10", "/usr/bin/ssplayer", {"/s", "16"}, false},
    {"ModeWinsOverXscreensaverWindow", {"/c"}, "0x10", "/usr/bin/ssplayer", {"/c"}, false},
};

class CommandLineTable : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTable, TakesOutTheOwnOptions) {
    const CommandLineCase& c = GetParam();
    CommandLine line = ParseCommandLine(QStringList{"/usr/bin/ssplayer"} + c.arguments, c.xscreensaverWindow);
    EXPECT_EQ(line.ProgramFile, c.programFile);
    EXPECT_EQ(line.Arguments, c.modeArguments);
    EXPECT_EQ(line.Help, c.help);
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineTable, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, RejectsMissingValuesAndBadWindowIds) {
    for (const QStringList& arguments : {QStringList{"--package"}, QStringList{"/s", "-window-id"},
                                         QStringList{"-window-id", "zz"}, QStringList{"-window-id", "0"}})
        EXPECT_THROW(ParseCommandLine(QStringList{"ssplayer"} + arguments, {}), CommandLineError)
            << arguments.join(' ').toStdString();
    EXPECT_THROW(ParseCommandLine({"ssplayer"}, "garbage"), CommandLineError);
}

}  // namespace
}  // namespace ss
