// The corpus of public test pictures in tests/data/pictures, each decoded by the
// player's loader and compared with its expected picture (cases.txt lists them).
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryFile>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/picture_loader.h"

namespace ss {
namespace {

const QString kCorpus = QStringLiteral(SSPLAYER_PICTURE_CORPUS);

struct Case {
    QString picture;
    QString expected;  // "refused", or a file in expected/
    int tolerance = 0;
};

std::vector<Case> Cases() {
    QFile file(kCorpus + "/cases.txt");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    std::vector<Case> cases;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
        EXPECT_EQ(fields.size(), 3) << line.toStdString();
        if (fields.size() == 3) cases.push_back({fields[0], fields[1], fields[2].toInt()});
    }
    return cases;
}

std::string Extension(const QString& picture) {
    return "." + QFileInfo(picture).suffix().toStdString();
}

// The largest difference of a channel between the two pictures, premultiplied, so
// that the colour of a fully transparent pixel does not count.
int LargestDifference(const QImage& decoded, const QImage& expected) {
    const QImage a = decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            largest = std::max({largest, std::abs(qRed(ra[x]) - qRed(rb[x])),
                                std::abs(qGreen(ra[x]) - qGreen(rb[x])),
                                std::abs(qBlue(ra[x]) - qBlue(rb[x])),
                                std::abs(qAlpha(ra[x]) - qAlpha(rb[x]))});
        }
    }
    return largest;
}

TEST(PictureCorpus, EveryPictureDecodesAsExpected) {
    const std::vector<Case> cases = Cases();
    ASSERT_FALSE(cases.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture.toStdString());
        const std::string path = (kCorpus + "/" + c.picture).toStdString();
        if (c.expected == "refused") {
            EXPECT_THROW(LoadPicture(path, Extension(c.picture)), PictureError);
            continue;
        }
        QImage decoded;
        try {
            decoded = LoadPicture(path, Extension(c.picture));
        } catch (const PictureError& error) {
            ADD_FAILURE() << "refused: " << error.what();
            continue;
        }
        const QImage expected(kCorpus + "/expected/" + c.expected);
        ASSERT_FALSE(expected.isNull()) << c.expected.toStdString();
        if (decoded.size() != expected.size()) {
            ADD_FAILURE() << "decoded at " << decoded.width() << "x" << decoded.height();
            continue;
        }
        EXPECT_LE(LargestDifference(decoded, expected), c.tolerance);
    }
}

// Runs `decode` with the process's stderr going to a file, and gives what was written.
template <typename Decode>
std::string StderrOf(Decode decode) {
    QTemporaryFile capture;
    EXPECT_TRUE(capture.open());
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(capture.handle(), STDERR_FILENO);
    decode();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    capture.seek(0);
    return capture.readAll().toStdString();
}

// The player says in one line of its own why a picture is not shown; the decoding
// libraries add nothing to it, however damaged the file.
TEST(PictureCorpus, DecodingPrintsNothing) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.picture.toStdString());
        const std::string path = (kCorpus + "/" + c.picture).toStdString();
        const std::string printed = StderrOf([&] {
            try {
                LoadPicture(path, Extension(c.picture));
            } catch (const PictureError&) {
            }
        });
        EXPECT_EQ(printed, "");
    }
}

}  // namespace
}  // namespace ss
