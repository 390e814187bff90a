// The process-wide pseudo-random generator. The show's UI thread and the
// transition worker both draw from it, so every draw is serialised.
// Tests replace it with a scripted source to get repeatable choices.
#pragma once

#include <cstdint>
#include <mutex>
#include <random>

namespace ss {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Uniform in 0..n-1; 0 when n <= 0.
    virtual int Next(int n) = 0;
    virtual void Reseed(uint64_t seed) = 0;
};

class ThreadSafeRandom final : public RandomSource {
public:
    explicit ThreadSafeRandom(uint64_t seed = 1) : engine_(seed) {}

    int Next(int n) override {
        if (n <= 0) return 0;
        std::lock_guard lock(mutex_);
        return std::uniform_int_distribution<int>(0, n - 1)(engine_);
    }

    void Reseed(uint64_t seed) override {
        std::lock_guard lock(mutex_);
        engine_.seed(seed);
    }

private:
    std::mutex mutex_;
    std::mt19937_64 engine_;
};

}  // namespace ss
