#pragma once
// The engine is written for one thread: its documents, text runs and
// process-wide caches have no locks of their own. Print images are rendered
// on the render thread while the GUI thread goes on drawing and using the
// engine, so the two hold this one lock for each such use: the render thread
// for each render, the GUI thread at the outermost entry of each engine use
// that can run while a print is under way (a document view's paint, its hit
// tests, timers that save or edit).
//
// It is recursive, so a guarded entry may call another. A thread that must
// wait for a render while it holds the lock (a print started from the GUI
// thread, the preview waiting for its picture under way) lets go of its
// whole hold for the wait through Suspension; the render thread never waits
// for the GUI thread while it renders. A modal alert raised inside a guarded
// section keeps the hold, so renders wait until it is answered.
#include <condition_variable>
#include <mutex>
#include <thread>

class EngineLock {
public:
    // The one lock of the application.
    static EngineLock& shared();

    void lock();
    void unlock();
    bool heldByCurrentThread() const;

    // Lets go of the calling thread's hold, however deep, while it waits for
    // a render, and takes it back as deep when it ends; does nothing for a
    // thread that holds no lock.
    class Suspension {
    public:
        Suspension();
        ~Suspension();
        Suspension(const Suspension&) = delete;
        Suspension& operator=(const Suspension&) = delete;

    private:
        unsigned depth_ = 0;
    };

private:
    EngineLock() = default;
    mutable std::mutex mutex_;
    std::condition_variable free_;
    std::thread::id owner_;
    unsigned depth_ = 0;
};

// Holds the application's engine lock for one engine use.
class EngineUse {
public:
    EngineUse() { EngineLock::shared().lock(); }
    ~EngineUse() { EngineLock::shared().unlock(); }
    EngineUse(const EngineUse&) = delete;
    EngineUse& operator=(const EngineUse&) = delete;
};
