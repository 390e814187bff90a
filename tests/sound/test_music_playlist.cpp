/*
 * Checks which tracks the music playlist picks, when it extracts and removes their files, and what
 * stops it, with a fake player in place of real sound. Each test track's content is its own name,
 * so the player's record of what it played reads as the order of the tracks. Built-in tracks are
 * extracted through a task queue that the tests serve themselves: after Start or the end of a
 * track, a test settles the queue before it expects the next one to play. Prepare comes before
 * Start and takes either nullopt, for the package's tracks, or the paths of the user's own
 * playlist.
 */
#include "sound/music_playlist.h"

#include "platform/random.h"
#include "sound/fake_media_player.h"
#include "sound/sound_package.h"
#include "support/private_temp_folder.h"
#include "support/scripted_random.h"
#include "support/task_queue.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <set>

namespace ss {
namespace {

using test::ScriptedRandom;

using Tracks = std::vector<std::string>;

class MusicPlaylistTest : public ::testing::Test {
protected:
    // Tracks "t0".."tN-1"; every second one stored compressed, so both kinds of chunk
    // are extracted.
    const Package& Melodies(int count, const std::string& extension = ".mp3") {
        std::vector<test::SoundChunk> chunks;
        for (int i = 0; i < count; ++i)
            chunks.push_back({"t" + std::to_string(i), extension, i % 2 == 1});
        // Each call writes the same file and replaces package_, so the reference returned shows
        // the newest package only.
        package_ = test::SoundPackage(dir_.path().toStdString() + "/saver.scr", chunks, {});
        return package_;
    }

    // The content is the file's name, so a played entry reads "first.mp3" while the path is what
    // the player opens.
    std::string UserFile(const std::string& name) {
        const std::string path = dir_.path().toStdString() + "/" + name;
        QFile file(QString::fromStdString(path));
        file.open(QIODevice::WriteOnly);
        file.write(name.c_str());
        return path;
    }

    // Starts the music and lets every track play to its end, until the music stops or
    // `limit` tracks have played: the bytes of each track played.
    Tracks Run(MusicPlaylist& playlist, size_t limit = 12) {
        // A track counts as played once it starts. The limit is tested before End, so with a limit
        // of 7 a looped playlist stops with its seventh track still playing. Without a loop, the
        // run finishes when End finds no play to end.
        playlist.Start();
        Settle(playlist);
        while (player_.played.size() < limit && player_.End(PlayEnd::Successful)) Settle(playlist);
        return player_.played;
    }

    // Serves the worker's completions until the playlist extracts nothing.
    void Settle(const MusicPlaylist& playlist) {
        // A failed ASSERT returns from Settle alone, and the test that called it goes on.
        ASSERT_TRUE(tasks_.ServeWhile([&] { return playlist.Loading(); }));
    }

