// The owning thread's queue for work a worker posts back (an ExtractionJob's
// completion): the test thread runs the tasks when it says.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace ss::test {

class TaskQueue {
public:
    // What a worker is given to post with.
    std::function<void(std::function<void()>)> Poster() {
        return [this](std::function<void()> task) {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
            posted_.notify_all();
        };
    }
    // Waits for a task to be posted; false when none came in 20 s.
    bool WaitForTask() {
        std::unique_lock lock(mutex_);
        return posted_.wait_for(lock, std::chrono::seconds(20), [this] { return !tasks_.empty(); });
    }
    // Runs every task posted so far.
    void RunAll() {
        std::deque<std::function<void()>> tasks;
        {
            std::lock_guard lock(mutex_);
            tasks.swap(tasks_);
        }
        for (const auto& task : tasks) task();
    }
    // Runs tasks as they come while `waiting` holds; false when one did not come.
    template <class Waiting>
    bool ServeWhile(const Waiting& waiting) {
        while (waiting()) {
            if (!WaitForTask()) return false;
            RunAll();
        }
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> tasks_;
};

}  // namespace ss::test
