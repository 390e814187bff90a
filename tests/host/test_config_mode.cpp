// The configuration dialog: the panel opens filled from the store, closing saves the sixteen values
// in one save, and a read that fails saves nothing.
#include <gtest/gtest.h>
#include <QFile>
#include <QSpinBox>
#include <QTemporaryDir>

#include "panel/config_dialog.h"
#include "panel/config_panel.h"
#include "platform/registry.h"
#include "show/exit_address.h"
#include "sspack/package_writer.h"
#include "support/private_temp_folder.h"
#include "support/registry_writes.h"

namespace ss {
namespace {

class ConfigModeTest : public ::testing::Test {
protected:
    // The members are constructed before this body runs, so dir_ already exists here. Setting the
    // variable at this point puts it in place before a test body first opens the store or the
    // dialog.
    ConfigModeTest() { qputenv("SSPLAYER_CONFIG_DIR", dir_.filePath("config").toLocal8Bit()); }

    // Writes a new package to the same path on each call and opens the dialog on it. The store is
    // left alone, so a test can put values there first. The defaults 7 and 3 are what the panel
    // shows when the store has no value of its own.
    std::unique_ptr<ConfigDialog> OpenPanel(bool withBanner = false) {
        PackageContents contents;
        contents.Header.DefaultSeconds = 7;
        contents.Header.DefaultExitESC = true;
        contents.Header.DefaultEffectSpeed = 3;
        contents.Strings.Strings[StringBlock::kSaverName] = "Config test";
        // The bytes need not form a picture, because the height test only compares a package that
        // has a banner with one that has none.
        if (withBanner) contents.WebBanner = PackFile{{}, "BM not really a banner"};
        const QString path = dir_.filePath("saver.scr");
        WritePackage(contents, path.toStdString());
        return std::make_unique<ConfigDialog>(path, OpenExitAddress);
    }

    static std::string KeyPath() { return "Software\\Quorvane\\Config test"; }
    // A file that cannot be opened gives an empty array. A comparison of the text before and after
    // therefore also notices a store that was created where there was none.
    QByteArray StoreText() {
        QFile file(dir_.filePath("config/registry.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    test::PrivateTempFolder temp_;
    QTemporaryDir dir_;
};

TEST_F(ConfigModeTest, ClosingSavesAllSixteenValuesWithTheChanges) {
    auto window = OpenPanel();
    ASSERT_FALSE(window->Termination().Requested());
    EXPECT_EQ(window->windowTitle(), "Config test");
    auto* seconds = window->Panel().findChild<QSpinBox*>(QStringLiteral("edSeconds"));
    EXPECT_EQ(seconds->value(), 7) << "filled from the package defaults";
    seconds->setValue(42);
    // The window is shown first so that close() acts on an open dialog, the way a user would end
    // it.
    window->show();
    window->close();
    const RegistryTree tree = Registry::CurrentUser().Load();
    EXPECT_EQ(tree.Read(KeyPath(), "Seconds"), RegistryValue::FromNumber(42));
    // EffectSpeed was not changed in the panel, so the 3 can only come from the package default.
    // Saving writes the untouched values as well as the edited one.
    EXPECT_EQ(tree.Read(KeyPath(), "EffectSpeed"), RegistryValue::FromNumber(3));
    const char* names[] = {
        "Seconds",      "Stretch",       "DisplayOrder",      "DesktopStart",
        "Loop",         "Mute",          "ShuffleMelody",     "Effect",
        "EffectSpeed",  "PlayOneRandom", "ExitMouseMove",     "ExitMouseButton",
        "ExitKeyboard", "ExitESC",       "UseCustomPlaylist", "DisableTwoMonitors"};
    // EXPECT lets the loop go on after a miss, so one run names every value that was not saved.
    for (const char* name : names) EXPECT_TRUE(tree.Read(KeyPath(), name).has_value()) << name;
}

TEST_F(ConfigModeTest, TheDialogShowsOnlyThePanelAndKeepsTheProgramRunning) {
    auto window = OpenPanel();
    EXPECT_FALSE(window->Termination().Requested());
    EXPECT_EQ(window->Panel().pos(), QPoint(0, 0));
    EXPECT_EQ(window->size(), window->Panel().size());
    // The search is limited to direct children because the panel's own controls would otherwise be
    // in the list too.
    EXPECT_EQ(window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly),
              QList<QWidget*>{&window->Panel()})
        << "no widget of the dialog's own beside the panel";
}

TEST_F(ConfigModeTest, WithoutABannerTheDialogIsShorterByThePlaceholder) {
    // The temporary dialog is destroyed at the end of this statement, before the next call writes
    // a package without a banner over the same file.
    const int full = OpenPanel(true)->height();
    EXPECT_EQ(full, ConfigPanel::DesignSize().height());
    EXPECT_EQ(OpenPanel(false)->height(), full - DesignScale()(69));
}

TEST_F(ConfigModeTest, AStoredEffectWithoutAnEffectEndsTheProgramAndSavesNothing) {
    // The value has to be stored before the dialog opens, since the request to terminate is
    // expected as soon as the dialog has been constructed.
    test::WriteString(Registry::CurrentUser(), KeyPath(), "Effect", std::string("\x05\x79"));
    const QByteArray before = StoreText();
    {
        // The inner scope destroys the dialog before the store is compared, so a save made on
        // close or during destruction would show up as a difference.
        auto window = OpenPanel();
        EXPECT_TRUE(window->Termination().Requested());
        EXPECT_EQ(window->Termination().Status(), 1);
        window->close();
    }
    EXPECT_EQ(StoreText(), before);
}

TEST_F(ConfigModeTest, ADamagedStoreEndsTheProgramAndIsNotOverwritten) {
    // QFile does not create missing folders, so the folder has to exist before the file is opened
    // for writing.
    QDir().mkpath(dir_.filePath("config"));
    QFile file(dir_.filePath("config/registry.ini"));
    file.open(QIODevice::WriteOnly);
    file.write("[Software\\Quorvane\\Config test]\n\"Seconds\"=dword:zz\n");
    file.close();
    const QByteArray before = StoreText();
    {
        // The box's text goes to stderr as well, where this test reads it.
        testing::internal::CaptureStderr();
        auto window = OpenPanel();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(window->Termination().Requested());
        EXPECT_NE(said.find(file.fileName().toStdString() + ", line 2"), std::string::npos) << said;
        EXPECT_NE(said.find("Delete the file"), std::string::npos) << said;
        EXPECT_EQ(said.find("corrupted"), std::string::npos) << said;
        window->close();
    }
    EXPECT_EQ(StoreText(), before);
}

}  // namespace
}  // namespace ss