    // Built-in tracks are extracted into this folder, so its list of files shows what the playlist
    // has left on disk.
    test::PrivateTempFolder temp_;
    QTemporaryDir dir_;
    // Keeps its records until replaced, so tests with several cases assign a new one before each.
    FakeMediaPlayer player_;
    Package package_;
    test::TaskQueue tasks_;
};

// The draws are both the script for the random source and the number of draws expected. Looped
// play of one random track has a single draw, 3, for four plays of "t3": the choice is made once
// and kept.
TEST_F(MusicPlaylistTest, PlaysTheBuiltInTracksInTheirOrder) {
    const struct {
        const char* name;
        int tracks;
        MusicSettings settings;
        std::deque<int> draws;
        size_t limit;
        Tracks expected;
    } cases[] = {
        {"list order, once", 3, {}, {}, 12, {"t0", "t1", "t2"}},
        {"list order, looped",
         3,
         {.Loop = true},
         {},
         7,
         {"t0", "t1", "t2", "t0", "t1", "t2", "t0"}},
        // Bag 0,1,2 swapped at (0,2), (1,0), (2,1) gives 1,0,2, played from its end.
        {"shuffled by the bag's draws",
         3,
         {.ShuffleMelody = true},
         {2, 0, 1},
         12,
         {"t2", "t0", "t1"}},
        {"one random track of five, once", 5, {.PlayOneRandom = true}, {3}, 12, {"t3"}},
        {"one random track of five, looped",
         5,
         {.Loop = true, .PlayOneRandom = true},
         {3},
         4,
         {"t3", "t3", "t3", "t3"}},
        {"one random track of one draws nothing", 1, {.PlayOneRandom = true}, {}, 12, {"t0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        player_ = FakeMediaPlayer();
        ScriptedRandom random(c.draws);
        MusicPlaylist playlist(player_, random, Melodies(c.tracks), c.settings, tasks_.Poster());
        playlist.Prepare(std::nullopt);
        EXPECT_EQ(Run(playlist, c.limit), c.expected);
        // One range is recorded for each draw, so a case without draws also proves that list
        // order, or a lone track, asks for no random number.
        EXPECT_EQ(random.ranges.size(), c.draws.size());
    }
}

TEST_F(MusicPlaylistTest, ShufflePlaysEveryTrackOncePerPass) {
    for (const bool loop : {false, true}) {
        // Collects the distinct orders of the first pass over the 12 seeds.
        std::set<Tracks> firstPasses;
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(testing::Message() << "loop " << loop << ", seed " << seed);
            player_ = FakeMediaPlayer();
            ThreadSafeRandom random(seed);
            MusicPlaylist playlist(player_, random, Melodies(4),
                                   {.Loop = loop, .ShuffleMelody = true}, tasks_.Poster());
            playlist.Prepare(std::nullopt);
            const Tracks played = Run(playlist);
            // Four tracks end by themselves without a loop; with one, Run's limit of 12 gives
            // three full passes.
            ASSERT_EQ(played.size(), loop ? 12u : 4u);
            for (size_t pass = 0; pass < played.size(); pass += 4) {
                Tracks tracks(played.begin() + long(pass), played.begin() + long(pass) + 4);
                // Inserted before the sort below, which destroys the order that this set compares.
                if (pass == 0) firstPasses.insert(tracks);
                std::sort(tracks.begin(), tracks.end());
                EXPECT_EQ(tracks, (Tracks{"t0", "t1", "t2", "t3"}));
            }
            if (!loop) {
                // Only without a loop has the music run out; a looped playlist is still on a track
                // when Run stops.
                EXPECT_EQ(playlist.CurrentMelody(), -1);
            }
        }
        // Four tracks have 24 orders, so 12 seeds that gave three or fewer would point to a
        // shuffle that barely uses its random source.
        EXPECT_GT(firstPasses.size(), 3u) << "the order hardly changes with the seed";
    }
}

TEST_F(MusicPlaylistTest, MuteOpensNothingAndWritesNoFile) {
    ThreadSafeRandom random;
    for (const bool shuffle : {false, true}) {
        MusicPlaylist playlist(player_, random, Melodies(3),
                               {.Mute = true, .ShuffleMelody = shuffle}, tasks_.Poster());
        playlist.Prepare(std::nullopt);
        playlist.Start();
        EXPECT_TRUE(player_.opened.empty());
        // The folder is checked as well as the player, since a track extracted but not opened
        // would show only here.
        EXPECT_TRUE(temp_.Files().empty());
    }
}

// With Loop set, an empty list must still end the music: refilling an empty bag would never yield
// a track.
TEST_F(MusicPlaylistTest, AnEmptyShuffledListLeavesNoCurrentTrack) {
    ThreadSafeRandom random;
    MusicPlaylist playlist(player_, random, Melodies(0), {.Loop = true, .ShuffleMelody = true},
                           tasks_.Poster());
    playlist.Prepare(std::nullopt);
    EXPECT_TRUE(Run(playlist).empty());
    EXPECT_EQ(playlist.CurrentMelody(), -1);
    EXPECT_EQ(playlist.MelodyCount(), 0);
}

TEST_F(MusicPlaylistTest, AnyEndButASuccessfulOneStopsTheMusic) {
    for (const PlayEnd end : {PlayEnd::Superseded, PlayEnd::Aborted, PlayEnd::Failed}) {
        player_ = FakeMediaPlayer();
        ThreadSafeRandom random;
        // Loop is on and two more tracks wait, so a playlist that carried on would have something
        // to open.
        MusicPlaylist playlist(player_, random, Melodies(3), {.Loop = true}, tasks_.Poster());
        playlist.Prepare(std::nullopt);
        playlist.Start();
        Settle(playlist);
        player_.End(end);
        // Serves any extraction begun by mistake; without this, a wrongly chosen next track would
        // not yet have reached the player.
        Settle(playlist);
        EXPECT_EQ(player_.opened.size(), 1u);
        EXPECT_FALSE(player_.Listening());
    }
}

TEST_F(MusicPlaylistTest, EachBuiltInTrackFileGoesWhenItsTrackEnds) {
    ThreadSafeRandom random;
    // The two extensions differ because the extracted file keeps one base name: a first file left
    // behind then shows beside the second instead of being overwritten by it.
    package_ = test::SoundPackage(dir_.path().toStdString() + "/saver.scr",
                                  {{"t0", ".mp3"}, {"t1", ".wav", true}}, {});
    MusicPlaylist playlist(player_, random, package_, {}, tasks_.Poster());
    playlist.Prepare(std::nullopt);
    playlist.Start();
    Settle(playlist);
    EXPECT_EQ(player_.opened, Tracks{temp_.Path("SSSND.mp3")});
    EXPECT_EQ(temp_.Files(), Tracks{"SSSND.mp3"});

    player_.End(PlayEnd::Successful);
    Settle(playlist);
    EXPECT_EQ(temp_.Files(), Tracks{"SSSND.wav"});
    EXPECT_EQ(player_.played.back(), "t1");

    // Here the second track is still playing, so Finish has both to end the listening and to
    // remove the file.
    playlist.Finish();
    EXPECT_FALSE(player_.Listening());
    EXPECT_TRUE(temp_.Files().empty());
}

// The show ends while a track is still being extracted: nothing plays, nothing stays.
TEST_F(MusicPlaylistTest, FinishingDuringAnExtractionPlaysNothingAndLeavesNoFile) {
    ThreadSafeRandom random;
    MusicPlaylist playlist(player_, random, Melodies(2), {}, tasks_.Poster());
    playlist.Prepare(std::nullopt);
    playlist.Start();
    // Makes sure that the extraction is under way; the queue is deliberately not served between
    // Start and Finish.
    ASSERT_TRUE(playlist.Loading());
    playlist.Finish();
    EXPECT_FALSE(playlist.Loading());
    // Delivers whatever the worker still had queued: a late completion must neither open the track
    // nor leave its file.
    tasks_.RunAll();
    EXPECT_TRUE(player_.opened.empty());
    EXPECT_TRUE(temp_.Files().empty());
}

TEST_F(MusicPlaylistTest, AnUnplayableBuiltInTrackEndsTheMusicQuietly) {
    ThreadSafeRandom random;
    MusicPlaylist playlist(player_, random, Melodies(3), {.Loop = true}, tasks_.Poster());
    playlist.Prepare(std::nullopt);
    // The path can be named before the file exists, as it is made of the fixed base name and the
    // track's extension.
    player_.unplayable.insert(temp_.Path("SSSND.mp3"));
    // Start succeeds because the track is still to be extracted; that it can't be opened comes out
    // only while the queue is served.
    EXPECT_TRUE(playlist.Start());
    Settle(playlist);
    EXPECT_TRUE(player_.played.empty());
    EXPECT_FALSE(player_.Listening());
}

TEST_F(MusicPlaylistTest, TheOwnPlaylistStopsAtAMissingFileAndDeletesNothing) {
    ThreadSafeRandom random;
    const std::string first = UserFile("first.mp3");
    const std::string third = UserFile("third.wav");
    MusicPlaylist playlist(player_, random, Melodies(3), {.Loop = true}, tasks_.Poster());
    playlist.Prepare(Tracks{first, dir_.path().toStdString() + "/deleted.mp3", third});
    EXPECT_TRUE(playlist.UsesCustomPlaylist());
    EXPECT_EQ(playlist.MelodyCount(), 3);

    // The second entry is missing, so the music stops there, although Loop is set and the third
    // file exists. The current index stays at 1, the entry that failed.
    EXPECT_EQ(Run(playlist), Tracks{"first.mp3"});
    EXPECT_EQ(playlist.CurrentMelody(), 1);
    playlist.Finish();
    // Asked for explicitly after Finish, yet it must spare the user's files, which the playlist
    // did not extract.
    playlist.DeleteCurrentTrackFile();
    EXPECT_TRUE(QFile::exists(QString::fromStdString(first)));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(third)));
    EXPECT_TRUE(temp_.Files().empty());
}

TEST_F(MusicPlaylistTest, OwnPlaylistChoicesUseTheUsersEntries) {
    const Tracks paths = {UserFile("a.mp3"), UserFile("b.mp3"), UserFile("c.mp3")};
    {
        // The draw 2 picks the entry at index 2, "c.mp3", and the loop repeats it. The package has
        // no tracks, so what plays can only be the user's.
        ScriptedRandom random({2});
        MusicPlaylist playlist(player_, random, Melodies(0), {.Loop = true, .PlayOneRandom = true},
                               tasks_.Poster());
        playlist.Prepare(paths);
        EXPECT_EQ(Run(playlist, 3), (Tracks{"c.mp3", "c.mp3", "c.mp3"}));
    }
    {
        player_ = FakeMediaPlayer();
        ThreadSafeRandom random;
        MusicPlaylist playlist(player_, random, Melodies(0), {}, tasks_.Poster());
        playlist.Prepare(paths);
        player_.unplayable.insert(paths[0]);
        // An own file needs no extraction, so Start tries it at once and can return the failure,
        // unlike with a built-in track.
        EXPECT_FALSE(playlist.Start()) << "the caller hears that the user's file cannot be played";
    }
}

TEST_F(MusicPlaylistTest, TellsEveryTrackThatStartsWithItsFile) {
    ThreadSafeRandom random;
    std::vector<std::pair<int, std::string>> started;
    auto record = [&](int index, const std::string& path) { started.emplace_back(index, path); };
    // Both tracks are ".wav" and so share one extracted path; only the index tells their starts
    // apart.
    const std::string file = temp_.Path("SSSND.wav");
    {
        MusicPlaylist playlist(player_, random, Melodies(2, ".wav"), {}, tasks_.Poster());
        playlist.Prepare(std::nullopt);
        playlist.SetTrackStartedHandler(record);
        Run(playlist);
        EXPECT_EQ(started, (std::vector<std::pair<int, std::string>>{{0, file}, {1, file}}));
    }
    started.clear();
    player_ = FakeMediaPlayer();
    // Set on the new player, as the replacement above starts without the old one's records.
    player_.unplayable.insert(file);
    MusicPlaylist playlist(player_, random, Melodies(2, ".wav"), {}, tasks_.Poster());
    playlist.Prepare(std::nullopt);
    playlist.SetTrackStartedHandler(record);
    playlist.Start();
    Settle(playlist);
    EXPECT_TRUE(started.empty()) << "a track that cannot be opened does not start";
}

}  // namespace
}  // namespace ss
