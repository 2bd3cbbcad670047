#pragma once
// A delegate reference that never keeps its delegate alive: a class that can
// be a delegate derives from DelegateLifetime, and the reference reads as none
// once that object is gone.
#include <memory>

class DelegateLifetime {
public:
    DelegateLifetime() = default;
    DelegateLifetime(const DelegateLifetime&) {}
    DelegateLifetime& operator=(const DelegateLifetime&) { return *this; }
    virtual ~DelegateLifetime() = default;

private:
    template <class T>
    friend class WeakDelegate;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

template <class T>
class WeakDelegate {
public:
    WeakDelegate& operator=(T* delegate) {
        delegate_ = delegate;
        lifetime_ = delegate ? std::weak_ptr<int>(static_cast<DelegateLifetime*>(delegate)->lifetime_)
                             : std::weak_ptr<int>();
        return *this;
    }
    T* get() const { return lifetime_.expired() ? nullptr : delegate_; }

private:
    T* delegate_ = nullptr;
    std::weak_ptr<int> lifetime_;
};
