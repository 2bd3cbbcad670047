#pragma once
// A refused change is told as one line on the standard output and nothing
// else; callers get no error.
#include <cstdio>

inline void ReportRefusal(const char* line) {
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

#include <cstdint>

// True when v lies in [low, high]; otherwise the refusal is told.
inline bool AcceptedInRange(int64_t v, int64_t low, int64_t high, const char* refusal) {
    if (v >= low && v <= high) return true;
    ReportRefusal(refusal);
    return false;
}
