// Composing a full-HD frame from a large JPEG, beside decoding that JPEG alone, and
// painting each background pattern at full HD.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <memory>

#include "platform/picture_loader.h"
#include "platform/random.h"
#include "render/background_fill.h"
#include "render/frame_composer.h"

namespace {

// Both the composed frame's background and the pattern bitmaps are made at this size, so their
// times can be set side by side.
const QSize kScreen(1920, 1080);

// The 4000 x 3000 photograph stand-in: gradients and lines, so the JPEG is not trivial.
class JpegFixture {
public:
    JpegFixture() {
        QImage picture(4000, 3000, QImage::Format_RGB32);
        QPainter painter(&picture);
        QLinearGradient gradient(0, 0, 4000, 3000);
        gradient.setColorAt(0, QColor(200, 60, 30));
        gradient.setColorAt(1, QColor(20, 90, 220));
        painter.fillRect(picture.rect(), gradient);
        painter.setPen(QColor(250, 250, 240));
        // The lines run from (0, y) to (4000, 3000 - y), so they all cross at the centre (2000,
        // 1500): y = 0 gives one diagonal, y = 2996, the last, nearly the other.
        for (int y = 0; y < 3000; y += 7) painter.drawLine(0, y, 4000, 3000 - y);
        // Painting has to be finished before the image is encoded below.
        painter.end();
        path_ = dir_.filePath("photo.jpg").toStdString();
        picture.save(QString::fromStdString(path_), "JPEG", 90);
    }
    const std::string& Path() const { return path_; }

private:
    QTemporaryDir dir_;  // removed with the file when the run ends
    std::string path_;
};

// The fixture is built at the first call and then shared, so the large JPEG is drawn and encoded
// once per process; its directory goes when statics are destroyed, after main returns.
const JpegFixture& Jpeg() {
    static const JpegFixture fixture;
    return fixture;
}

// Serves the decoded photograph, a soft round mask and a logo, so that only the
// composing is measured.
class DecodedPictures final : public ss::PictureSource {
public:
    // The decoding happens here, in the constructor, which the composing benchmark runs before its
    // timed loop.
    DecodedPictures() : photo_(ss::LoadPicture(Jpeg().Path(), ".jpg")) {
        mask_ = QImage(512, 512, QImage::Format_RGB32);
        mask_.fill(Qt::black);
        QPainter painter(&mask_);
        // White at the centre fades to black at radius 256, where the circle touches the edges;
        // the corners, about 362 away, lie past the last stop and stay black.
        QRadialGradient glow(256, 256, 256);
        glow.setColorAt(0, Qt::white);
        glow.setColorAt(1, Qt::black);
        painter.fillRect(mask_.rect(), glow);
        logo_ = QImage(240, 80, QImage::Format_RGB32);
        logo_.fill(QColor(250, 250, 250));
    }
    // The index and the wanted size are ignored: each request gets the full 4000 x 3000 picture.
    // QImage shares its pixels, so returning it copies none.
    QImage ItemPicture(int, const ss::ShownSize&) override { return photo_; }
    QImage MaskPicture(int) override { return mask_; }
    QImage LogoPicture() override { return logo_; }
    // A null image: the background comes from the header's pattern and colours instead.
    QImage BackgroundPicture() override { return QImage(); }

private:
    QImage photo_, mask_, logo_;
};

void BM_DecodeJpeg4000x3000(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ss::LoadPicture(Jpeg().Path(), ".jpg"));
}
BENCHMARK(BM_DecodeJpeg4000x3000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_ComposeFrameAfterDecode(benchmark::State& state) {
    ss::Package package;
    package.Header.BackgroundPattern = 3;
    package.Header.BackgroundColor = 0x402010;
    package.Header.BackgroundColor2 = 0xF0C080;
    package.Header.LogoPackedSize = 1;
    package.Header.LogoAnchor = 4;
    package.Header.LogoOffsetX = package.Header.LogoOffsetY = 20;
    package.MaskTable.resize(1);
    package.MaskTable[0].MaskFormat = 1;
    ss::ItemRecord item;
    item.Extension = ".jpg";
    item.Stretch = 0;
    // Index 0 is the single entry the mask table was given above.
    item.MaskIndex = 0;
    item.CaptionText = "Evening light over the harbour";
    item.CaptionFontSize = 24;
    item.CaptionColor = 0xFFFFFF;
    item.CaptionBackColor = 0x202020;
    item.CaptionAnchor = 5;
    item.CaptionOffsetY = 40;
    item.CaptionMultiLine = 1;
    item.CaptionShadow = 1;
    package.ItemTable.push_back(item);

    DecodedPictures pictures;
    ss::ThreadSafeRandom random;
    ss::FrameComposer composer(package, package.Header.DefaultStretch, pictures, random);
    // Background and logo are prepared ahead of the loop, so an iteration times PictureFrame
    // alone.
    composer.PaintBackground(kScreen);
    composer.LoadLogo();
    for (auto _ : state) benchmark::DoNotOptimize(composer.PictureFrame(0));
}
// Qt scales large pictures on its thread pool: the CPU time of every thread counts.
BENCHMARK(BM_ComposeFrameAfterDecode)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_BackgroundPattern(benchmark::State& state) {
    const int pattern = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ss::PatternBitmap(kScreen, pattern, 0x402010, 0xF0C080));
}
// Both ends are included, so patterns 1 to 8 each get a result of their own.
BENCHMARK(BM_BackgroundPattern)->DenseRange(1, 8)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Must come before the application object, which reads the variable as it is constructed; a
    // platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // fonts for the caption
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
