/*
 * Checks the order in which folders are searched for a plugin file, and the message given when
 * none holds it. The table test builds real temporary folders, lists them with PlayerFileFolders
 * and hands the list to FindPlugin. The other two tests call PluginFolders, which reads the
 * environment as well as the saver's path. SSPLAYER_PLUGIN_DIR and PATH belong to the whole
 * process, so a test that changes one has to undo it for the tests that follow.
 */
#include "plugins/plugin_search.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "plugins/installed_player.h"

namespace ss {
namespace {

const QString kPlugin = QStringLiteral("some-plugin.so");

// The folders of the rule, in its order.
enum Folder { Chosen, BesideProgram, Installed, Built, FolderCount };

struct SearchCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // or underscores.
    const char* Name;
    // The folders that hold the plugin file.
    std::vector<Folder> Holding;
    // The one whose file is found; FolderCount when none is.
    Folder Found;
    // The chosen folder is set ($SSPLAYER_PLUGIN_DIR).
    bool Chosen = true;
    // A folder under the plugin's name in the chosen folder, which is no plugin.
    bool ChosenHoldsAFolderOfThatName = false;
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.Name; }

const SearchCase kCases[] = {
    {"ChosenFolderFirst", {Chosen, BesideProgram, Installed, Built}, Chosen},
    {"BesideTheProgramBeforeTheInstalledFolder", {BesideProgram, Installed, Built}, BesideProgram},
    {"InstalledFolderBeforeTheBuildTree", {Installed, Built}, Installed},
    {"BuildTreeLast", {Built}, Built},
    {"AFolderOfThatNameIsNoPlugin", {Built}, Built, true, true},
    {"MissingEverywhere", {}, FolderCount},
    {"MissingWithoutAChosenFolder", {}, FolderCount, false},
};

class PluginSearchTable : public testing::TestWithParam<SearchCase> {
protected:
    // No player on PATH: the rule's folder beside it would be a folder of this machine.
    void SetUp() override {
        path_ = qgetenv("PATH");
        qputenv("PATH", empty_.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("PATH", path_); }

    QString FolderOf(Folder folder) const { return roots_[folder].path(); }

private:
    QTemporaryDir empty_;
    QByteArray path_;
    QTemporaryDir roots_[FolderCount];
};

TEST_P(PluginSearchTable, FindsTheFirstFileOrNamesEveryFolder) {
    const SearchCase& c = GetParam();
    for (Folder folder : c.Holding) {
        QFile file(QDir(FolderOf(folder)).filePath(kPlugin));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    if (c.ChosenHoldsAFolderOfThatName) {
        ASSERT_TRUE(QDir(FolderOf(Chosen)).mkdir(kPlugin));
    }
    // An unset chosen folder is passed as a null string and must drop out of the list instead of
    // standing in it as an empty entry.
    const QStringList folders =
        PlayerFileFolders(c.Chosen ? FolderOf(Chosen) : QString(), FolderOf(BesideProgram),
                          QStringLiteral("../lib"), FolderOf(Installed), FolderOf(Built));

    const FoundPlugin found = FindPlugin(kPlugin, folders);

    if (c.Found != FolderCount) {
        EXPECT_EQ(found.File, QDir(FolderOf(c.Found)).filePath(kPlugin));
        EXPECT_EQ(found.Problem, QString());
        return;
    }
    EXPECT_EQ(found.File, QString());
    QStringList searched;
    // MissingWithoutAChosenFolder starts at BesideProgram (1) and so expects three folders;
    // MissingEverywhere starts at 0 and expects four.
    for (int folder = c.Chosen ? Chosen : BesideProgram; folder < FolderCount; ++folder)
        searched << FolderOf(static_cast<Folder>(folder));
    EXPECT_EQ(found.Problem.toStdString(),
              QStringLiteral("missing its plugin some-plugin.so (looked in %1; set "
                             "SSPLAYER_PLUGIN_DIR or install the player)")
                  .arg(searched.join(QStringLiteral(", ")))
                  .toStdString());
}

INSTANTIATE_TEST_SUITE_P(Folders, PluginSearchTable, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(PluginFolders, PutTheTestsFolderFirstAndReachPluginsAwayFromTheSaver) {
    qputenv("SSPLAYER_PLUGIN_DIR", "/tests/plugins");
    const QStringList folders = PluginFolders(QStringLiteral("/home/u/Downloads/saver.scr"));
    // Unset before the assertions, because a failed ASSERT leaves the test at once and would leak
    // the variable into later ones.
    qunsetenv("SSPLAYER_PLUGIN_DIR");
    // A player on PATH may add a folder in the middle, so the size is a lower bound and the list
    // is checked from both ends.
    ASSERT_GE(folders.size(), 4);
    EXPECT_EQ(folders[0], QStringLiteral("/tests/plugins"));
    // The plugin subfolder hangs off the parent of the saver's folder: Downloads is dropped and
    // /home/u stays.
    EXPECT_EQ(folders[1], QStringLiteral("/home/u/" SSPLAYER_PLUGIN_SUBDIR));
    EXPECT_EQ(folders.mid(folders.size() - 2),
              QStringList({QStringLiteral(SSPLAYER_PLUGIN_INSTALL_DIR),
                           QStringLiteral(SSPLAYER_PLUGIN_BUILD_DIR)}))
        << folders.join(QLatin1Char(' ')).toStdString();
}

// A saver copied away from the player finds the plugin of the player on PATH,
// through the links a package manager's alternatives leave.
TEST(PluginFolders, ReachThePluginsOfThePlayerOnPath) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir(root.path()).mkpath(QStringLiteral("opt/player/bin"));
    QDir(root.path()).mkpath(QStringLiteral("links"));
    QFile program(root.filePath(QStringLiteral("opt/player/bin/ssplayer")));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    // A lookup on PATH passes over files without the execute bit.
    program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
    program.close();
    ASSERT_TRUE(program.link(root.filePath(QStringLiteral("links/ssplayer"))));

    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", root.filePath(QStringLiteral("links")).toLocal8Bit());
    const QStringList folders = PluginFolders(QStringLiteral("/home/u/Downloads/saver.scr"));
    qputenv("PATH", path);
    // The link is followed before the parent is taken: opt/player/bin/ssplayer leads to
    // opt/player, not to the root above links. The expected path is canonical because the
    // temporary folder may itself be reached through a link.
    EXPECT_TRUE(folders.contains(QDir(root.path()).canonicalPath() +
                                 QStringLiteral("/opt/player/" SSPLAYER_PLUGIN_SUBDIR)))
        << folders.join(QLatin1Char(' ')).toStdString();
}

}  // namespace
}  // namespace ss
