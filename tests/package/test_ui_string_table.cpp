/*
 * Drives a line-based caption parser and its lookup, first on standalone UiStringTable objects and
 * then through the process-wide functions. A lookup without a matching entry gives back the
 * caption it was asked for, so a row that expects its own key is a miss. The process table is
 * shared state, which the last test loads and releases again so that it leaves nothing behind.
 */
#include "package/ui_string_table.h"

#include <gtest/gtest.h>

namespace ss {
namespace {

constexpr char kSection[] = "Screen Saver";

TEST(UiStringTableTest, LooksUpCaptionsAsWrittenInTheRequestedSection) {
    struct Case {
        const char* text;
        const char* caption;
        const char* expected;
    };
    // A line without "=" opens a section, even an empty line: in "\r\r\n" the lone CR ends the
    // header and the CRLF ends an empty line, so About is missed. Entries split at their first
    // "=", giving "b=c" for A.
    const Case cases[] = {
        {"Screen Saver\r\nAbout=Info\r\n", "About", "Info"},
        {"[Screen Saver]\r\nAbout=Info\r\n", "About", "About"},
        {"About=Info\r\nScreen Saver\r\n", "About", "About"},
        {"screen saver\r\nAbout=Info\r\n", "About", "About"},
        {"Screen Saver\r\nOther\r\nAbout=Info\r\n", "About", "About"},
        {"Other\nAbout=Other\nScreen Saver\nAbout=Info\n", "About", "Info"},
        {"Screen Saver\r\nabout=Info\r\n", "About", "About"},
        {"Screen Saver\r\nCenter=Mitte\r\n", "&Center", "&Center"},
        {"Screen Saver\r\n&Center=&Mitte\r\n", "&Center", "&Mitte"},
        {"Screen Saver\rGeneral=First\rGeneral=Second", "General", "First"},
        {"Screen Saver\nLabel=Two#13Lines", "Label", "Two\r\nLines"},
        {"Screen Saver\nTwo#13Words=Zwei#13Worte", "Two\r\nWords", "Zwei\r\nWorte"},
        {"Screen Saver\nA=b=c", "A", "b=c"},
        {"Screen Saver\nClose=", "Close", ""},
        {"Screen Saver\n=Nameless", "", "Nameless"},
        {"Screen Saver\r\r\nAbout=Info", "About", "About"},
        {"", "About", "About"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UiStringTable(c.text, kSection).Lookup(c.caption), c.expected);
    }
}

// With an empty section name the headers no longer filter, so entries under both Other and Screen
// Saver are found.
TEST(UiStringTableTest, AnEmptySectionTakesEveryEntry) {
    UiStringTable table("Other\nAbout=Info\nScreen Saver\nClose=Exit\n", "");

    EXPECT_EQ(table.Lookup("About"), "Info");
    EXPECT_EQ(table.Lookup("Close"), "Exit");
}

TEST(UiStringTableTest, TheProcessTableAnswersOnlyWhileLoaded) {
    EXPECT_EQ(LookupUiString("About"), "About");

    LoadUiStringTable("Screen Saver\r\nAbout=Info\r\n", kSection);
    EXPECT_EQ(LookupUiString("About"), "Info");

    ReleaseUiStringTable();
    EXPECT_EQ(LookupUiString("About"), "About");
}

}  // namespace
}  // namespace ss
