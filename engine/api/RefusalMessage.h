#pragma once
// A refused change is told as one line on the standard output and nothing
// else; callers get no error.
#include <cstdio>

inline void ReportRefusal(const char* line) {
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
