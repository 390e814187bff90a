/*
 * Checks how ModeComponent turns a command line into an activation, by building it on a plain
 * widget and running it there. EventLog hooks the component's callbacks, and a table pairs
 * argument lists with the exact order of events they must raise. Other tests look at the form
 * afterwards: its window flags, its size, which children were hidden and whether termination was
 * requested. Options and handlers are set before the activation call, because that call reads and
 * raises them.
 */
#include "host/mode_component.h"

#include <gtest/gtest.h>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QWidget>
#include <optional>

#include "platform/registry.h"
#include "support/registry_writes.h"
#include "support/temp_config_folder.h"

namespace ss {
namespace {

// The letter is the second character of the first argument, in upper case. The first character is
// not checked, so "xa" gives "A", and anything after the second is ignored, so "/c:1234" gives
// "C". An argument shorter than two characters, or no argument at all, gives an empty string.
TEST(ScreenSaverModeLetter, IsTheCharacterAfterTheFirst) {
    const std::pair<QStringList, QString> cases[] = {
        {{"/s"}, "S"}, {{"-s"}, "S"},      {{"/S"}, "S"},       {{"s"}, ""},   {{}, ""},
        {{"/"}, ""},   {{"/c:1234"}, "C"}, {{"/p", "99"}, "P"}, {{"xa"}, "A"},
    };
    for (const auto& [arguments, letter] : cases)
        EXPECT_EQ(ModeComponent::ModeLetterOf(arguments), letter)
            << arguments.join(' ').toStdString();
}

// Every event the component raised, in order.
struct EventLog {
    std::vector<std::string> events;
    void Connect(ModeComponent& saver) {
        // The outer lambda makes one handler for each event name. The handlers keep a pointer to
        // this log, so the log must outlive the component's use of them; the tests declare it
        // before the component for that reason. The names are string literals, so keeping only the
        // pointer is enough.
        auto log = [this](const char* name) {
            return [this, name](ModeComponent&) { events.push_back(name); };
        };
        saver.OnBeforePreviewActive = log("BeforePreview");
        saver.OnPreviewActive = log("Preview");
        saver.OnBeforeMainSaverActive = log("BeforeMainSaver");
        saver.OnMainSaverActive = log("MainSaver");
        saver.OnBeforeConfigBoxActive = log("BeforeConfigBox");
        saver.OnConfigBoxActive = log("ConfigBox");
        saver.OnBeforePasswordSet = log("BeforePasswordSet");
        saver.OnPasswordSet = log("PasswordSet");
    }
};

// One row of the table. The name becomes part of the test's name, so it must be unique and hold
// only characters that GoogleTest accepts there. The events must match in number and order, not
// merely be present.
struct ActivationCase {
    const char* name;
    QStringList arguments;
    std::vector<std::string> events;
};

// Test listings show the case by its name.
void PrintTo(const ActivationCase& c, std::ostream* os) { *os << c.name; }

// A lone "s" has no second character and so no mode letter, which makes it a configuration run
// just like an empty command line. The two preview rows give no usable window number, one by
// leaving it out and one by passing text.
const ActivationCase kActivations[] = {
    {"SlashS", {"/s"}, {"BeforeMainSaver", "MainSaver"}},
    {"DashUpperS", {"-S"}, {"BeforeMainSaver", "MainSaver"}},
    {"PreviewWithoutWindow", {"/p"}, {"BeforePreview", "Preview"}},
    {"PreviewWithNonNumericWindow", {"/p", "abc"}, {"BeforePreview", "Preview"}},
    // The message style raises the configuration event a second time.
    {"Configuration", {"/c"}, {"BeforeConfigBox", "ConfigBox", "ConfigBox"}},
    {"NoArgument", {}, {"BeforeConfigBox", "ConfigBox", "ConfigBox"}},
    {"LoneLetterIsConfiguration", {"s"}, {"BeforeConfigBox", "ConfigBox", "ConfigBox"}},
    {"PasswordChange", {"/a"}, {"BeforePasswordSet", "PasswordSet"}},
};

class ScreenSaverActivation : public ::testing::TestWithParam<ActivationCase> {};

TEST_P(ScreenSaverActivation, RunsTheActivationTheModeAsksFor) {
    QWidget form;
    // Taken before the component exists, so a size change made by its constructor would be noticed
    // too.
    const QSize sizeBefore = form.size();
    EventLog log;
    {
        // The component is destroyed at the end of this scope, so an event raised during its
        // destruction would also appear in the log.
        ModeComponent saver(form, GetParam().arguments);
        log.Connect(saver);
        saver.ActivateFromCommandLine();
    }
    EXPECT_EQ(log.events, GetParam().events);
    // value(0) returns an empty string for an empty list, which keeps the row without arguments
    // from reading past the end.
    if (GetParam().arguments.value(0) == QLatin1String("/p")) {
        EXPECT_EQ(form.size(), sizeBefore) << "a preview without a window id leaves the form alone";
        // A null handle shows that no native window was created for the form, so nothing was put
        // on the screen.
        EXPECT_EQ(form.windowHandle(), nullptr);
    }
}

// The generator names each test after its row, where GoogleTest would otherwise use the row's
// index.
INSTANTIATE_TEST_SUITE_P(Modes, ScreenSaverActivation, ::testing::ValuesIn(kActivations),
                         [](const auto& info) { return std::string(info.param.name); });

// Compared with the same "/c" run in the table, the second ConfigBox event is missing: two events
// where the message style raises three.
TEST(ScreenSaver, ConfigurationBoxOffOnlyRaisesTheEvents) {
    QWidget form;
    EventLog log;
    ModeComponent saver(form, {"/c"});
    saver.ConfigurationBox = false;
    log.Connect(saver);
    saver.ActivateFromCommandLine();
    EXPECT_EQ(log.events, (std::vector<std::string>{"BeforeConfigBox", "ConfigBox"}));
}

TEST(ScreenSaver, FullScreenMakesTheFormFramelessAndOnTop) {
    QWidget form;
    ModeComponent saver(form, {"/s"});
    saver.ActivateFromCommandLine();
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form.windowState() & Qt::WindowFullScreen);
}

TEST(ScreenSaver, ActivatedDirectlyTheShowIgnoresTheArguments) {
    // A presentation (a copy named *.EXE) activates the show this way; a number
    // after the mode is no host window then.
    for (const QStringList& arguments : {QStringList{"/x", "12345"}, QStringList{"/s", "12345"}}) {
        QWidget form;
        // One argument list has an unknown letter and the other asks for the show. Calling the
        // activation directly must give the same full-screen result for both.
        ModeComponent saver(form, arguments);
        EXPECT_NO_THROW(saver.ActivateMainSaver()) << arguments.join(' ').toStdString();
        EXPECT_TRUE(form.windowState() & Qt::WindowFullScreen);
    }
}

TEST(ScreenSaver, PasswordChangeRequestsTheEnd) {
    QWidget form;
    ModeComponent saver(form, {"/a"});
    // The optional tells a handler that was not called from one that was called with status 0.
    std::optional<int> status;
    saver.OnTerminate = [&](int s) { status = s; };
    saver.ActivateFromCommandLine();
    EXPECT_EQ(status, 0);
}

TEST(ScreenSaver, PanelNotOnTheFormFallsBackToTheMessageStyle) {
    QWidget form, elsewhere;
    ModeComponent saver(form, {"/s"});
    saver.AutoEnable = false;
    saver.ConfigurationBoxStyle = ConfigBoxStyle::Panel;
    // The panel is a separate window and not a child of the form. Loaded() must notice this and
    // reset both the style and the pointer, so that a later configuration run does not rely on a
    // panel outside the form.
    saver.ConfigurationBoxPanel = &elsewhere;
    saver.Loaded();
    EXPECT_EQ(saver.ConfigurationBoxStyle, ConfigBoxStyle::MessageBox);
    EXPECT_EQ(saver.ConfigurationBoxPanel, nullptr);
}

// QLabel and QListWidget both derive from QFrame, so a search for every QFrame child would hide
// them along with the real panels. One child of each kind shows that only the plain frame beside
// the chosen panel is hidden.
TEST(ScreenSaver, ConfigurationHidesTheOtherPanelsButNoOtherFrames) {
    QWidget form;
    auto* cfgBox = new QFrame(&form);
    cfgBox->resize(300, 200);
    auto* otherPanel = new QFrame(&form);
    auto* label = new QLabel(QStringLiteral("a label is a frame"), &form);
    auto* list = new QListWidget(&form);
    ModeComponent saver(form, {"/c"});
    bool terminated = false;
    saver.OnTerminate = [&](int) { terminated = true; };
    saver.AutoEnable = false;
    saver.ConfigurationBoxStyle = ConfigBoxStyle::Panel;
    saver.ConfigurationBoxPanel = cfgBox;
    saver.Loaded();
    saver.ActivateFromCommandLine();
    // isHidden is used because a child of a form that is not on screen is not visible either, so
    // isVisible could not tell a hidden panel from the others.
    EXPECT_TRUE(otherPanel->isHidden());
    EXPECT_FALSE(cfgBox->isHidden());
    EXPECT_FALSE(label->isHidden());
    EXPECT_FALSE(list->isHidden());
    // The form takes the size given to the configuration panel above, 300 by 200.
    EXPECT_EQ(form.size(), QSize(300, 200));
    EXPECT_FALSE(terminated) << "the panel style keeps the program running";
}

TEST(ScreenSaver, VerifyPasswordNeverKeepsTheSaverOpen) {
    // With a password asked for but no verifier on this system, the saver must
    // still close: staying open would lock the user out of their own desktop.
    ss::test::TempConfigFolder config;
    test::WriteNumber(Registry::CurrentUser(), "Control Panel\\Desktop", "ScreenSaveUsePassword",
                      1);
    QWidget form;
    for (const char* mode : {"/s", "/p", "/c"}) {
        ModeComponent saver(form, {mode});
        EXPECT_TRUE(saver.VerifyPassword()) << mode;
    }
}

}  // namespace
}  // namespace ss
