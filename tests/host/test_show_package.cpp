// The show's package is read once per run: the read that decides the Flash host
// is the one the show plays, and a package that cannot be read is reported by
// the show from that same read.
#include "host/show_package.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include "show/show_window.h"
#include "sspack/package_writer.h"
#include "support/private_temp_folder.h"
#include "support/qt_test_support.h"

namespace ss {
namespace {

class ShowPackageTest : public ::testing::Test {
protected:
    ShowPackageTest() { qputenv("SSPLAYER_CONFIG_DIR", dir_.filePath("config").toLocal8Bit()); }

    // A show of two pictures.
    QString WriteShow() {
        PackageContents contents;
        contents.Header.DefaultSeconds = 1;
        for (const QColor& colour : {QColor(Qt::red), QColor(Qt::blue)}) {
            PackRecord<ItemRecord> item;
            item.File.Bytes = test::SolidPng(colour);
            item.Record.Extension = ".png";
            contents.Items.push_back(std::move(item));
        }
        const QString path = dir_.filePath("show.scr");
        WritePackage(contents, path.toStdString());
        return path;
    }

    // ReadPackage, counted.
    ShowPackage::Reader CountingReader() {
        return [this](const std::string& path, bool withTables) {
            ++reads_;
            return ReadPackage(path, withTables);
        };
    }

    int reads_ = 0;
    test::PrivateTempFolder temp_;
    QTemporaryDir dir_;
};

TEST_F(ShowPackageTest, TheShowPlaysThePackageReadForTheFlashHostDecision) {
    const QString path = WriteShow();
    ShowPackage package(path, CountingReader());
    EXPECT_FALSE(package.NeedsFlashHost()) << "no Flash items";
    // A second read, counted or not, would find no package now.
    ASSERT_TRUE(QFile::rename(path, path + ".gone"));
    ShowWindow window(path, ShowMode{}, [&] { return package.Take(); });
    testing::internal::CaptureStderr();  // the items themselves are gone too
    ASSERT_TRUE(window.Start());
    testing::internal::GetCapturedStderr();
    window.show();
    EXPECT_EQ(window.Session()->Data().ItemTable.size(), 2u);
    EXPECT_EQ(reads_, 1);
    window.close();
}

TEST_F(ShowPackageTest, AReadThatFailedIsReportedByTheShowWithoutAnotherRead) {
    const QString path = dir_.filePath("missing.scr");
    ShowPackage package(path, CountingReader());
    EXPECT_FALSE(package.NeedsFlashHost());
    ShowWindow window(path, ShowMode{}, [&] { return package.Take(); });
    testing::internal::CaptureStderr();
    EXPECT_FALSE(window.Start());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(window.Termination().Status(), 1);
    EXPECT_EQ(reads_, 1);
    EXPECT_NE(said.find(path.toStdString()), std::string::npos) << said;
}

}  // namespace
}  // namespace ss
