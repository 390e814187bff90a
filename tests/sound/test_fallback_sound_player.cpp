// The choice between the sound file player and the mpv player, on stand-ins: which one
// gets each file, when the second is made, and whose ends reach the caller.
#include "sound/fallback_sound_player.h"

#include "sound/fake_media_player.h"
#include "support/qt_test_support.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <vector>

namespace ss {
namespace {

class FallbackSoundPlayerTest : public ::testing::Test {
protected:
    FallbackSoundPlayerTest() {
        auto first = std::make_unique<FakeMediaPlayer>();
        first_ = first.get();
        player_.emplace(std::move(first), [this] {
            ++fallbacksMade_;
            auto fallback = std::make_unique<FakeMediaPlayer>();
            fallback_ = fallback.get();
            return fallback;
        });
    }

    std::string File(const char* name) {
        const std::string path = dir_.filePath(name).toStdString();
        QFile file(QString::fromStdString(path));
        file.open(QIODevice::WriteOnly);
        file.write("sound");
        return path;
    }

    // Plays the open file; its ends are collected in `ends`.
    void Play() {
        player_->Play([this](PlayEnd end) { ends.push_back(end); });
    }

    QTemporaryDir dir_;
    FakeMediaPlayer* first_ = nullptr;
    FakeMediaPlayer* fallback_ = nullptr;
    int fallbacksMade_ = 0;
    std::optional<FallbackSoundPlayer> player_;
    std::vector<PlayEnd> ends;
};

TEST_F(FallbackSoundPlayerTest, WhatTheFirstPlaysNeverMakesTheSecond) {
    ASSERT_TRUE(player_->Open(File("a.mp3")));
    Play();
    EXPECT_TRUE(first_->playing);
    ASSERT_TRUE(first_->End(PlayEnd::Successful));
    EXPECT_TRUE(ends.empty()) << "through the event loop, not from inside the player";
    test::WaitUntil([this] { return !ends.empty(); }, 2000);
    EXPECT_EQ(ends, std::vector<PlayEnd>{PlayEnd::Successful});
    EXPECT_EQ(fallbacksMade_, 0);
}

TEST_F(FallbackSoundPlayerTest, WhatTheFirstCannotPlayGoesToTheSecondMadeOnceWithTheSettings) {
    player_->SetMuted(true);
    const std::string wma = File("b.wma");
    first_->unplayable = {wma};
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(player_->Open(wma));
        Play();
        ASSERT_NE(fallback_, nullptr);
        EXPECT_TRUE(fallback_->playing);
        EXPECT_TRUE(fallback_->muted) << "set before it was made";
        ASSERT_TRUE(fallback_->End(PlayEnd::Successful));
        test::WaitUntil([&] { return int(ends.size()) > pass; }, 2000);
    }
    EXPECT_EQ(fallbacksMade_, 1);
    EXPECT_EQ(ends, (std::vector<PlayEnd>{PlayEnd::Successful, PlayEnd::Successful}));
    EXPECT_EQ(player_->FileName(), wma);
}

// A play replaced by a file for the other player ends Superseded, the player it was on
// falls silent, and a late end from it reaches nobody.
TEST_F(FallbackSoundPlayerTest, SwitchingPlayersSupersedesThePlayAndSilencesTheOther) {
    const std::string wma = File("c.wma");
    first_->unplayable = {wma};
    ASSERT_TRUE(player_->Open(File("c.mp3")));
    Play();
    ASSERT_TRUE(player_->Open(wma));
    EXPECT_FALSE(first_->playing);
    EXPECT_GE(first_->closes, 1);
    first_->End(PlayEnd::Aborted);
    Play();
    fallback_->End(PlayEnd::Successful);
    test::WaitUntil([this] { return ends.size() >= 2; }, 2000);
    test::WaitUntil([] { return false; }, 100);
    EXPECT_EQ(ends, (std::vector<PlayEnd>{PlayEnd::Superseded, PlayEnd::Successful}));
}

TEST_F(FallbackSoundPlayerTest, AFileNeitherPlaysFails) {
    const std::string broken = File("d.mp3");
    first_->unplayable = {broken};
    player_->Open(broken);
    fallback_->unplayable = {broken};
    EXPECT_FALSE(player_->Open(broken));
    Play();
    fallback_->End(PlayEnd::Failed);
    test::WaitUntil([this] { return !ends.empty(); }, 2000);
    EXPECT_EQ(ends, std::vector<PlayEnd>{PlayEnd::Failed});
}

}  // namespace
}  // namespace ss
