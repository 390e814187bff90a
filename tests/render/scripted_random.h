// A RandomSource that hands out scripted draws in order (0 once they run out) and
// records the range of every draw asked for.
#pragma once

#include <deque>
#include <vector>

#include "platform/random.h"

namespace ss {

class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::deque<int> draws = {}) : draws_(std::move(draws)) {}
    int Next(int n) override {
        ranges.push_back(n);
        if (n <= 0 || draws_.empty()) return 0;
        const int draw = draws_.front();
        draws_.pop_front();
        return draw % n;
    }
    void Reseed(uint64_t) override {}

    std::vector<int> ranges;

private:
    std::deque<int> draws_;
};

}  // namespace ss
