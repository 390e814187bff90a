// ssdemo-capture DIR SECONDS
// Watches the X display in $DISPLAY for SECONDS and writes what it showed under
// DIR: every grab (frames/), a contact sheet of the distinct still pictures, blank
// screens left out
// (contact-sheet.png) and a few frames caught during transitions
// (transition-N.png), and the first still picture at full size (still.png). Prints
// the paths of the sheet, the still and the transition frames.
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <cstdio>
#include <vector>

namespace {

constexpr int kGrabIntervalMs = 200;
constexpr QSize kThumbSize(320, 180);
constexpr int kSheetColumns = 4;
constexpr int kMaxTransitionFrames = 4;

struct Grab {
    QString path;
    QImage thumb;
};

// Mean absolute channel difference of two thumbnails, 0..255.
double Difference(const QImage& a, const QImage& b) {
    long long sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qRed(pa[x]) - qRed(pb[x])) + std::abs(qGreen(pa[x]) - qGreen(pb[x])) +
                   std::abs(qBlue(pa[x]) - qBlue(pb[x]));
    }
    return double(sum) / (3.0 * a.width() * a.height());
}

// The empty screen before the show's window appears.
bool Blank(const QImage& image) {
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first) return false;
    return true;
}

QString CopyGrab(const Grab& grab, const QString& copy) {
    QFile::remove(copy);
    QFile::copy(grab.path, copy);
    return copy;
}

QImage ContactSheet(const std::vector<QImage>& pictures) {
    const int rows = (int(pictures.size()) + kSheetColumns - 1) / kSheetColumns;
    const int gap = 8;
    QImage sheet(kSheetColumns * (kThumbSize.width() + gap) + gap,
                 rows * (kThumbSize.height() + gap) + gap, QImage::Format_RGB32);
    sheet.fill(QColor(40, 40, 40));
    QPainter painter(&sheet);
    for (size_t i = 0; i < pictures.size(); ++i) {
        int x = gap + int(i % kSheetColumns) * (kThumbSize.width() + gap);
        int y = gap + int(i / kSheetColumns) * (kThumbSize.height() + gap);
        painter.drawImage(x, y, pictures[i]);
    }
    return sheet;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: ssdemo-capture DIR SECONDS\n");
        return 2;
    }
    QDir dir(args[1]);
    dir.mkpath(QStringLiteral("frames"));
    const int durationMs = args[2].toInt() * 1000;

    std::vector<Grab> grabs;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < durationMs) {
        qint64 started = clock.elapsed();
        QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
            QImage::Format_RGB32);
        QString path = dir.filePath(
            QStringLiteral("frames/frame-%1.png").arg(grabs.size(), 3, 10, QLatin1Char('0')));
        shot.save(path);
        grabs.push_back(
            {path, shot.scaled(kThumbSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)});
        QThread::msleep(std::max<qint64>(0, kGrabIntervalMs - (clock.elapsed() - started)));
    }

    // A grab equal to its successor is a still picture; one that differs from both
    // neighbours was caught during a transition.
    std::vector<QImage> stills;
    std::vector<QString> transitions;
    for (size_t i = 0; i + 1 < grabs.size(); ++i) {
        bool stable = Difference(grabs[i].thumb, grabs[i + 1].thumb) < 1.0;
        if (stable && !Blank(grabs[i].thumb) &&
            (stills.empty() || Difference(stills.back(), grabs[i].thumb) > 4.0)) {
            if (stills.empty()) CopyGrab(grabs[i], dir.filePath(QStringLiteral("still.png")));
            stills.push_back(grabs[i].thumb);
        }
        bool changing = i > 0 && !stable && Difference(grabs[i - 1].thumb, grabs[i].thumb) > 1.0;
        if (changing && int(transitions.size()) < kMaxTransitionFrames) {
            transitions.push_back(CopyGrab(
                grabs[i],
                dir.filePath(QStringLiteral("transition-%1.png").arg(transitions.size() + 1))));
        }
    }
    const QString sheetPath = dir.filePath(QStringLiteral("contact-sheet.png"));
    ContactSheet(stills).save(sheetPath);
    std::printf("%s (%zu pictures)\n", qPrintable(QDir(sheetPath).absolutePath()), stills.size());
    if (!stills.empty())
        std::printf("%s\n",
                    qPrintable(QDir(dir.filePath(QStringLiteral("still.png"))).absolutePath()));
    for (const QString& path : transitions)
        std::printf("%s\n", qPrintable(QDir(path).absolutePath()));
    return 0;
}
