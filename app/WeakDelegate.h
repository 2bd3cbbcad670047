#pragma once
// A delegate reference that never keeps its delegate alive. A class that can
// be a delegate derives from DelegateLifetime, or is a QObject; either way
// the reference reads as none once that object is gone. Any other delegate
// is held as it is given.
#include <QObject>
#include <QPointer>

#include <memory>
#include <type_traits>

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
        set(delegate);
        return *this;
    }
    void set(T* delegate) {
        delegate_ = delegate;
        if constexpr (std::is_base_of_v<DelegateLifetime, T>) {
            lifetime_ = delegate ? std::weak_ptr<int>(static_cast<DelegateLifetime*>(delegate)->lifetime_)
                                 : std::weak_ptr<int>();
        } else {
            QObject* object = delegate ? dynamic_cast<QObject*>(delegate) : nullptr;
            isObject_ = object != nullptr;
            object_ = object;
        }
    }
    T* get() const {
        if constexpr (std::is_base_of_v<DelegateLifetime, T>) return lifetime_.expired() ? nullptr : delegate_;
        else return object_ || !isObject_ ? delegate_ : nullptr;
    }

private:
    T* delegate_ = nullptr;
    std::weak_ptr<int> lifetime_;
    QPointer<QObject> object_;
    bool isObject_ = false;
};
