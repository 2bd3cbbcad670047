#pragma once
// A shell command run with what it printed kept, so a failing test can show
// it without leaving a log file behind.
#include <cstdio>
#include <string>

namespace sdktest {

struct Captured {
    int status = -1;  // as std::system reports it
    std::string output;
};

// Standard output and error together.
inline Captured runCaptured(const std::string& command) {
    Captured c;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return c;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) c.output.append(buf, n);
    c.status = ::pclose(p);
    return c;
}

}  // namespace sdktest
