#pragma once
// One request to the online content service: a GET of a URL or a POST of a
// JSON body, carried out as a single blocking libcurl transfer on a worker of
// the client's request queue. The outcome goes to the delegate exactly once,
// unless the operation was cancelled.
#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class TVKwCloudOperation;

class TVKwCloudOperationDelegate {
public:
    virtual ~TVKwCloudOperationDelegate() = default;
    // `data` is the body after the last response (empty, never absent, for a
    // completed request); absent with `error` for a failed one.
    virtual void requestResult(const TVKwCloudOperation& operation, const std::optional<QByteArray>& data,
                               const QString& url, const std::optional<QString>& error) = 0;
};

// The flag by which the client silences its callbacks.
class Canceller {
public:
    bool shouldCancel() const { return shouldCancel_.load(); }
    void setShouldCancel(bool value) { shouldCancel_.store(value); }

private:
    std::atomic<bool> shouldCancel_{false};
};

// Whether a URL may be requested at all: https anywhere, plain http only to
// this machine's loopback. A URL that a reply named (a redirect, a listed
// thumbnail) is also held to the request it came from, `origin`: an exchange
// on https never steps down to plain http.
bool isAllowedServiceUrl(const QString& url, const QString& origin = {});

class TVKwCloudOperation {
public:
    static std::shared_ptr<TVKwCloudOperation> initWithURL(const QString& url, double timeout);
    static std::shared_ptr<TVKwCloudOperation> initForPostWithUrl(const QString& url, const QByteArray& postData,
                                                                  double timeout);

    void setDelegate(std::shared_ptr<TVKwCloudOperationDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<TVKwCloudOperationDelegate>& delegate() const { return delegate_; }
    QString url() const;
    void setUrl(const QString& url);
    double timeInterval() const { return timeInterval_.load(); }
    void setTimeInterval(double seconds) { timeInterval_.store(seconds); }
    bool isExecuting() const { return isExecuting_.load(); }
    bool isFinished() const { return isFinished_.load(); }
    bool isCancelled() const { return cancelled_.load(); }
    bool isPost() const { return postData_.has_value(); }

    // Limits of one transfer: its whole duration, the largest body it
    // accepts, and a PEM file of the authorities it trusts (empty: the
    // system's). Peer and host name are checked in every case.
    void setRequestTimeout(double seconds) { requestTimeout_ = seconds; }
    void setMaxBodyBytes(int64_t bytes) { maxBodyBytes_ = bytes; }
    void setCaFile(const QString& path) { caFile_ = path; }
    // A mark of the caller's, handed back unchanged.
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    // The HTTP status of the last response; 0 before one arrived.
    long statusCode() const { return statusCode_.load(); }

    // Runs the transfer on the calling thread and returns when it has ended.
    void start();
    // Ends a running transfer from any thread; no delegate call follows.
    void cancel();

    // The process-wide identification text. Requests do not send it.
    static void setUserAgentString(const QString& text);
    static QString userAgentString();

private:
    TVKwCloudOperation(const QString& url, std::optional<QByteArray> postData, double timeout);
    void finish();
    struct Sockets;

    std::optional<QByteArray> postData_;
    std::shared_ptr<TVKwCloudOperationDelegate> delegate_;
    mutable std::mutex urlMutex_;
    QString url_;
    std::atomic<double> timeInterval_;
    std::atomic<bool> isExecuting_{false};
    std::atomic<bool> isFinished_{false};
    std::atomic<bool> cancelled_{false};
    // The transfer's open sockets, shut down by a cancel so that a waiting
    // transfer wakes at once rather than at its next progress call.
    std::mutex socketMutex_;
    std::vector<int> sockets_;
    std::atomic<long> statusCode_{0};
    double requestTimeout_ = 60.0;
    int64_t maxBodyBytes_ = int64_t{64} << 20;
    QString caFile_;
    int tag_ = 0;
};

// Runs work on threads of its own, up to `maxThreads` at a time; further work
// waits its turn in order. The queue's state is shared with its threads, so
// it may be dropped while they still run.
class TVKwOperationQueue {
public:
    explicit TVKwOperationQueue(size_t maxThreads = SIZE_MAX);
    void addOperation(std::shared_ptr<TVKwCloudOperation> operation);
    void addTask(std::function<void()> task);
    void cancelAllOperations();
    void waitUntilAllOperationsAreFinished() const;
    // Tasks and operations not yet ended.
    size_t operationCount() const;

private:
    struct State {
        mutable std::mutex mutex;
        mutable std::condition_variable idle;
        size_t running = 0;  // queued or running
        size_t threads = 0;
        size_t maxThreads = 0;
        std::deque<std::function<void()>> waiting;
        std::vector<std::weak_ptr<TVKwCloudOperation>> operations;
    };
    std::shared_ptr<State> state_;
};
