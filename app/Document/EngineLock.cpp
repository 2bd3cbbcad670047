#include "Document/EngineLock.h"

EngineLock& EngineLock::shared() {
    static EngineLock* lock = new EngineLock;  // outlives every thread that renders
    return *lock;
}

void EngineLock::lock() {
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock guard(mutex_);
    if (depth_ > 0 && owner_ == self) {
        ++depth_;
        return;
    }
    free_.wait(guard, [&] { return depth_ == 0; });
    owner_ = self;
    depth_ = 1;
}

void EngineLock::unlock() {
    {
        std::lock_guard guard(mutex_);
        if (depth_ == 0 || owner_ != std::this_thread::get_id()) return;
        if (--depth_ > 0) return;
        owner_ = {};
    }
    free_.notify_one();
}

bool EngineLock::heldByCurrentThread() const {
    std::lock_guard guard(mutex_);
    return depth_ > 0 && owner_ == std::this_thread::get_id();
}

EngineLock::Suspension::Suspension() {
    EngineLock& lock = shared();
    {
        std::lock_guard guard(lock.mutex_);
        if (lock.depth_ == 0 || lock.owner_ != std::this_thread::get_id()) return;
        depth_ = lock.depth_;
        lock.depth_ = 0;
        lock.owner_ = {};
    }
    lock.free_.notify_one();
}

EngineLock::Suspension::~Suspension() {
    if (depth_ == 0) return;
    EngineLock& lock = shared();
    std::unique_lock guard(lock.mutex_);
    lock.free_.wait(guard, [&] { return lock.depth_ == 0; });
    lock.owner_ = std::this_thread::get_id();
    lock.depth_ = depth_;
}
