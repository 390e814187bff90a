/*
 * Builds packages from a TestShow, runs the player in a temporary folder and collects what came of
 * it. ContentsOf makes the contents, WritePackage or InstallSaver puts them on disk, and Start
 * launches a program with its settings, runtime folder and PATH pointing into the folders the
 * PlayerRun constructor made. Results come back from stderr, from files left in the temporary
 * folder, and from the screen through the colour helpers.
 */
#include "player_run.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include "sound/generated_media.h"
#include "support/qt_test_support.h"

namespace ss::e2e {

// ContentsOf takes one colour for each generated item, so itemCount may be at most 3.
const QColor kItemColors[3] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};

namespace {

// Appends the argument count and the arguments, so an address handed over whole gives a line
// beginning with "1|". The script lies in bin, so both files land one level up, where
// OpenedAddresses and OpenerEnvironment look; opener.env holds only the latest call.
constexpr char kRecorder[] = R"(#!/bin/sh
printf '%s|%s\n' "$#" "$*" >> "$(dirname "$0")/../opened.txt"
env > "$(dirname "$0")/../opener.env"
)";

}  // namespace

// Items come out as show.media first, then the generated pictures; melodies as the given files,
// then the generated ones. Generated WAV files are written into `folder` and carried by path only,
// so they must stay there until the package is written.
PackageContents ContentsOf(const TestShow& show, const QDir& folder) {
    PackageContents contents;
    PackageHeader& h = contents.Header;
    h.DefaultSeconds = show.seconds;
    h.DefaultStretch = 1;  // every item covers the whole screen
    h.DefaultEffectSpeed = 10;
    h.DefaultMute = show.mute;
    h.DefaultExitMouseMove = show.exitMouseMove;
    h.DefaultExitMouseButton = show.exitMouseButton;
    h.DefaultExitKeyboard = show.exitKeyboard;
    h.DefaultExitESC = show.exitEsc;
    h.BackgroundPattern = 1;
    h.DefaultDesktopStart = show.desktopStart;
    h.DefaultLoop = show.loop;
    h.DefaultShuffleMelody = show.shuffle;
    h.MuteVideoSound = show.muteVideoSound;
    contents.Strings.Strings[StringBlock::kSaverName] = "e2e show";
    contents.Strings.Strings[StringBlock::kExitUrl] = show.exitUrl;
    contents.Strings.Strings[StringBlock::kF1Url] = show.f1Url;
    // A single byte of value 115, not the digits "115".
    contents.Strings.Strings[StringBlock::kDefaultEffects] = std::string(1, char(115));  // a fade
    for (const TestMediaItem& media : show.media) {
        PackRecord<ItemRecord> item;
        item.File = {{}, media.bytes, media.inflatedSize};
        item.Compress = media.inflatedSize.has_value();
        item.Record.Extension = media.extension;
        item.Record.Stretch = media.stretch;
        item.Record.Duration = media.duration;
        contents.Items.push_back(std::move(item));
    }
    for (int i = 0; i < show.itemCount; ++i) {
        PackRecord<ItemRecord> item;
        item.File.Bytes = test::SolidPng(kItemColors[i], {64, 48});
        item.Record.Extension = ".png";
        item.Compress = true;
        // Sounds pair with generated items by position; a list that is too short or an empty path
        // leaves the item without one.
        if (size_t(i) < show.enterSounds.size() && !show.enterSounds[size_t(i)].empty()) {
            PackRecord<EnterSoundRecord> sound;
            sound.File.Path = show.enterSounds[size_t(i)];
            // Read before the push_back, so it is the slot this sound is about to fill: sounds for
            // items 0 and 2 get indexes 0 and 1.
            item.Record.EnterSoundIndex = int(contents.EnterSounds.size());
            contents.EnterSounds.push_back(std::move(sound));
        }
        // Replaces only the first item's picture, extension and duration; its sound and Compress
        // flag stay.
        if (i == 0 && !show.gifItem.isEmpty()) {
            item.File.Bytes = show.gifItem.toStdString();
            item.Record.Extension = ".gif";
            item.Record.Duration = show.gifSeconds;
        }
        contents.Items.push_back(std::move(item));
    }
    for (const std::string& file : show.melodyFiles) {
        PackRecord<MelodyRecord> melody;
        melody.File.Path = file;
        contents.Melodies.push_back(std::move(melody));
    }
    for (int i = 0; i < show.melodyCount; ++i) {
        PackRecord<MelodyRecord> melody;
        const QString path = folder.filePath(QStringLiteral("melody%1.wav").arg(i));
        melody.File.Path = test::WriteWav(path.toStdString(), show.melodySeconds);
        // Melodies 0, 2 and so on are compressed and the others are not, so two melodies already
        // cover both kinds.
        melody.Compress = i % 2 == 0;
        contents.Melodies.push_back(std::move(melody));
    }
    return contents;
}

