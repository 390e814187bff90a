// Sound Preview on the media layer: each Play replaces what plays; a file the player
// cannot open is not played.
#include "panel/media_sound_preview.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include "sound/fake_media_player.h"

namespace ss {
namespace {

TEST(MediaSoundPreviewTest, EachPlayClosesThePreviousFileAndPlaysTheNewOne) {
    QTemporaryDir dir;
    const QString first = dir.filePath("a.wav"), second = dir.filePath("b.wav");
    for (const QString& path : {first, second}) {
        QFile file(path);
        // Each QFile is closed when its loop pass ends, so both files exist with their content
        // before the first Play.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(path.toUtf8());
    }
    FakeMediaPlayer player;
    MediaSoundPreview preview(player);
    preview.Play(first);
    preview.Play(second);
    EXPECT_EQ(player.opened, (std::vector<std::string>{first.toStdString(), second.toStdString()}));
    // Two and not one: the first Play also closes the player, though nothing had been opened
    // before it.
    EXPECT_EQ(player.closes, 2);
    EXPECT_TRUE(player.playing);
    // Stop acts on the file from the second Play, which was still playing.
    preview.Stop();
    EXPECT_FALSE(player.playing);
}

TEST(MediaSoundPreviewTest, AFileThatCannotBeOpenedIsNotPlayed) {
    FakeMediaPlayer player;
    MediaSoundPreview preview(player);
    // The failure is reported on stderr and not thrown, so the capture has to start before Play.
    // GetCapturedStderr ends the capture and returns the text.
    testing::internal::CaptureStderr();
    preview.Play(QStringLiteral("/nonexistent/song.mid"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot play /nonexistent/song.mid"),
              std::string::npos);
    // Reporting alone isn't enough: after a failed open, the player must not be told to play.
    EXPECT_TRUE(player.played.empty());
}

}  // namespace
}  // namespace ss
