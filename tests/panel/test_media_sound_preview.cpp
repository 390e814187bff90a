// Sound Preview on the media layer: the player is made at the first Play; each Play
// replaces what plays; a file the player cannot open is not played.
#include "panel/media_sound_preview.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include "sound/fake_media_player.h"

namespace ss {
namespace {

// A preview whose player the test watches.
struct WatchedPreview {
    FakeMediaPlayer* player = nullptr;
    int made = 0;
    MediaSoundPreview preview{[this] {
        ++made;
        auto fake = std::make_unique<FakeMediaPlayer>();
        player = fake.get();
        return fake;
    }};
};

TEST(MediaSoundPreviewTest, EachPlayClosesThePreviousFileAndPlaysTheNewOne) {
    QTemporaryDir dir;
    const QString first = dir.filePath("a.wav"), second = dir.filePath("b.wav");
    for (const QString& path : {first, second}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(path.toUtf8());
    }
    WatchedPreview watched;
    watched.preview.Stop();
    EXPECT_EQ(watched.made, 0);
    watched.preview.Play(first.toStdString());
    watched.preview.Play(second.toStdString());
    ASSERT_EQ(watched.made, 1);
    const FakeMediaPlayer& player = *watched.player;
    EXPECT_EQ(player.opened, (std::vector<std::string>{first.toStdString(), second.toStdString()}));
    EXPECT_EQ(player.closes, 2);
    EXPECT_TRUE(player.playing);
    watched.preview.Stop();
    EXPECT_FALSE(player.playing);
}

TEST(MediaSoundPreviewTest, AFileThatCannotBeOpenedIsNotPlayed) {
    WatchedPreview watched;
    testing::internal::CaptureStderr();
    watched.preview.Play("/nonexistent/song.mid");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot play /nonexistent/song.mid"),
              std::string::npos);
    EXPECT_TRUE(watched.player->played.empty());
}

TEST(MediaSoundPreviewTest, WithoutAPlayerNothingPlaysAndItIsNotAskedForAgain) {
    int asked = 0;
    MediaSoundPreview preview([&asked] {
        ++asked;
        return std::unique_ptr<MediaPlayer>();
    });
    preview.Play("/tmp/a.wav");
    preview.Play("/tmp/b.wav");
    preview.Stop();
    EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace ss