// Differs from all of kItemColors, so a screen pixel tells the banner from the show.
const QColor kBannerColor(255, 0, 255);

PackageContents ShowWithExitBanner(const TestShow& show) {
    PackageContents contents = ContentsOf(show);
    contents.ExitBanner = PackFile{{}, test::SolidPng(kBannerColor, {300, 200})};
    contents.Header.ExitBannerExt = ".png";
    // An & ends a command in a shell, so an address passed through one unquoted would reach the
    // recorder cut short.
    contents.Strings.Strings[StringBlock::kExitBannerUrl] = "https://example.org/banner?a=1&b=2";
    return contents;
}

PlayerRun::PlayerRun() {
    QDir root(dir_.path());
    root.mkpath(QStringLiteral("bin"));
    root.mkpath(QStringLiteral("config"));
    root.mkpath(QStringLiteral("runtime"));
    // XDG_RUNTIME_DIR has to belong to its user alone, with no access for others.
    QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile recorder(root.filePath(QStringLiteral("bin/xdg-open")));
    recorder.open(QIODevice::WriteOnly);
    recorder.write(kRecorder);
    recorder.close();
    // Without the execute bit the search through PATH would pass the recorder over.
    recorder.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner);
}

PlayerRun::~PlayerRun() {
    // A player still running is ended first, so that the stderr read below is complete.
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(3000);
    }
    // A player built with a sanitizer says what it found on stderr, which most tests
    // never read; the run fails on it even when the show looked right.
    const QString err = Stderr();
    // UndefinedBehaviorSanitizer reports say "runtime error:", while the other sanitizers put
    // their own name in the report.
    if (err.contains(QStringLiteral("Sanitizer")) || err.contains(QStringLiteral("runtime error:")))
        ADD_FAILURE() << "the player's sanitizer report:\n" << err.toStdString();
}

QString PlayerRun::WritePackage(const PackageContents& contents) {
    const QString path = QDir(dir_.path()).filePath(QStringLiteral("show.scr"));
    // The ss:: is needed: inside this member the plain name would find the member itself.
    ss::WritePackage(contents, path.toStdString());
    return path;
}

