/*
 * Performs one HTTP request as a blocking libcurl transfer, and supplies the queue that runs such
 * requests on detached threads. A worker calls start(), which checks the address, performs the
 * transfer, repeats both for a redirect, and hands the body or an error text to the delegate on
 * that same worker. cancel() may come from another thread and reaches the transfer through an
 * atomic flag and the locked list of open sockets. The limits, CA file, tag and delegate have no
 * lock, so they must be set before the operation is queued.
 */
#include "LayoutTemplate/TVKwCloudOperation.h"

#include <QUrl>

#include <curl/curl.h>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace {

// start() counts hops from 0, so five redirects are followed, six requests in all; a redirect in
// the sixth reply is reported as an error.
constexpr int kMaxRedirects = 5;

// Workers may start their first transfers at the same moment; call_once makes the others wait
// until the global setup is complete before they create a handle.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Lives on the stack of start() and is shared with the callbacks below. The body is emptied before
// each hop, so the limit applies to each reply by itself.
struct Transfer {
    QByteArray body;
    int64_t limit = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancelled = nullptr;
};

// The size is tested before appending, so the body never grows past the limit. With a limit of 10
// and 8 bytes held, a chunk of 3 makes 11 and is refused whole; tooLarge then lets start() name
// the size instead of a bare write error.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (static_cast<int64_t>(transfer->body.size()) + static_cast<int64_t>(n) > transfer->limit) {
        transfer->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    transfer->body.append(data, static_cast<qsizetype>(n));
    return n;
}

// A nonzero return makes libcurl abort the transfer; start() then sees the cancelled flag and
// reports nothing.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->cancelled->load() ? 1 : 0;
}

// Never destroyed: a transfer thread may still run while the process exits.
std::mutex& userAgentMutex() {
    static auto* m = new std::mutex;
    return *m;
}
QString& userAgentText() {
    static auto* text = new QString;
    return *text;
}

}  // namespace

// The socket callbacks given to libcurl, with `user` being the operation. The flag test and the
// list change share one lock with shutDown(): since cancel() sets the flag first, a socket is
// either listed in time to be shut down or never opened.
struct TVKwCloudOperation::Sockets {
    static curl_socket_t open(void* user, curlsocktype, curl_sockaddr* address) {
        auto* op = static_cast<TVKwCloudOperation*>(user);
        std::lock_guard lock(op->socketMutex_);
        if (op->cancelled_.load()) return CURL_SOCKET_BAD;
        const int fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
        if (fd >= 0) op->sockets_.push_back(fd);
        return fd;
    }
    static int close(void* user, curl_socket_t fd) {
        auto* op = static_cast<TVKwCloudOperation*>(user);
        std::lock_guard lock(op->socketMutex_);
        // Unlisted before it is closed, and under the lock: the system may give the number to
        // another file at once, and shutDown() would then hit a stranger's descriptor.
        std::erase(op->sockets_, fd);
        return ::close(fd);
    }
    static void shutDown(TVKwCloudOperation& op) {
        std::lock_guard lock(op.socketMutex_);
        // Shut down, not closed: the descriptors remain libcurl's, which wakes with an error and
        // closes them through close() above.
        for (int fd : op.sockets_) ::shutdown(fd, SHUT_RDWR);
    }
};

