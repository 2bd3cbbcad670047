#pragma once
// Work handed from one thread to another through Qt: a call queued to a
// thread's event loop, maybe waited for, or a task started on a thread pool.
// Every such hand-off of the editor goes through here.
//
// Qt is not built with ThreadSanitizer and its queues wait on futexes the
// sanitizer does not see, so in that build the task carries the order with it:
// what the sending thread did before the hand-off happens before the task
// runs, and what the task did happens before a thread that waited for it goes
// on. Elsewhere the task goes to Qt as it is.
#include <QMetaObject>
#include <QObject>
#include <QThreadPool>

#include <memory>
#include <type_traits>
#include <utility>

// GCC tells the sanitizer build by a macro, clang by a feature test.
#if defined(__SANITIZE_THREAD__)
#define NUVEX_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define NUVEX_THREAD_SANITIZER 1
#endif
#endif

#if defined(NUVEX_THREAD_SANITIZER)
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#endif

namespace CrossThread {

#if defined(NUVEX_THREAD_SANITIZER)
// The task behind one hand-off. Qt moves it into storage of its own before
// it lets go of it, so each copy tells the order through its own address,
// which the thread that runs it knows before it reads anything of it; the end
// of the task is told through the task itself. A copy dropped unrun (a pool
// cleared, a receiver gone) takes up the order before its captures go.
template <class F>
class Carried {
public:
    explicit Carried(F task) : task_(std::make_shared<F>(std::move(task))) { __tsan_release(this); }
    Carried(const Carried& other) : task_(other.task_) { __tsan_release(this); }
    Carried(Carried&& other) noexcept : task_(std::move(other.task_)) { __tsan_release(this); }
    Carried& operator=(const Carried&) = delete;
    Carried& operator=(Carried&&) = delete;
    ~Carried() { __tsan_acquire(this); }

    void operator()() const {
        __tsan_acquire(const_cast<Carried*>(this));
        (*task_)();
        __tsan_release(task_.get());
        __tsan_release(const_cast<Carried*>(this));  // Qt may drop it on the waiting thread
    }
    // Called by a thread that waited for the task to end.
    void ended() const { __tsan_acquire(task_.get()); }

private:
    std::shared_ptr<F> task_;
};

template <class F>
Carried<std::decay_t<F>> carried(F&& task) {
    return Carried<std::decay_t<F>>(std::forward<F>(task));
}
template <class F>
void ended(const Carried<F>& task) {
    task.ended();
}
#else
template <class F>
std::decay_t<F> carried(F&& task) {
    return std::forward<F>(task);
}
template <class F>
void ended(const F&) {}
#endif

// Runs `task` on the thread of `context`, from its event loop, after what is
// queued there already.
template <class F>
void post(QObject* context, F&& task) {
    QMetaObject::invokeMethod(context, carried(std::forward<F>(task)), Qt::QueuedConnection);
}

// Runs `task` on the thread of `context` and waits for it to end; that thread
// must not be waiting for the calling one.
template <class F>
void postAndWait(QObject* context, F&& task) {
    auto handed = carried(std::forward<F>(task));
    QMetaObject::invokeMethod(context, handed, Qt::BlockingQueuedConnection);
    ended(handed);
}

// Runs `task` on a thread of `pool`.
template <class F>
void start(QThreadPool& pool, F&& task) {
    pool.start(carried(std::forward<F>(task)));
}

}  // namespace CrossThread
