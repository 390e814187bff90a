// A UI invoker that runs every task at once on the calling thread: a transition's
// body then runs on the test's own thread, where there is nothing to wait for.
#pragma once

#include "transitions/ui_invoker.h"

namespace ss::test {

class InlineUiInvoker final : public UiInvoker {
public:
    void RunBlocking(const std::function<void()>& task) override { task(); }
    void Post(std::function<void()> task) override { task(); }
    void ServeUntil(const std::function<bool()>&) override {}
};

}  // namespace ss::test