bool isAllowedServiceUrl(const QString& text, const QString& origin) {
    const QUrl url(text, QUrl::StrictMode);
    // Strict parsing refuses malformed text rather than repairing it; an address carrying a user
    // name or password is refused too.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    if (scheme != QLatin1String("http")) return false;
    // An empty origin has an empty scheme, so this test binds only addresses that came from an
    // https exchange, and it refuses even loopback there.
    if (QUrl(origin).scheme().toLower() == QLatin1String("https")) return false;
    const QString host = url.host().toLower();
    if (host == QLatin1String("localhost")) return true;
    const QByteArray name = host.toLatin1();
    in_addr v4{};
    if (::inet_pton(AF_INET, name.constData(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return ::inet_pton(AF_INET6, name.constData(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

TVKwCloudOperation::TVKwCloudOperation(const QString& url, std::optional<QByteArray> postData, double timeout)
    : postData_(std::move(postData)), url_(url), timeInterval_(timeout) {}

std::shared_ptr<TVKwCloudOperation> TVKwCloudOperation::initWithURL(const QString& url, double timeout) {
    return std::shared_ptr<TVKwCloudOperation>(new TVKwCloudOperation(url, std::nullopt, timeout));
}

std::shared_ptr<TVKwCloudOperation> TVKwCloudOperation::initForPostWithUrl(const QString& url,
                                                                           const QByteArray& postData,
                                                                           double timeout) {
    return std::shared_ptr<TVKwCloudOperation>(new TVKwCloudOperation(url, postData, timeout));
}

QString TVKwCloudOperation::url() const {
    std::lock_guard lock(urlMutex_);
    return url_;
}

void TVKwCloudOperation::setUrl(const QString& url) {
    std::lock_guard lock(urlMutex_);
    url_ = url;
}

void TVKwCloudOperation::setUserAgentString(const QString& text) {
    std::lock_guard lock(userAgentMutex());
    userAgentText() = text;
}

QString TVKwCloudOperation::userAgentString() {
    std::lock_guard lock(userAgentMutex());
    return userAgentText();
}

// May run more than once for a request: report() calls it, and so does the end of start().
void TVKwCloudOperation::finish() {
    isExecuting_.store(false);
    isFinished_.store(true);
}

// The flag goes up before the sockets are shut, or a socket opened in between would escape both.
// An operation still waiting in a queue becomes finished here, so its later start() returns at
// once.
void TVKwCloudOperation::cancel() {
    cancelled_.store(true);
    Sockets::shutDown(*this);
    if (isExecuting_.load() || !isFinished_.load()) finish();
}

void TVKwCloudOperation::start() {
    if (isFinished_.load()) return;
    isExecuting_.store(true);
    initCurlOnce();
    const QString requestUrl = url();
    // Passes the address first asked for, even after redirects, so a receiver can match the
    // outcome to its request. The delegate runs before finish(), so isFinished() is normally still
    // false during the call.
    auto report = [&](const std::optional<QByteArray>& data, const std::optional<QString>& error) {
        if (cancelled_.load()) return;
        if (delegate_) delegate_->requestResult(*this, data, requestUrl, error);
        finish();
    };

    std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
    if (!handle) {
        report(std::nullopt, QStringLiteral("The connection could not be created."));
        finish();
        return;
    }
    CURL* h = handle.get();
    Transfer transfer;
    transfer.limit = maxBodyBytes_;
    transfer.cancelled = &cancelled_;
    char errorText[CURL_ERROR_SIZE] = {};

    // Keeps libcurl from using signals for its timeouts, which would be unsafe with several
    // transfer threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    // libcurl leaves the progress callback off by default; without this line onProgress would
    // never be called.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(h, CURLOPT_OPENSOCKETFUNCTION, Sockets::open);
    curl_easy_setopt(h, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(h, CURLOPT_CLOSESOCKETFUNCTION, Sockets::close);
    curl_easy_setopt(h, CURLOPT_CLOSESOCKETDATA, this);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, one checked hop at a time.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray caFile = caFile_.toLocal8Bit();
    if (!caFile.isEmpty()) curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(requestTimeout_ * 1000.0));
    // Refuses a reply whose declared length is too large before its body is read; onBody covers
    // replies that declare none.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes_));

    std::unique_ptr<curl_slist, SlistDeleter> headers;
    if (postData_) {
        curl_slist* list = nullptr;
        list = curl_slist_append(list, "Accept: application/json");
        list = curl_slist_append(list, "Content-Type: application/json");
        list = curl_slist_append(list, QByteArray("Content-Length: " + QByteArray::number(postData_->size())).constData());
        // An empty value removes the header, so libcurl does not wait for a 100 Continue before
        // sending a larger body.
        list = curl_slist_append(list, "Expect:");
        headers.reset(list);
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying, so postData_ must stay unchanged during the
        // transfer. The explicit size lets the body contain zero bytes.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, postData_->constData());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postData_->size()));
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    }

    QByteArray current = requestUrl.toUtf8();
    QByteArray previous;
    for (int hop = 0;; ++hop) {
        if (!isAllowedServiceUrl(QString::fromUtf8(current), QString::fromUtf8(previous))) {
            report(std::nullopt, QStringLiteral("The address %1 is not allowed.").arg(QString::fromUtf8(current)));
            break;
        }
        transfer.body.clear();
        curl_easy_setopt(h, CURLOPT_URL, current.constData());
        const CURLcode code = curl_easy_perform(h);
        // Tested before the result code, because a cancel usually shows up as a transfer error
        // that must not be reported.
        if (cancelled_.load()) break;
        if (code != CURLE_OK) {
            QString text = transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED ? QStringLiteral("The reply is larger than %1 bytes.").arg(maxBodyBytes_)
                           : errorText[0] ? QString::fromUtf8(errorText)
                                          : QString::fromUtf8(curl_easy_strerror(code));
            report(std::nullopt, text);
            break;
        }
        long status = 0;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
        statusCode_.store(status);
        char* location = nullptr;
        curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &location);
        // libcurl has already resolved a relative target to a full address. A POST is never
        // repeated elsewhere: its 3xx reply goes out as the result.
        if (status >= 300 && status < 400 && location && !postData_) {
            if (hop >= kMaxRedirects) {
                report(std::nullopt, QStringLiteral("More than %1 redirects.").arg(kMaxRedirects));
                break;
            }
            previous = current;
            // The text belongs to the handle and is copied before the next transfer replaces it.
            current = QByteArray(location);
            continue;
        }
        // An HTTP error such as 404 also arrives here as data without an error; statusCode() tells
        // it apart.
        report(transfer.body, std::nullopt);
        break;
    }
    finish();
}

TVKwOperationQueue::TVKwOperationQueue(size_t maxThreads) : state_(std::make_shared<State>()) {
    // At least one thread: with 0, addTask() would park every task and never start a worker.
    state_->maxThreads = std::max<size_t>(1, maxThreads);
}

void TVKwOperationQueue::addTask(std::function<void()> task) {
    {
        std::lock_guard lock(state_->mutex);
        // Counts waiting tasks as well. With one thread and three tasks, running is 3, threads 1
        // and waiting holds 2.
        ++state_->running;
        if (state_->threads >= state_->maxThreads) {
            state_->waiting.push_back(std::move(task));
            return;
        }
        ++state_->threads;
    }
    std::thread([state = state_, task = std::move(task)]() mutable {
        for (;;) {
            task();
            task = nullptr;  // what it holds goes before the queue is told
            std::lock_guard lock(state->mutex);
            if (--state->running == 0) state->idle.notify_all();
            // Taking the next task and giving up the thread happen under one lock, so addTask()
            // cannot park a task behind a worker that is just leaving.
            if (state->waiting.empty()) {
                --state->threads;
                return;
            }
            task = std::move(state->waiting.front());
            state->waiting.pop_front();
        }
    }).detach();
}

void TVKwOperationQueue::addOperation(std::shared_ptr<TVKwCloudOperation> operation) {
    {
        std::lock_guard lock(state_->mutex);
        // The list holds weak references, so it keeps no operation alive; the queued task does
        // that. Dead entries are swept at each addition.
        std::erase_if(state_->operations, [](const auto& weak) { return weak.expired(); });
        state_->operations.push_back(operation);
    }
    addTask([operation = std::move(operation)] { operation->start(); });
}

void TVKwOperationQueue::cancelAllOperations() {
    std::vector<std::shared_ptr<TVKwCloudOperation>> live;
    {
        std::lock_guard lock(state_->mutex);
        for (const auto& weak : state_->operations)
            if (auto op = weak.lock()) live.push_back(std::move(op));
    }
    // Cancelled outside the queue's lock, so workers are not held up meanwhile. Waiting operations
    // keep their place and count until a worker reaches them.
    for (const auto& op : live) op->cancel();
}

// Must not be called from a task of the same queue: that task counts as running, so the wait would
// never end.
void TVKwOperationQueue::waitUntilAllOperationsAreFinished() const {
    std::unique_lock lock(state_->mutex);
    state_->idle.wait(lock, [&] { return state_->running == 0; });
}

size_t TVKwOperationQueue::operationCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->running;
}
