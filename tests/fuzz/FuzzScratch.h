#pragma once
// A private folder for the targets that must hand their input over as a
// file, made once per process and removed at its end.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

struct Scratch {
    std::string path;
    Scratch() {
        char pattern[] = "/tmp/nuvex-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) std::abort();
        path = made;
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

inline const std::string& ScratchFolder() {
    static const Scratch scratch;
    return scratch.path;
}

// Writes bytes to name in the scratch folder and returns the full path.
inline std::string WriteScratch(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = ScratchFolder() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (size) out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return path;
}

}  // namespace fuzz
