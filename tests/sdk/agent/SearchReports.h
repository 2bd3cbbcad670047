#pragma once
// Collects what a device searcher reports, for the SDK's search tests, and
// waits on it: the reports come from the main queue or a background thread.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "SDKInterface/QSIDeviceSearcher.h"

namespace sdktest {

struct Reports {
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::shared_ptr<QSIDeviceSearcherResult>> results;
    // The thread each report came on, in the order of results.
    std::vector<std::thread::id> threads;

    QSIDeviceSearcherHandler handler() {
        return [this](std::shared_ptr<QSIDeviceSearcherResult> r) {
            std::lock_guard<std::mutex> l(m);
            results.push_back(std::move(r));
            threads.push_back(std::this_thread::get_id());
            cv.notify_all();
        };
    }
    bool waitFor(std::size_t n, int ms = 5000) {
        std::unique_lock<std::mutex> l(m);
        return cv.wait_for(l, std::chrono::milliseconds(ms), [&] { return results.size() >= n; });
    }
};

}  // namespace sdktest
