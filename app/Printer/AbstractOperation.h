#pragma once
// One step of the facade's serial queue. It keeps its own ready, executing,
// finished and cancelled flags and announces each real change, so the queue
// learns when an operation that ends on the SDK's thread is done.
#include <QString>

#include <functional>
#include <memory>
#include <mutex>

class AbstractOperation : public std::enable_shared_from_this<AbstractOperation> {
public:
    using Observer = std::function<void(const QString& key, bool value)>;

    AbstractOperation() = default;
    virtual ~AbstractOperation() = default;
    AbstractOperation(const AbstractOperation&) = delete;
    AbstractOperation& operator=(const AbstractOperation&) = delete;

    bool isReady() const;
    bool isExecuting() const;
    bool isFinished() const;
    bool isCancelled() const;

    // Called with "isReady", "isExecuting", "isFinished" or "isCancelled" and
    // the new value after every real change, on the thread that made it.
    void setObserver(Observer observer);

    // Called by the queue on its worker thread.
    virtual void start() = 0;
    virtual void cancel() = 0;

protected:
    void setReady(bool value);
    void setExecuting(bool value);
    void setFinished(bool value);
    void setCancelled(bool value);

    // Moves to running and calls mainBody. A cancel that came while the
    // operation waited or prepared is not lost: then nothing runs and this
    // returns false, leaving the caller to report and finish.
    bool main();
    // Does the work and calls the completion once, with whether it was cancelled.
    virtual void mainBody(std::function<void(bool cancelled)> mainBodyCompletion);
    // Brings an operation that ended before running to finished, so the queue goes on.
    void finish(bool cancelled);

    // Marks a waiting or preparing operation cancelled; true when it was
    // running, and the job itself must be asked to cancel.
    bool markCancelledUnlessRunning();

private:
    void change(bool& flag, bool value, const char* key);

    mutable std::recursive_mutex mutex_;
    bool ready_ = true;
    bool executing_ = false;
    bool finished_ = false;
    bool cancelled_ = false;
    Observer observer_;
};
