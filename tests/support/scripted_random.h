// A RandomSource that hands out scripted draws in order and records the range of
// every draw asked for. By default a draw past the script is 0 and a scripted one is
// taken modulo its range; a strict one fails the test on any draw the script does not
// hold, or that lies outside the range asked for.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "platform/random.h"

namespace ss::test {

class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::deque<int> draws = {}) : draws_(std::move(draws)) {}
    static ScriptedRandom Strict(std::deque<int> draws) {
        ScriptedRandom random(std::move(draws));
        random.strict_ = true;
        return random;
    }

    int Next(int n) override {
        ranges.push_back(n);
        if (strict_) {
            EXPECT_FALSE(draws_.empty()) << "unexpected draw";
            EXPECT_LT(draws_.empty() ? 0 : draws_.front(), n);
        }
        if (n <= 0 || draws_.empty()) return 0;
        const int draw = draws_.front();
        draws_.pop_front();
        return draw % n;
    }
    void Reseed(uint64_t) override {}
    bool Exhausted() const { return draws_.empty(); }

    std::vector<int> ranges;

private:
    std::deque<int> draws_;
    bool strict_ = false;
};

}  // namespace ss::test
