// The configuration panel under the offscreen platform: filling from the
// settings, the handlers' rules, the sixteen values it gives back, the effect
// selection string and the package's rules for pages, buttons and playlist.
#include <gtest/gtest.h>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>

#include "panel/effect_selection.h"
#include "panel_fixture.h"

namespace ss {
namespace {

using test::PanelFixture;

// One stored Stretch code with the radio buttons it should select and the code the panel should
// return.
struct StretchCase {
    const char* name;
    int stretch;
    const char* size;      // the size radio selected
    const char* position;  // the position radio selected
    bool positionEnabled;
    int saved;  // "Stretch" as the panel gives it back
};

void PrintTo(const StretchCase& c, std::ostream* os) { *os << c.name; }

// Codes 2 to 5 combine a size with a position: the size gives 2 or 4, and a random position adds
// 1, so 5 is 4 + 1. Codes 0 and 1 have no position part, which is why the group is disabled there.
// A code outside 0 to 5 leaves the radios as designed and is given back as 0.
const StretchCase kStretchCases[] = {
    {"ResizeToFit", 0, "rbSizeResize", "rbPosCenter", false, 0},
    {"Stretch", 1, "rbSizeStretch", "rbPosCenter", false, 1},
    {"UnchangedCentred", 2, "rbSizeNone", "rbPosCenter", true, 2},
    {"UnchangedRandom", 3, "rbSizeNone", "rbPosRandom", true, 3},
    {"TooBigCentred", 4, "rbSizeResizeBig", "rbPosCenter", true, 4},
    {"TooBigRandom", 5, "rbSizeResizeBig", "rbPosRandom", true, 5},
    {"AboveRangeKeepsTheDesign", 6, "rbSizeResize", "rbPosCenter", false, 0},
    {"NegativeKeepsTheDesign", -1, "rbSizeResize", "rbPosCenter", false, 0},
};

class PanelStretch : public ::testing::TestWithParam<StretchCase> {};

TEST_P(PanelStretch, SelectsSizeAndPositionAndGivesTheCodeBack) {
    const StretchCase& c = GetParam();
    PanelFixture f;
    f.settings.Stretch = c.stretch;
    f.Fill();
    EXPECT_EQ(f.CheckedIn("gbSize"), c.size);
    EXPECT_EQ(f.CheckedIn("gbPosition"), c.position);
    EXPECT_EQ(f.Child("gbPosition").isEnabled(), c.positionEnabled);
    // A widget in a disabled group also reports itself disabled, so the radio must agree with its
    // group.
    EXPECT_EQ(f.Child("rbPosRandom").isEnabled(), c.positionEnabled);
    EXPECT_EQ(f.Panel().Values().Stretch, c.saved);
}

INSTANTIATE_TEST_SUITE_P(Stretch, PanelStretch, ::testing::ValuesIn(kStretchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An order the panel doesn't know isn't carried through: 7 selects the sequential radio and comes
// back as 0.
TEST(Panel, SelectsTheOrderAndAnUnknownOneIsSequential) {
    const std::tuple<int, const char*, int> cases[] = {
        {0, "rbSequential", 0}, {1, "rbRandom", 1}, {2, "rbMixed", 2}, {7, "rbSequential", 0}};
    // Each row gets a fresh fixture, so no selection is left over from the row before.
    for (auto [order, radio, saved] : cases) {
        PanelFixture f;
        f.settings.DisplayOrder = order;
        f.Fill();
        EXPECT_EQ(f.CheckedIn("gbOrder"), radio) << order;
        EXPECT_EQ(f.Panel().Values().DisplayOrder, saved) << order;
    }
}

TEST(Panel, GivesBackEverySettingItWasFilledWith) {
    PanelFixture f;
    Settings& s = f.settings;
    // The values are positional, in the order Settings declares its members. They have to lie
    // inside the controls' ranges, and the effect codes (2, 65 and 120) have to ascend, because
    // clamping or reordering would break the comparison below.
    s = Settings{17, 5,    2,     true, false, true, true, std::string("\x02\x41\x78"),
                 9,  true, false, true, false, true, true, true};
    f.Fill();
    EXPECT_EQ(f.Panel().Values(), s);
    EXPECT_EQ(f.Child<QSpinBox>("edSeconds").value(), 17);
    EXPECT_EQ(f.Child<QSlider>("tbEffectSpeed").value(), 9);
}

// Values come back from the controls, not from the stored settings, so out-of-range input is
// replaced by the nearest limit: 500 seconds becomes 60 and speed 0 becomes 1.
TEST(Panel, SpinBoxAndTrackBarKeepTheirRanges) {
    PanelFixture f;
    f.settings.Seconds = 500;
    f.settings.EffectSpeed = 0;
    f.Fill();
    EXPECT_EQ(f.Panel().Values().Seconds, 60);
    EXPECT_EQ(f.Panel().Values().EffectSpeed, 1);
    // A page step of 1 makes a click beside the slider's handle or a Page key move it by a single
    // speed.
    EXPECT_EQ(f.Child<QSlider>("tbEffectSpeed").pageStep(), 1);
}

TEST(Panel, HidesThePagesThePackageHides) {
    PanelFixture f;
    f.package.Header.HidePositionTab = true;
    f.package.Header.HideSoundTab = true;
    f.Fill();
    auto& tabs = f.Child<QTabWidget>("PageControl");
    std::vector<bool> visible;
    for (int i = 0; i < tabs.count(); ++i) visible.push_back(tabs.isTabVisible(i));
    // A hidden page keeps its index, so the vector still has five elements, with false at the
    // second and fourth for the position and sound pages.
    EXPECT_EQ(visible, (std::vector<bool>{true, false, true, false, true}));
}

TEST(Panel, WithEveryPageHiddenTheButtonsRemain) {
    PanelFixture f;
    PackageHeader& h = f.package.Header;
    h.HideGeneralTab = h.HidePositionTab = h.HideEffectsTab = h.HideSoundTab = h.HideBehaviorTab =
        true;
    // Without an address the website button would be hidden for a reason of its own, and the check
    // below would fail.
    f.package.Strings.Strings[StringBlock::kWebsiteUrl] = "example.org";
    f.Fill();
    auto& tabs = f.Child<QTabWidget>("PageControl");
    for (int i = 0; i < tabs.count(); ++i) EXPECT_FALSE(tabs.isTabVisible(i));
    // isHidden is used because the box is never shown: isVisible would be false for every control,
    // whatever the panel decided.
    for (const char* button : {"btnAbout", "btnWebsite", "btnClose"})
        EXPECT_FALSE(f.Child(button).isHidden()) << button;
}

// One screen hides the group and two show it; the count reaches the panel only through Fill.
TEST(Panel, DualMonitorGroupOnlyWithASecondScreen) {
    for (int screens : {1, 2}) {
        PanelFixture f;
        f.Fill(screens);
        EXPECT_EQ(!f.Child("gbDualMonitor").isHidden(), screens > 1) << screens;
    }
}

// The fixture starts with mouse move, mouse button and keyboard ticked. Two clicks leave the
// keyboard as the sole condition, so the next click on it is undone. Ticking Esc lets the keyboard
// go, and then Esc is the last one and stays.
TEST(Panel, TheLastExitConditionCannotBeUnticked) {
    PanelFixture f;
    f.Fill();
    for (const char* name : {"cbExitMouseMove", "cbExitMouseButton"})
        f.Child<QCheckBox>(name).click();
    auto& keyboard = f.Child<QCheckBox>("cbExitKeyboard");
    keyboard.click();
    EXPECT_TRUE(keyboard.isChecked());
    f.Child<QCheckBox>("cbExitEscape").click();
    keyboard.click();
    EXPECT_FALSE(keyboard.isChecked()) << "Esc is ticked now, so the keyboard may go";
    f.Child<QCheckBox>("cbExitEscape").click();
    EXPECT_TRUE(f.Child<QCheckBox>("cbExitEscape").isChecked());
}

// When no exit is stored, filling ticks Esc, so the panel never gives back settings that leave no
// way out.
TEST(Panel, StoredSettingsWithoutAnyExitStillLeaveOne) {
    PanelFixture f;
    f.settings.ExitMouseMove = f.settings.ExitMouseButton = f.settings.ExitKeyboard =
        f.settings.ExitESC = false;
    f.Fill();
    const Settings values = f.Panel().Values();
    EXPECT_FALSE(values.ExitMouseMove || values.ExitMouseButton || values.ExitKeyboard);
    EXPECT_TRUE(values.ExitESC);
}

// The first three boxes are filled with false. Were the rule about the last condition applied to
// each box in turn, one of them could stay ticked although Esc is stored as true.
TEST(Panel, FillingKeepsTheStoredExitsAsTheyAre) {
    PanelFixture f;
    f.settings.ExitMouseMove = f.settings.ExitMouseButton = f.settings.ExitKeyboard = false;
    f.settings.ExitESC = true;
    f.Fill();
    const Settings values = f.Panel().Values();
    EXPECT_FALSE(values.ExitMouseMove || values.ExitMouseButton || values.ExitKeyboard);
    EXPECT_TRUE(values.ExitESC);
}

TEST(Panel, PositionGroupIsEnabledExactlyForSizesThatKeepThePictureSmall) {
    PanelFixture f;
    f.Fill();
    // The expected states alternate, so from the second row on each click has to change the group;
    // a handler that did nothing would fail.
    const std::pair<const char*, bool> cases[] = {{"rbSizeNone", true},
                                                  {"rbSizeStretch", false},
                                                  {"rbSizeResizeBig", true},
                                                  {"rbSizeResize", false}};
    for (auto [radio, enabled] : cases) {
        f.Child<QRadioButton>(radio).click();
        EXPECT_EQ(f.Child("gbPosition").isEnabled(), enabled) << radio;
        EXPECT_EQ(f.Child("rbPosCenter").isEnabled(), enabled) << radio;
    }
}

// Stretch 3 is the unchanged size with a random position. Choosing resize to fit must store 0, not
// 0 + 1, although the position tag stays 1.
TEST(Panel, ResizeToFitAfterARandomPositionStoresZero) {
    PanelFixture f;
    f.settings.Stretch = 3;
    f.Fill();
    f.Child<QRadioButton>("rbSizeResize").click();
    EXPECT_EQ(f.Panel().Values().Stretch, 0);
    EXPECT_EQ(f.Panel().PositionTag(), 1) << "the position stays chosen for the sizes that use it";
}

// An effect's code is its row plus one, so row 89 is effect 90. The string is built in list order:
// ticking 3, 1 and 120 gives the bytes 0x01, 0x03 and 0x78.
TEST(Panel, TickedEffectsGiveAscendingCodesWhateverTheClickOrder) {
    PanelFixture f;
    f.Fill();
    auto& list = f.Child<QListWidget>("lbEffects");
    ASSERT_EQ(list.count(), 120);
    EXPECT_EQ(list.item(89)->text(), "Quarter Clock To Up Left");
    for (int number : {3, 1, 120}) list.item(number - 1)->setCheckState(Qt::Checked);
    EXPECT_EQ(f.Panel().Values().Effect, std::string("\x01\x03\x78"));
}

// One effect is ticked beforehand, so selecting all works on a mixed list and must neither toggle
// nor duplicate it. The result holds one byte for each effect, from 1 to 120; with none selected
// it is an empty string.
TEST(Panel, SelectAllAndSelectNone) {
    PanelFixture f;
    f.settings.Effect = "\x05";
    f.Fill();
    f.Child<QPushButton>("btnSelectAll").click();
    const std::string all = f.Panel().Values().Effect;
    ASSERT_EQ(all.size(), 120u);
    EXPECT_EQ(static_cast<unsigned char>(all.front()), 1);
    EXPECT_EQ(static_cast<unsigned char>(all.back()), 120);
    f.Child<QPushButton>("btnSelectNone").click();
    EXPECT_EQ(f.Panel().Values().Effect, "");
}

// Valid codes run from 1 to 120. The rows try 121 (0x79), 0 and 255, and a valid code in front
// doesn't save the string.
TEST(Panel, AnEffectCodeWithoutAnEffectFailsTheFilling) {
    // The lengths are explicit because a string built from a plain literal ends at its first zero
    // byte, which would drop the code under test.
    for (const std::string& effect :
         {std::string("\x01\x79", 2), std::string("\x01\x00", 2), std::string("\xff")}) {
        PanelFixture f;
        f.settings.Effect = effect;
        EXPECT_THROW(f.Fill(), EffectSelectionError);
    }
}

TEST(Panel, WebsiteGetsTheHttpPrefixOnceAndKeepsIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"example.org", "http://example.org"},
        {"HTTP://Example.org/x", "HTTP://Example.org/x"},
        {"www.example.invalid/site", "http://www.example.invalid/site"},
        {"example.org:8080/x", "http://example.org:8080/x"},
        {"https://example.org", "https://example.org"},
        {"ftp://files.example.org", "ftp://files.example.org"},
        {"mailto:me@example.org", "mailto:me@example.org"},
    };
    for (auto [url, opened] : cases) {
        PanelFixture f;
        f.package.Strings.Strings[StringBlock::kWebsiteUrl] = url;
        f.Fill();
        auto& website = f.Child<QPushButton>("btnWebsite");
        ASSERT_FALSE(website.isHidden());
        website.click();
        website.click();
        EXPECT_EQ(f.opened, (std::vector<QString>{opened, opened})) << url;
        EXPECT_EQ(f.Panel().WebsiteUrl(), opened);
    }
}

// The fixture sets no website address, so this is the state of a package without one.
TEST(Panel, WithoutAWebsiteTheButtonIsHidden) {
    PanelFixture f;
    f.Fill();
    EXPECT_TRUE(f.Child("btnWebsite").isHidden());
}

// The first three fields after the name are input from the package and the settings; the rest is
// the expected state of the playlist group.
struct PlaylistCase {
    const char* name;
    bool allowCustom;
    int melodies;
    bool useCustom;
    bool choiceShown;  // the two radios and the editor button
    bool shuffleShown;
    int groupHeight;  // design pixels
    bool ownPlaylist;
    bool builtInEnabled;
};

void PrintTo(const PlaylistCase& c, std::ostream* os) { *os << c.name; }

// Allowing a custom playlist shows the choice whatever the melody count. Without it, shuffle
// appears only where there are several melodies to shuffle, here 3 but not 1. With no melodies the
// built-in choice is disabled and the own playlist is selected, although the settings didn't ask
// for it.
const PlaylistCase kPlaylistCases[] = {
    {"Allowed", true, 3, false, true, true, 183, false, true},
    {"AllowedAndChosen", true, 3, true, true, true, 183, true, true},
    {"NotAllowed", false, 3, false, false, true, 95, false, true},
    {"NoMelodies", true, 0, false, true, true, 183, true, false},
    {"OneMelodyNotAllowed", false, 1, false, false, false, 111, false, true},
    {"OneMelodyAllowed", true, 1, false, true, true, 183, false, true},
};

class PanelPlaylist : public ::testing::TestWithParam<PlaylistCase> {};

TEST_P(PanelPlaylist, GroupFollowsThePackage) {
    const PlaylistCase& c = GetParam();
    PanelFixture f;
    f.package.Header.AllowCustomPlaylist = c.allowCustom;
    f.package.Header.MelodyCount = c.melodies;
    f.settings.UseCustomPlaylist = c.useCustom;
    f.Fill();
    for (const char* name : {"rbPlayBuiltIn", "rbPlayMyOwn", "btnPlaylistEditor"})
        EXPECT_EQ(!f.Child(name).isHidden(), c.choiceShown) << name;
    for (const char* name : {"cbShuffle", "cbPlayOneRandom"})
        EXPECT_EQ(!f.Child(name).isHidden(), c.shuffleShown) << name;
    auto& group = f.Child("gbPlaylist");
    // Heights in the table are design pixels, so they go through the same scaling as the panel
    // before they are compared.
    EXPECT_EQ(group.height(), DesignScale()(c.groupHeight));
    // The check boxes keep their distance to the group's bottom edge.
    EXPECT_EQ(group.height() - f.Child("cbPlayOneRandom").y(), DesignScale()(30));
    // What is given back follows the selected radio, so it can differ from the stored flag, as in
    // the NoMelodies case.
    EXPECT_EQ(f.Panel().Values().UseCustomPlaylist, c.ownPlaylist);
    EXPECT_EQ(f.Child("rbPlayBuiltIn").isEnabled(), c.builtInEnabled);
}

INSTANTIATE_TEST_SUITE_P(Playlist, PanelPlaylist, ::testing::ValuesIn(kPlaylistCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A label can't take the focus itself; its mnemonic moves the focus to its buddy. No string table
// is loaded here, so the texts are the untranslated captions with their "&" marks.
TEST(Panel, MnemonicsOfTheCaptionsReachTheirControls) {
    PanelFixture f;
    f.Fill();
    EXPECT_EQ(f.Child<QLabel>("Label12").buddy(), &f.Child("edSeconds"));
    EXPECT_EQ(f.Child<QRadioButton>("rbPosRandom").text(), "R&andom position");
    EXPECT_EQ(f.Child<QPushButton>("btnClose").text(), "Close");
}

}  // namespace
}  // namespace ss
