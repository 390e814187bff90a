// A MediaPlayer that plays nothing: it records what it was given, reads each opened
// file's bytes at once (extracted files are often deleted right after), and ends a
// play only when the test says so.
#pragma once

#include "sound/media_player.h"

#include <QFile>

#include <set>
#include <string>
#include <vector>

namespace ss {

class FakeMediaPlayer final : public MediaPlayer {
public:
    bool Open(const std::string& path) override {
        fileName_ = path;
        opened.push_back(path);
        QFile file(QString::fromStdString(path));
        contents.push_back(file.open(QIODevice::ReadOnly) ? file.readAll().toStdString()
                                                          : "<missing>");
        loaded_ = file.exists() && !unplayable.count(path);
        return loaded_;
    }
    const std::string& FileName() const override { return fileName_; }
    void Play(EndHandler onEnd) override {
        onEnd_ = std::move(onEnd);
        playing = loaded_;
        played.push_back(contents.empty() ? "" : contents.back());
    }
    void CancelEndNotification() override { onEnd_ = nullptr; }
    void Stop() override { playing = false; }
    void Close() override {
        playing = false;
        loaded_ = false;
        ++closes;
    }
    void Rewind() override { ++rewinds; }
    void SetVolume(int) override {}
    void SetMuted(bool muted) override { this->muted = muted; }
    void SetStretched(bool stretched) override { this->stretched = stretched; }
    void ShowIn(WId window) override { shownIn.push_back(window); }
    QSize NaturalSize() const override { return loaded_ ? naturalSize : QSize(); }

    // Ends the current play as `end`; false when nobody listens.
    bool End(PlayEnd end) {
        if (!onEnd_) return false;
        EndHandler handler = std::move(onEnd_);
        onEnd_ = nullptr;
        playing = false;
        handler(end);
        return true;
    }
    bool Listening() const { return bool(onEnd_); }

    std::set<std::string> unplayable;
    QSize naturalSize{64, 48};
    std::vector<std::string> opened;
    std::vector<std::string> contents;  // bytes of each opened file, in order
    std::vector<std::string> played;    // bytes of the file at each Play
    bool playing = false;
    bool muted = false;
    bool stretched = false;
    int closes = 0;
    int rewinds = 0;
    std::vector<WId> shownIn;  // each window given, in order

private:
    std::string fileName_;
    EndHandler onEnd_;
    bool loaded_ = false;
};

}  // namespace ss
