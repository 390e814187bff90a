// "My Playlist": the selection and button rules of every editing step, the
// file filter and the sound preview through a recording player.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>

#include "panel/playlist_editor.h"
#include "panel/sound_preview.h"

namespace ss {
namespace {

// Drives a PlaylistWindow through its child widgets, found by object name, and checks entries,
// current row and enabled buttons after the steps taken. The fixture gives the window two
// recorders: a player that logs its calls in order instead of sounding, and a callback that
// collects error texts. Files to add come from a function installed with SetFileChooser, which has
// to be in place before btnMelodyAdd is clicked; other tests fill the list directly with
// SetEntries. The last test needs no window and checks only the filter string.
class RecordingPlayer : public SoundPreview {
public:
    void Play(const std::string& path) override { calls.push_back("play " + path); }
    void Stop() override { calls.push_back("stop"); }
    std::vector<std::string> calls;
};

class PlaylistEditorTest : public ::testing::Test {
protected:
    PlaylistEditorTest()
        : editor_(&player_, [this](const QString& text) { errors_.push_back(text); }) {}

    QListWidget& List() { return *editor_.findChild<QListWidget*>("lbMelodies"); }
    // Looks for the common base class, so push buttons and tool buttons are both found. Qt's
    // click() does nothing on a disabled button, and a name that matches no child would
    // dereference null.
    void Click(const char* name) { editor_.findChild<QAbstractButton*>(name)->click(); }
    // The six buttons that need an entry, as 0/1 in their order.
    std::string ButtonStates() {
        std::string states;
        for (const char* name : {"btnMelodyDelete", "btnMelodyDelAll", "btnMelodyUp",
                                 "btnMelodyDown", "btnPlay", "btnStop"})
            states += editor_.findChild<QWidget*>(name)->isEnabled() ? '1' : '0';
        return states;
    }
    std::vector<std::string> Entries() { return editor_.Entries(); }

    // The recorders stand before editor_, which is built with a pointer to player_ and a callback
    // into errors_. Members are destroyed in reverse order, so both outlive the window.
    RecordingPlayer player_;
    std::vector<QString> errors_;
    PlaylistWindow editor_;
};

// One action and the whole state expected after it. A current of -1 means no row is selected, and
// buttons uses the digit order of ButtonStates.
struct Step {
    const char* action;  // a button, or "select N"
    std::vector<std::string> entries;
    int current;
    const char* buttons;
};

TEST_F(PlaylistEditorTest, SelectionAndButtonsFollowEachStep) {
    EXPECT_EQ(ButtonStates(), "000000") << "disabled at first";
    editor_.SetFileChooser([] {
        return QStringList{"/music/a.mp3", "/music/b.wav", "/music/c.mid"};
    });
    // The rows share one window, so each starts from the state the previous one left, and
    // inserting or reordering a row changes what follows. A move takes the selection along: Up on
    // row 2 swaps b.wav with c.mid and leaves row 1 current. Deleting the last of three rows
    // selects the new last one, 1; deleting row 0 of two keeps row 0.
    const Step steps[] = {
        {"btnMelodyAdd", {"/music/a.mp3", "/music/b.wav", "/music/c.mid"}, 0, "111111"},
        {"select 2", {"/music/a.mp3", "/music/b.wav", "/music/c.mid"}, 2, "111111"},
        {"btnMelodyDown", {"/music/a.mp3", "/music/b.wav", "/music/c.mid"}, 2, "111111"},
        {"btnMelodyUp", {"/music/a.mp3", "/music/c.mid", "/music/b.wav"}, 1, "111111"},
        {"btnMelodyUp", {"/music/c.mid", "/music/a.mp3", "/music/b.wav"}, 0, "111111"},
        {"btnMelodyUp", {"/music/c.mid", "/music/a.mp3", "/music/b.wav"}, 0, "111111"},
        {"btnMelodyDown", {"/music/a.mp3", "/music/c.mid", "/music/b.wav"}, 1, "111111"},
        {"select 2", {"/music/a.mp3", "/music/c.mid", "/music/b.wav"}, 2, "111111"},
        {"btnMelodyDelete", {"/music/a.mp3", "/music/c.mid"}, 1, "111111"},
        {"select 0", {"/music/a.mp3", "/music/c.mid"}, 0, "111111"},
        {"btnMelodyDelete", {"/music/c.mid"}, 0, "111111"},
        {"btnMelodyDelete", {}, -1, "000000"},
        {"btnMelodyAdd", {"/music/a.mp3", "/music/b.wav", "/music/c.mid"}, 0, "111111"},
        {"btnMelodyAdd",
         {"/music/a.mp3", "/music/b.wav", "/music/c.mid", "/music/a.mp3", "/music/b.wav",
          "/music/c.mid"},
         0,
         "111111"},
        {"btnMelodyDelAll", {}, -1, "000000"},
    };
    for (const Step& step : steps) {
        const std::string action = step.action;
        // The prefix is seven characters long, so "select 2" leaves "2" to convert. Any other
        // action is taken as a button's object name.
        if (action.starts_with("select "))
            List().setCurrentRow(std::stoi(action.substr(7)));
        else
            Click(step.action);
        EXPECT_EQ(Entries(), step.entries) << action;
        EXPECT_EQ(List().currentRow(), step.current) << action;
        EXPECT_EQ(ButtonStates(), step.buttons) << action;
    }
}

TEST_F(PlaylistEditorTest, ACancelledDialogAddsNothingButUpdatesTheButtons) {
    editor_.SetEntries({"/music/a.mp3"});
    // Clears the selection first, so that finding row 0 current afterwards shows that Add restored
    // it even though nothing was chosen.
    List().setCurrentRow(-1);
    editor_.SetFileChooser([] { return QStringList{}; });
    Click("btnMelodyAdd");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"/music/a.mp3"}));
    EXPECT_EQ(List().currentRow(), 0);
}

