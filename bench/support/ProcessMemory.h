#pragma once
// This process's resident memory as the kernel counts it.
#include <fstream>
#include <string>

namespace nuvexbench {

// A line of /proc/self/status in KiB, such as "VmHWM" (the peak) or "VmRSS".
inline double StatusKiB(const std::string& key) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, key.size() + 1, key + ":") == 0) return std::stod(line.substr(key.size() + 1));
    return 0;
}

// Starts the peak over from the present resident size.
inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace nuvexbench
