#pragma once
// Where the SDK delivers work that the design runs on the main queue or on a
// global queue. The application installs its own main-queue executor (posting
// to its GUI thread); without one, a serial SDK thread serves.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class QSIExecutor {
public:
    using Task = std::function<void()>;
    using Executor = std::function<void(Task)>;

    static void installMainQueue(Executor executor) {
        std::lock_guard<std::mutex> lock(state().mutex);
        state().main = std::move(executor);
    }
    static void postMain(Task task) {
        Executor ex;
        {
            std::lock_guard<std::mutex> lock(state().mutex);
            ex = state().main;
        }
        if (ex) {
            ex(guarded(std::move(task)));
            return;
        }
        serial().post(guarded(std::move(task)));
    }
    static void postGlobal(Task task) { std::thread(guarded(std::move(task))).detach(); }

private:
    // No exception leaves an SDK task.
    static Task guarded(Task task) {
        return [task = std::move(task)] {
            try {
                if (task) task();
            } catch (...) {
            }
        };
    }
    struct State {
        std::mutex mutex;
        Executor main;
    };
    static State& state() {
        static State* s = new State;
        return *s;
    }
    class Serial {
    public:
        Serial() {
            std::thread([this] { run(); }).detach();
        }
        void post(Task t) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                tasks_.push_back(std::move(t));
            }
            cv_.notify_one();
        }

    private:
        void run() {
            for (;;) {
                Task t;
                {
                    std::unique_lock<std::mutex> lock(mutex_);
                    cv_.wait(lock, [this] { return !tasks_.empty(); });
                    t = std::move(tasks_.front());
                    tasks_.pop_front();
                }
                t();
            }
        }
        std::mutex mutex_;
        std::condition_variable cv_;
        std::deque<Task> tasks_;
    };
    static Serial& serial() {
        static Serial* s = new Serial;  // its thread runs until the process ends
        return *s;
    }
};
