#pragma once
// The one door to the system log, so that tests can count what the bridge
// reports there without reading the machine's log.
#include <string>

namespace bridge {

using SystemLogSink = void (*)(const std::string& message);

// Sends the message to syslog(3), or to the sink a test has installed.
void LogSystemMessage(const std::string& message);
// Installs a sink (null restores syslog) and answers the one it replaced.
SystemLogSink SetSystemLogSink(SystemLogSink sink);

}  // namespace bridge
