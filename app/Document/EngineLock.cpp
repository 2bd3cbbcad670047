#include "Document/EngineLock.h"

#include <QAbstractEventDispatcher>
#include <QtGlobal>

#include <glib.h>

EngineLock& EngineLock::shared() {
    static EngineLock* lock = new EngineLock;  // outlives every thread that renders
    return *lock;
}

void EngineLock::acquire(std::unique_lock<std::mutex>& guard, unsigned depth) {
    const uint64_t ticket = nextTicket_++;
    free_.wait(guard, [&] { return depth_ == 0 && serving_ == ticket; });
    owner_ = std::this_thread::get_id();
    depth_ = depth;
}

void EngineLock::release() {
    owner_ = {};
    depth_ = 0;
    ++serving_;
}

void EngineLock::lock() {
    std::unique_lock guard(mutex_);
    if (depth_ > 0 && owner_ == std::this_thread::get_id()) {
        ++depth_;
        return;
    }
    acquire(guard, 1);
}

void EngineLock::unlock() {
    {
        std::lock_guard guard(mutex_);
        if (depth_ == 0 || owner_ != std::this_thread::get_id()) return;
        if (--depth_ > 0) return;
        release();
    }
    // The next ticket may belong to any of the waiters.
    free_.notify_all();
}

bool EngineLock::heldByCurrentThread() const {
    std::lock_guard guard(mutex_);
    return depth_ > 0 && owner_ == std::this_thread::get_id();
}

bool EngineLock::isAskedFor() const {
    std::lock_guard guard(mutex_);
    // The holder's ticket is the one served; any later one waits.
    return depth_ > 0 && nextTicket_ > serving_ + 1;
}

EngineLock::Suspension::Suspension() {
    EngineLock& lock = shared();
    {
        std::lock_guard guard(lock.mutex_);
        if (lock.depth_ == 0 || lock.owner_ != std::this_thread::get_id()) return;
        depth_ = lock.depth_;
        lock.release();
    }
    lock.free_.notify_all();
}

EngineLock::Suspension::~Suspension() {
    if (depth_ == 0) return;
    EngineLock& lock = shared();
    std::unique_lock guard(lock.mutex_);
    lock.acquire(guard, depth_);
}

namespace {

// A source of the GUI thread's GLib loop that is never ready: GLib prepares
// every source before it polls and checks them right after, before anything
// is dispatched, so these two calls frame exactly the time the thread sleeps.
// Standing first in priority, it is prepared and checked on every pass.
struct HoldSource {
    GSource base;
    bool held;

    static gboolean prepare(GSource* source, gint* timeout) {
        *timeout = -1;
        auto* self = reinterpret_cast<HoldSource*>(source);
        if (self->held) {
            self->held = false;
            EngineLock::shared().unlock();
        }
        return FALSE;
    }
    static gboolean check(GSource* source) {
        auto* self = reinterpret_cast<HoldSource*>(source);
        if (!self->held) {
            EngineLock::shared().lock();
            self->held = true;
        }
        return FALSE;
    }
    static gboolean dispatch(GSource*, GSourceFunc, gpointer) { return G_SOURCE_CONTINUE; }
};

GSourceFuncs holdSourceFuncs = {&HoldSource::prepare, &HoldSource::check, &HoldSource::dispatch,
                                nullptr, nullptr, nullptr};

}  // namespace

EngineLock::WhileAwake::WhileAwake() {
    // Only a GLib loop says when it sleeps before anything after the sleep
    // runs; Qt's own loop runs timers past its last word. The editor's start
    // keeps GLib (main), so this is for a run that asked for the other one.
    const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher || !dispatcher->inherits("QEventDispatcherGlib")) {
        qWarning("The engine lock follows only a GLib event loop; the GUI thread holds it for its views alone.");
        return;
    }
    GSource* source = g_source_new(&holdSourceFuncs, sizeof(HoldSource));
    auto* hold = reinterpret_cast<HoldSource*>(source);
    // The thread is running now: it holds the lock until its loop first sleeps.
    EngineLock::shared().lock();
    hold->held = true;
    g_source_set_priority(source, G_MININT);
    // Qt runs the main thread's loop on GLib's default context, which a null
    // thread default stands for.
    g_source_attach(source, g_main_context_get_thread_default());
    source_ = hold;
}

EngineLock::WhileAwake::~WhileAwake() {
    if (!source_) return;
    auto* hold = static_cast<HoldSource*>(source_);
    const bool held = hold->held;
    g_source_destroy(&hold->base);
    g_source_unref(&hold->base);
    if (held) EngineLock::shared().unlock();
}