TEST_F(PlaylistEditorTest, PlayReportsAMissingFileAndPlaysAnExistingOne) {
    QTemporaryDir dir;
    const QString song = dir.filePath("song.wma");
    // Opening for writing creates the file, and the temporary QFile closes it at the end of the
    // statement. An empty file is enough, as the player only records the path.
    QFile(song).open(QIODevice::WriteOnly);
    editor_.SetEntries({dir.filePath("gone.mp3").toStdString(), song.toStdString()});
    // No row is chosen here: the click relies on the first entry, the missing file, being current
    // after SetEntries.
    Click("btnPlay");
    EXPECT_EQ(errors_, std::vector<QString>{"Specified file does not exist."});
    EXPECT_TRUE(player_.calls.empty());
    EXPECT_EQ(Entries().size(), 2u) << "a missing file stays in the list";
    List().setCurrentRow(1);
    Click("btnPlay");
    Click("btnStop");
    // The extra parentheses keep the preprocessor from splitting the macro's argument at the
    // commas inside the braces.
    EXPECT_EQ(player_.calls, (std::vector<std::string>{"play " + song.toStdString(), "stop"}));
}

// A file name is bytes: one that is not UTF-8 (Latin-1 "café") is kept exactly
// through the list, and Play finds the file.
TEST_F(PlaylistEditorTest, AFileNameThatIsNotUtf8IsKeptByteForByte) {
    QTemporaryDir dir;
    // In UTF-8 the byte E9 opens a three-byte character, and the dot after it cannot continue one,
    // so the name is invalid as UTF-8.
    const std::string song = dir.path().toStdString() + "/caf\xe9.wav";
    ASSERT_TRUE(std::ofstream(song).good());
    editor_.SetEntries({song, "/music/b.wav"});
    Click("btnMelodyDown");  // moved about as the user may
    EXPECT_EQ(Entries(), (std::vector<std::string>{"/music/b.wav", song}));
    List().setCurrentRow(1);
    Click("btnPlay");
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(player_.calls, std::vector<std::string>{"play " + song});
    std::filesystem::remove(song);  // a name QTemporaryDir cannot spell
}

TEST_F(PlaylistEditorTest, EnterPressesTheFocusedButtonAndElseCloses) {
    int choices = 0;
    editor_.SetFileChooser([&] {
        ++choices;
        return QStringList{};
    });
    editor_.show();
    editor_.activateWindow();
    // Keyboard focus takes effect only in the active window, so the test stops here if activation
    // fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor_));
    auto* add = editor_.findChild<QPushButton*>("btnMelodyAdd");
    add->setFocus();
    QTest::keyClick(add, Qt::Key_Return);
    EXPECT_EQ(choices, 1);
    EXPECT_TRUE(editor_.isVisible()) << "Add does not close the editor";
    List().setFocus();
    // The count staying at 1 afterwards shows that this Enter did not press Add a second time.
    QTest::keyClick(&List(), Qt::Key_Return);
    EXPECT_FALSE(editor_.isVisible()) << "Close, the default button, when no button has the focus";
    EXPECT_EQ(choices, 1);
}

TEST(PlaylistFilter, KeepsThePatternsAndWmaWithoutItsDot) {
    const QString filter = QLatin1String(PlaylistWindow::kAudioFilter);
    const QStringList filters = filter.split(QStringLiteral(";;"));
    ASSERT_EQ(filters.size(), 5);
    // Qt reads a filter's patterns from its parentheses.
    auto patterns = [](const QString& f) {
        // Takes the text inside the first pair of parentheses and splits it at spaces: "Name (*.a
        // *.b)" gives "*.a" and "*.b".
        return QRegularExpression(QStringLiteral("\\(([^)]*)\\)"))
            .match(f)
            .captured(1)
            .split(QLatin1Char(' '));
    };
    EXPECT_EQ(patterns(filters[0]), (QStringList{"*.wav", "*.mid", "*.mp3", "*wma"}));
    EXPECT_EQ(patterns(filters[4]), QStringList{"*wma"});
    // With no dot in the pattern, a name that merely ends in wma matches too. QDir::match ignores
    // case, which is why song.WAV passes below.
    EXPECT_TRUE(QDir::match(patterns(filters[4]), QStringLiteral("concertwma")));
    EXPECT_TRUE(QDir::match(patterns(filters[0]), QStringLiteral("song.WAV")));
    EXPECT_FALSE(QDir::match(patterns(filters[0]), QStringLiteral("song.ogg")));
}

}  // namespace
}  // namespace ss
