#pragma once
// Two small concurrency helpers of the job agent: a thread handle that is
// detached, never joined, when its owner goes (the last owner of an agent may
// be its own worker thread), and a one-shot latch whose copies share one state.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace zd::async {

class GuardedThread {
public:
    GuardedThread() = default;
    explicit GuardedThread(std::thread t) : t_(std::move(t)) {}
    GuardedThread(GuardedThread&&) = default;
    GuardedThread& operator=(GuardedThread&& o) {
        if (this != &o) {
            if (t_.joinable()) t_.detach();
            t_ = std::move(o.t_);
        }
        return *this;
    }
    ~GuardedThread() {
        if (t_.joinable()) t_.detach();
    }

private:
    std::thread t_;
};

class SimpleWait {
public:
    void wait() {
        std::unique_lock<std::mutex> l(s_->m);
        if (s_->released) return;
        s_->waiting = true;
        s_->cv.wait(l, [this] { return !s_->waiting; });
    }
    void release() {
        {
            std::lock_guard<std::mutex> l(s_->m);
            s_->waiting = false;
            s_->released = true;
        }
        s_->cv.notify_one();
    }

private:
    struct State {
        std::mutex m;
        bool waiting = false;
        bool released = false;
        std::condition_variable cv;
    };
    std::shared_ptr<State> s_ = std::make_shared<State>();
};

inline void msleep(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace zd::async
