/*
 * Keeps the state flags of a queued operation under one mutex and reports each real change to the
 * observer. main() moves the operation to running and starts mainBody(), whose completion leads to
 * finish().
 */
#include "Printer/AbstractOperation.h"

bool AbstractOperation::isReady() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return ready_;
}
bool AbstractOperation::isExecuting() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return executing_;
}
bool AbstractOperation::isFinished() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return finished_;
}
bool AbstractOperation::isCancelled() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return cancelled_;
}

void AbstractOperation::setObserver(Observer observer) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    observer_ = std::move(observer);
}

// Setting a flag to the value it already has announces nothing. The observer is copied under the
// lock and called after this function's own lock is released. Calls from main() still hold the
// outer lock, so the mutex must be recursive.
void AbstractOperation::change(bool& flag, bool value, const char* key) {
    Observer observer;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (flag == value) return;
        flag = value;
        observer = observer_;
    }
    if (observer) observer(QString::fromLatin1(key), value);
}

void AbstractOperation::setReady(bool value) { change(ready_, value, "isReady"); }
void AbstractOperation::setExecuting(bool value) { change(executing_, value, "isExecuting"); }
void AbstractOperation::setFinished(bool value) { change(finished_, value, "isFinished"); }
void AbstractOperation::setCancelled(bool value) { change(cancelled_, value, "isCancelled"); }

bool AbstractOperation::markCancelledUnlessRunning() {
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (executing_) return true;
        // A finished operation keeps its flags: a late cancel changes nothing.
        if (finished_) return false;
    }
    setCancelled(true);
    return false;
}

bool AbstractOperation::main() {
    {
        // Checked and left under one lock, so a cancel either comes first and
        // stops the run or finds the operation running and cancels its job.
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (cancelled_) return false;
        setReady(false);
        setExecuting(true);
        setFinished(false);
    }
    // A completion that arrives after the operation is destroyed does nothing. The operation must
    // be owned by a shared_ptr, or this pointer is empty and finish() is never reached.
    std::weak_ptr<AbstractOperation> weak = weak_from_this();
    mainBody([weak](bool cancelled) {
        if (auto self = weak.lock()) self->finish(cancelled);
    });
    return true;
}

void AbstractOperation::mainBody(std::function<void(bool)>) {}

// After a normal run, finish(false) announces only isExecuting false and then isFinished true, as
// the other two flags already hold their values. The cancelled flag is settled before isFinished
// is announced, so an observer can read the outcome then.
void AbstractOperation::finish(bool cancelled) {
    setReady(false);
    setExecuting(false);
    setCancelled(cancelled);
    // Announced last: the queue starts the next operation on it.
    setFinished(true);
}
