// A read-only view of another device that fails every read once a stop is requested:
// a decoder reading from it gives up at its next read instead of decoding on.
#pragma once

#include <QIODevice>
#include <stop_token>
#include <utility>

namespace ss {

class StoppableDevice final : public QIODevice {
public:
    // `source` is open for reading and outlives this device.
    StoppableDevice(QIODevice& source, std::stop_token stop)
        : source_(source), stop_(std::move(stop)) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return source_.isSequential(); }
    qint64 size() const override { return source_.size(); }
    bool seek(qint64 position) override {
        return QIODevice::seek(position) && source_.seek(position);
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (stop_.stop_requested()) return -1;
        return source_.read(data, maxSize);
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice& source_;
    std::stop_token stop_;
};

}  // namespace ss
