/*
 * Runs the plugin loader over lists of folders and checks that it either loads the plugin or
 * explains the failure. Each table row says what its folders hold; the fixture turns that into
 * real directories, and the single test body passes them to the loader in order. Load comes first,
 * then the problem text is matched against the row's expectations.
 */
#include "flash/flash_plugin_loader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace ss {
namespace {

// What a folder searched for the plugin holds under the plugin's file name.
enum class Holds { Nothing, Text, OtherQtPlugin, FlashPlugin };

struct LoaderCase {
    const char* name;
    std::vector<Holds> folders;
    bool loads;
    // Where the problem must point: the folder (by index) whose file it names;
    // -1 for a missing plugin, which names every folder.
    int blamed;
    // A fragment the problem text must contain; left empty for a row that loads, where the whole
    // text must be empty.
    const char* reason;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name instead of
// its raw bytes.
void PrintTo(const LoaderCase& c, std::ostream* os) { *os << c.name; }

const LoaderCase kCases[] = {
    {"NoFolderHoldsIt", {Holds::Nothing, Holds::Nothing}, false, -1, "missing its plugin"},
    {"FileIsNoLibrary", {Holds::Text}, false, 0, "does not load"},
    {"LibraryIsAnotherPlugin", {Holds::OtherQtPlugin}, false, 0, "is no Flash host plugin"},
    {"FirstFileFoundIsTheOneJudged",
     {Holds::Nothing, Holds::Text, Holds::FlashPlugin},
     false,
     1,
     "does not load"},
    {"LaterFolderHoldsThePlugin", {Holds::Nothing, Holds::FlashPlugin}, true, -1, ""},
};

class FlashPluginLoaderTable : public testing::TestWithParam<LoaderCase> {
protected:
    // A folder holding `what` under the plugin's name.
    QString Folder(Holds what) {
        // The built plugin is used from its own build folder, so no temporary directory is made
        // for it.
        if (what == Holds::FlashPlugin) return QFileInfo(SSPLAYER_PLUGIN_BUILD_FILE).path();
        dirs_.push_back(std::make_unique<QTemporaryDir>());
        const QString folder = dirs_.back()->path();
        const QString file = QDir(folder).filePath(QString::fromLatin1(FlashPluginFileName));
        if (what == Holds::Text) {
            // The inner scope closes the file, flushing the text to disk before the loader looks
            // at it.
            QFile text(file);
            EXPECT_TRUE(text.open(QIODevice::WriteOnly));
            text.write("not a library\n");
        } else if (what == Holds::OtherQtPlugin) {
            // Qt's own GIF reader: a valid plugin of another interface.
            EXPECT_TRUE(QFile::copy(QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath))
                                        .filePath(QStringLiteral("imageformats/libqgif.so")),
                                    file));
        }
        return folder;
    }

private:
    // Deleting a QTemporaryDir removes its folder, so the fixture owns them until the test ends.
    std::vector<std::unique_ptr<QTemporaryDir>> dirs_;
};

TEST_P(FlashPluginLoaderTable, LoadsThePluginOrSaysWhyNot) {
    const LoaderCase& c = GetParam();
    QStringList folders;
    for (Holds what : c.folders) folders << Folder(what);
    FlashPluginLoader loader(folders);

    EXPECT_EQ(loader.Load() != nullptr, c.loads);
    const std::string problem = loader.Problem().toStdString();
    if (c.loads) {
        EXPECT_EQ(problem, "");
        return;
    }
    EXPECT_TRUE(loader.Problem().startsWith(QStringLiteral("the Flash host cannot start: ")))
        << problem;
    EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
    const QString name = QString::fromLatin1(FlashPluginFileName);
    // In FirstFileFoundIsTheOneJudged, blamed is 1: the text file in the second folder must be
    // named, although the third folder holds the real plugin.
    if (c.blamed >= 0) {
        EXPECT_TRUE(loader.Problem().contains(QDir(folders[c.blamed]).filePath(name))) << problem;
    } else {
        EXPECT_TRUE(loader.Problem().contains(name)) << problem;
        for (const QString& folder : folders)
            EXPECT_TRUE(loader.Problem().contains(folder)) << problem;
    }
}

// The row name becomes the test name suffix, so it must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Folders, FlashPluginLoaderTable, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ss
