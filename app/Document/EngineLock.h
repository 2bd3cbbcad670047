#pragma once
// The engine is written for one thread: its documents, text runs and
// process-wide caches (the drawing-object handle maps, the font back end's
// faces and caches, the font catalogue, the panels made on first use) have no
// locks of their own. Print images are rendered on the render thread while
// the GUI thread goes on drawing and using the engine, so every engine use
// of either thread holds this one lock: the render thread for each render,
// the GUI thread whenever it runs at all (WhileAwake), so that no menu
// validation, panel refresh, dialog, thumbnail or record grid of any window
// can reach the engine beside a render.
//
// It is recursive, so a guarded entry may call another, and it is handed on
// in the order it was asked for, so a thread that takes it again at once
// (the GUI thread waking) cannot keep a render waiting behind it. A thread
// that must wait for a render while it holds the lock (a print started from
// the GUI thread, the preview waiting for its picture under way) lets go of
// its whole hold for the wait through Suspension; the render thread never
// waits for the GUI thread while it renders. A modal loop run inside an
// explicit EngineUse keeps that hold, so renders wait until it ends.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class EngineLock {
public:
    // The one lock of the application.
    static EngineLock& shared();

    void lock();
    void unlock();
    bool heldByCurrentThread() const;
    // True while another thread waits for the lock held.
    bool isAskedFor() const;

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

    // While one exists, the thread that made it (the GUI thread, after its
    // QApplication) holds one level of the lock whenever it runs, and lets
    // go of that level only while its event loop sleeps waiting for events,
    // at any depth of nested loops (a modal dialog, a drag). Every event,
    // timer, queued call and window-system callback of that thread is then
    // under the lock without asking for it.
    class WhileAwake {
    public:
        WhileAwake();
        ~WhileAwake();
        WhileAwake(const WhileAwake&) = delete;
        WhileAwake& operator=(const WhileAwake&) = delete;

    private:
        void* source_ = nullptr;  // the event loop's source that tells the sleeps
    };

private:
    EngineLock() = default;
    // Takes the lock `depth` deep for the calling thread, after every thread
    // that asked before it.
    void acquire(std::unique_lock<std::mutex>& guard, unsigned depth);
    void release();
    mutable std::mutex mutex_;
    std::condition_variable free_;
    std::thread::id owner_;
    unsigned depth_ = 0;
    uint64_t nextTicket_ = 0;
    uint64_t serving_ = 0;
};

// Holds the application's engine lock for one engine use.
class EngineUse {
public:
    EngineUse() { EngineLock::shared().lock(); }
    ~EngineUse() { EngineLock::shared().unlock(); }
    EngineUse(const EngineUse&) = delete;
    EngineUse& operator=(const EngineUse&) = delete;
};
