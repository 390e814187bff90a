// Captions through the package's UI string table: the panel's, the playlist
// editor's and the About window's, with the suffixes kept outside the keys.
#include <gtest/gtest.h>
#include <QLabel>
#include <QPushButton>

#include "package/ui_string_table.h"
#include "panel/about_window.h"
#include "panel/playlist_editor.h"
#include "panel_fixture.h"

namespace ss {
namespace {

using test::PanelFixture;

// The control is given by object name, and the caption is the complete text expected on it, suffix
// included.
struct CaptionCase {
    const char* name;
    const char* table;
    const char* control;
    QString caption;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in
// place of the raw bytes.
void PrintTo(const CaptionCase& c, std::ostream* os) { *os << c.name; }

QString CaptionOf(QWidget& control) {
    if (auto* button = qobject_cast<QAbstractButton*>(&control)) return button->text();
    if (auto* label = qobject_cast<QLabel*>(&control)) return label->text();
    if (auto* group = qobject_cast<QGroupBox*>(&control)) return group->title();
    return {};
}

// Suffixes are added after the lookup: "About" is the key, its value "Info" becomes "Info...", and
// an empty value leaves just "...". The playlist editor button is the exception, since its dots
// belong to the key and so must be in the translated value too.
const CaptionCase kCaptionCases[] = {
    {"TranslatedWithItsDots", "Screen Saver\nAbout=Info", "btnAbout", "Info..."},
    {"BracketedSectionIsAnotherSection", "[Screen Saver]\nAbout=Info", "btnAbout", "About..."},
    {"EntryBeforeAnySectionIsUnused", "About=Info\nScreen Saver", "btnAbout", "About..."},
    {"EmptyValueKeepsTheSuffix", "Screen Saver\r\nWebsite=", "btnWebsite", "..."},
    {"LineBreakMark", "Screen Saver\nClose=Fertig#13jetzt", "btnClose", "Fertig\r\njetzt"},
    {"FirstOfTwoEntriesWins", "Screen Saver\nClose=A\nClose=B", "btnClose", "A"},
    {"KeyWithoutItsAcceleratorDoesNotMatch", "Screen Saver\nCenter=Mitte", "rbPosCenter",
     "&Center"},
    {"AspectMarkStaysOutsideTheKey", "Screen Saver\n&Resize to fit screen=&Anpassen",
     "rbSizeResize", "&Anpassen *"},
    {"EditorButtonKeepsItsDotsInTheKey", "Screen Saver\nEdit My Playlist...=&Liste...",
     "btnPlaylistEditor", "&Liste..."},
    {"GroupTitle", "Screen Saver\nExit Conditions=Ende", "GroupBox12", "Ende"},
    {"Label", "Screen Saver\nseconds=Sekunden", "Label13", "Sekunden"},
    {"OtherSectionAfterwardsEndsTheEntries", "Screen Saver\nOther\nClose=Zu", "btnClose", "Close"},
};

class PanelCaptions : public ::testing::TestWithParam<CaptionCase> {
protected:
    // The table is process-wide, so it is released in the destructor, which also runs after a
    // failed assertion; otherwise the next test would see these captions.
    ~PanelCaptions() override { ReleaseUiStringTable(); }
};

TEST_P(PanelCaptions, ComeFromTheTable) {
    const CaptionCase& c = GetParam();
    LoadUiStringTable(c.table, "Screen Saver");
    PanelFixture f;
    f.Panel().RenameFormControls();
    EXPECT_EQ(CaptionOf(f.Child(c.control)), c.caption);
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Table, PanelCaptions, ::testing::ValuesIn(kCaptionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PanelCaptionsBuiltIn, ShownBeforeAnyRenamingWithTheirSuffixes) {
    LoadUiStringTable("Screen Saver\nAbout=Info\nGeneral=Allgemein", "Screen Saver");
    PanelFixture f;
    ReleaseUiStringTable();
    const std::pair<const char*, const char*> kBuiltIn[] = {
        {"btnAbout", "About..."},
        {"rbSizeResize", "&Resize to fit screen *"},
        {"rbMixed", "&Shuffle"},
        {"GroupBox10", "General"},
        {"gbDualMonitor", "Dual Monitor Support"},
    };
    for (auto [control, caption] : kBuiltIn)
        EXPECT_EQ(CaptionOf(f.Child(control)), caption) << control;
    EXPECT_EQ(f.TabText("tsGeneral"), "General");
    EXPECT_EQ(f.TabText("tsBehavior"), "Behavior");
}

// Two controls share the key "General", so one entry changes both. The Sound page has no entry and
// keeps its caption.
TEST(PanelCaptionsGeneral, OneEntryNamesBothThePageAndTheSoundGroup) {
    LoadUiStringTable("Screen Saver\nGeneral=Allgemein", "Screen Saver");
    PanelFixture f;
    f.Panel().RenameFormControls();
    EXPECT_EQ(f.TabText("tsGeneral"), "Allgemein");
    EXPECT_EQ(f.Child<QGroupBox>("GroupBox10").title(), "Allgemein");
    EXPECT_EQ(f.TabText("tsSound"), "Sound");
    ReleaseUiStringTable();
}

TEST(WindowCaptions, EditorAndAboutWindowTranslateTheirOwn) {
    LoadUiStringTable(
        "Screen Saver\nMy Playlist=Meine Liste\nRemove All=Alle weg\nAbout=Info\nClose=Zu",
        "Screen Saver");
    PlaylistWindow editor(nullptr, [](const QString&) {});
    AboutWindow about([](const QString&) {});
    // Released before the checks on purpose: both windows take their captions while being
    // constructed and must not need the table afterwards.
    ReleaseUiStringTable();
    EXPECT_EQ(editor.windowTitle(), "Meine Liste");
    EXPECT_EQ(editor.findChild<QPushButton*>("btnMelodyDelAll")->text(), "Alle weg");
    // The table has no entry for this button, so the lookup gives its key back.
    EXPECT_EQ(editor.findChild<QPushButton*>("btnMelodyAdd")->text(), "Add")
        << "the key, not the design caption";
    EXPECT_EQ(editor.findChild<QPushButton*>("btnClose")->text(), "Zu");
    EXPECT_EQ(about.windowTitle(), "Info");
    EXPECT_EQ(about.findChild<QPushButton*>("btnClose")->text(), "Zu");
}

}  // namespace
}  // namespace ss
