/*
 * Pins down how lines of text become FlashPageMessage values and how a missing or present
 * ruffle.js shows up in the host's problem text. The parser tests feed literal lines and read back
 * kind, serial and text. The folder tests build temporary directories, one left empty and one
 * holding a ruffle.js, and compare what the lookup functions report.
 */
#include "flash/flash_page.h"
#include "flash/ruffle_files.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace ss {
namespace {

TEST(ParseFlashPageMessage, SplitsKindSerialAndText) {
    const auto trace = ParseFlashPageMessage(QStringLiteral("ssplayer-trace:7:ssplayer-frame:2"));
    ASSERT_TRUE(trace);
    EXPECT_EQ(trace->Type, FlashPageMessage::Kind::Trace);
    EXPECT_EQ(trace->Serial, 7);
    EXPECT_EQ(trace->Text, QStringLiteral("ssplayer-frame:2"));

    // The text is all that follows the second colon, so its own colons survive.
    const auto failed =
        ParseFlashPageMessage(QStringLiteral("ssplayer-failed:3:Error: bad: movie"));
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->Type, FlashPageMessage::Kind::LoadFailed);
    EXPECT_EQ(failed->Serial, 3);
    EXPECT_EQ(failed->Text, QStringLiteral("Error: bad: movie"));

    // An empty text after the last colon is still a valid message.
    const auto drawn = ParseFlashPageMessage(QStringLiteral("ssplayer-drawn:12:"));
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->Type, FlashPageMessage::Kind::Drawn);
    EXPECT_EQ(drawn->Serial, 12);
}

TEST(ParseFlashPageMessage, IgnoresEverythingElse) {
    // Near misses: no serial, the non-numeric serial x, no colon after serial 5, and an unknown
    // prefix.
    for (const char* line : {"Loading SWF file x", "ssplayer-trace:", "ssplayer-trace:x:1",
                             "ssplayer-trace:5", "ssplayer-frame:1"})
        EXPECT_FALSE(ParseFlashPageMessage(QString::fromLatin1(line))) << line;
}

TEST(FlashHostProblem, NamesTheMissingPlayerFiles) {
    QTemporaryDir empty;
    const QString problem = FlashHostProblem({empty.path()});
    EXPECT_TRUE(problem.startsWith(QStringLiteral("the Flash host cannot start")))
        << problem.toStdString();
    EXPECT_TRUE(problem.contains(QStringLiteral("ruffle.js"))) << problem.toStdString();
    EXPECT_TRUE(problem.contains(empty.path())) << problem.toStdString();
}

TEST(FlashHostProblem, FindsThePlayerWhereTheEnvironmentPoints) {
    QTemporaryDir folder;
    QFile script(folder.filePath(QStringLiteral("ruffle.js")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    qputenv("SSPLAYER_RUFFLE_DIR", folder.path().toLocal8Bit());
    EXPECT_EQ(RuffleFolderCandidates().value(0), folder.path());
    // The result is compared in canonical form, since a temporary path may run through symbolic
    // links.
    EXPECT_EQ(FindRuffleFolder(), QDir(folder.path()).canonicalPath());
    // Other problems may remain here, so only a complaint about ruffle.js is ruled out.
    EXPECT_TRUE(FlashHostProblem().isEmpty() ||
                !FlashHostProblem().contains(QStringLiteral("ruffle.js")));
}

}  // namespace
}  // namespace ss
