#pragma once
// The printer session a job task holds for the length of one perform. It is
// made under the task's lock, and cancelled at once when the task already is;
// it is dropped under the lock again when perform returns, because it borrows
// an observer on perform's stack and a late cancel must not reach it then.
#include <memory>
#include <mutex>

namespace qsm {

template <class Session>
class TaskSession {
public:
    template <class Make>
    TaskSession(std::mutex& lock, std::shared_ptr<Session>& slot, const bool& canceled, Make make)
        : lock_(lock), slot_(slot) {
        std::lock_guard<std::mutex> l(lock_);
        slot_ = make();
        session_ = slot_;
        if (canceled) session_->cancel();
    }
    ~TaskSession() {
        std::lock_guard<std::mutex> l(lock_);
        slot_.reset();
    }
    TaskSession(const TaskSession&) = delete;
    TaskSession& operator=(const TaskSession&) = delete;

    Session* operator->() const { return session_.get(); }

private:
    std::mutex& lock_;
    std::shared_ptr<Session>& slot_;
    std::shared_ptr<Session> session_;
};

}  // namespace qsm