QString PlayerRun::InstallSaver(const PackageContents& contents, const QString& name) {
    const QString path = QDir(dir_.path()).filePath(QStringLiteral("bin/") + name);
    // Unlike WritePackage, this hands over the player binary as well and makes the result
    // executable, so the returned path can serve as Start's `program`.
    ss::WritePackage(contents, path.toStdString(), SSPLAYER_BIN);
    QFile::setPermissions(path,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

void PlayerRun::Start(const QStringList& arguments, const QProcessEnvironment& extra,
                      const QString& program) {
    QDir root(dir_.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SSPLAYER_CONFIG_DIR"), root.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("runtime")));
    // The folder's bin goes in front, so its xdg-open is found before the system's, while other
    // programs are still found.
    env.insert(QStringLiteral("PATH"),
               root.filePath(QStringLiteral("bin")) + QLatin1Char(':') + env.value("PATH"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Taken out in case the test run itself has it set; `extra`, applied afterwards, can put it
    // back.
    env.remove(QStringLiteral("SSPLAYER_NO_DIALOGS"));
    for (const QString& name : extra.keys()) {
        // An empty value means "remove", so `extra` cannot set a variable to the empty string.
        if (extra.value(name).isEmpty())
            env.remove(name);
        else
            env.insert(name, extra.value(name));
    }
    process_.setProcessEnvironment(env);
    process_.start(program, arguments);
    process_.waitForStarted();
}

bool PlayerRun::WaitForExit(int ms) {
    return test::WaitUntil([&] { return process_.state() == QProcess::NotRunning; }, ms);
}

QString PlayerRun::Stderr() {
    // Reading drains the process's buffer, so the text is gathered in stderr_ and each call
    // returns everything so far.
    stderr_ += QString::fromLocal8Bit(process_.readAllStandardError());
    return stderr_;
}

QStringList PlayerRun::OpenedAddresses() const {
    QFile file(QDir(dir_.path()).filePath(QStringLiteral("opened.txt")));
    // The file appears with the recorder's first call; no file means nothing was opened.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList PlayerRun::OpenerEnvironment() const {
    QFile file(QDir(dir_.path()).filePath(QStringLiteral("opener.env")));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList PlayerRun::LeftoverFiles() const {
    QStringList files;
    // Without QDir::Hidden, files whose names begin with a dot would be missed.
    QDirIterator it(QDir(dir_.path()).filePath(QStringLiteral("runtime")),
                    QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
    return files;
}

QStringList PlayerRun::AllFiles() const {
    QStringList files;
    // QDir::System adds what is no regular file, such as sockets and broken links.
    QDirIterator it(dir_.path(), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(dir_.path()).relativeFilePath(it.next());
    // Directory order is arbitrary; sorting lets two lists be compared directly.
    files.sort();
    return files;
}

qint64 PlayerRun::PeakMemoryKb() const {
    QFile status(QStringLiteral("/proc/%1/status").arg(process_.processId()));
    // The kernel's figures go away with the process, so this has to be asked while the player
    // runs; afterwards the answer is -1.
    if (process_.state() != QProcess::Running || !status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // "VmHWM:   51200 kB" loses its first 6 characters and the padding, and the first word
        // left gives 51200.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

QString PlayerRun::RegistryFile() const {
    return QDir(dir_.path()).filePath(QStringLiteral("config/registry.ini"));
}
std::string Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The quality of 95 keeps lossy formats such as JPEG near the source colours.
    image.save(&buffer, format, 95);
    return bytes.toStdString();
}

QColor ScreenColor(int x, int y) {
    // Window 0 is the whole screen, so the pixel is whatever is visible there, whichever program
    // drew it.
    return QGuiApplication::primaryScreen()->grabWindow(0, x, y, 1, 1).toImage().pixelColor(0, 0);
}

QColor CentreColor() {
    const QSize size = QGuiApplication::primaryScreen()->size();
    return ScreenColor(size.width() / 2, size.height() / 2);
}

bool SameColor(const QColor& a, const QColor& b) {
    // Each channel may differ by up to 7: 255 and 248 match, 255 and 247 do not.
    return std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8 &&
           std::abs(a.blue() - b.blue()) < 8;
}

void Xdotool(const QStringList& arguments) {
    // Returns once xdotool has ended; the player may still have the input ahead of it, so callers
    // have to wait for its effect.
    QProcess::execute(QStringLiteral("xdotool"), arguments);
}

QString VisibleWindowTitled(const QString& title) {
    QProcess search;
    // xdotool takes the name as a regular expression: the anchors demand the whole title, and
    // characters such as "(" or "." in `title` keep their special meaning. With several matches
    // the first id is returned, with none an empty string.
    search.start(QStringLiteral("xdotool"),
                 {"search", "--onlyvisible", "--name", "^" + title + "$"});
    search.waitForFinished();
    return QString::fromLatin1(search.readAllStandardOutput())
        .split(QLatin1Char('\n'))
        .value(0)
        .trimmed();
}

}  // namespace ss::e2e
