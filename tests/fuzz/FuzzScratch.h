#pragma once
// A private folder for the targets that must hand their input over as a
// file, made once per process and removed at its end.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>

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

inline std::string WriteScratch(const std::string& name, std::string_view text) {
    return WriteScratch(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return size ? std::string_view(reinterpret_cast<const char*>(data), size) : std::string_view();
}

// The input cut at its first NUL byte: the part before and the part after
// (empty when there is no NUL), for targets that read two files.
inline std::pair<std::string_view, std::string_view> SplitAtNul(const uint8_t* data, size_t size) {
    const std::string_view all = AsText(data, size);
    const size_t nul = all.find('\0');
    if (nul == std::string_view::npos) return {all, std::string_view()};
    return {all.substr(0, nul), all.substr(nul + 1)};
}

}  // namespace fuzz
