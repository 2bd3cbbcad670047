/*
 * Sends messages to syslog unless a sink is set.
 */
#include "SystemLog.h"

#include <atomic>
#include <syslog.h>

namespace bridge {

namespace {
std::atomic<SystemLogSink> gSink{nullptr};
}

void LogSystemMessage(const std::string& message) {
    // Loaded once, so a concurrent swap cannot make the tested pointer null before the call.
    if (SystemLogSink sink = gSink.load()) {
        sink(message);
        return;
    }
    syslog(LOG_NOTICE, "%s", message.c_str());
}

SystemLogSink SetSystemLogSink(SystemLogSink sink) { return gSink.exchange(sink); }

}  // namespace bridge
