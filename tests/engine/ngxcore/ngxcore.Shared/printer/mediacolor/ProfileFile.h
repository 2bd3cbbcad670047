#pragma once

// Writes UTF-16LE profile files into a fresh temporary folder that is removed
// with the object.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

class ProfileFolder {
public:
    ProfileFolder() {
        static std::atomic<int> counter{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("nuvex-profile-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir_);
    }
    ~ProfileFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ProfileFolder(const ProfileFolder&) = delete;
    ProfileFolder& operator=(const ProfileFolder&) = delete;

    // The text as raw little-endian units, no byte-order mark unless the text
    // holds one. The full path.
    std::string Write(const std::string& name, const std::u16string& text) const {
        std::string path = (dir_ / name).string();
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (char16_t c : text) {
            out.put(static_cast<char>(c & 0xFF));
            out.put(static_cast<char>(c >> 8));
        }
        return path;
    }
    // Raw bytes, for files that end in half a unit.
    std::string WriteBytes(const std::string& name, const std::string& bytes) const {
        std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path;
    }
    std::string Path() const { return dir_.string(); }

private:
    std::filesystem::path dir_;
};
