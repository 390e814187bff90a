/*
 * Checks that the saver filter of the file dialog shows .scr and .exe names in any mix of cases
 * and leaves other names out.
 */
#include "host/package_chooser.h"

#include <gtest/gtest.h>
#include <QRegularExpression>

namespace ss {
namespace {

// The saver filter's globs, as a file dialog matches them against a name.
bool SaverFilterShows(const QString& name) {
    const QString filter = SaverFileFilter().section(QStringLiteral(";;"), 0, 0);
    // Keeps what follows the first parenthesis and drops the closing one: "Savers (*.scr *.exe)"
    // would give "*.scr *.exe".
    const QString globs = filter.section('(', 1).chopped(1);
    for (const QString& glob : globs.split(' ')) {
        // The expression is anchored and case-sensitive, so "beach.scr.txt" does not match
        // "*.scr".
        const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(glob));
        if (pattern.match(name).hasMatch()) return true;
    }
    return false;
}

TEST(PackageChooser, ShowsSaverFilesWhateverTheCaseOfTheirNames) {
    for (const char* name : {"beach.scr", "Beach.Scr", "BEACH.SCR", "Show.exe", "show.Exe"})
        EXPECT_TRUE(SaverFilterShows(QString::fromLatin1(name))) << name;
    for (const char* name : {"beach.scr.txt", "notes.txt", "scr"})
        EXPECT_FALSE(SaverFilterShows(QString::fromLatin1(name))) << name;
}

}  // namespace
}  // namespace ss
