#include "package/PackageZip.h"

#include <unzip.h>
#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace ngxcore {

namespace {

struct FdCloser {
    int fd;
    ~FdCloser() {
        if (fd >= 0) close(fd);
    }
};

std::string EntryName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ReadWhole(const std::string& path, std::vector<char>& bytes) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    bytes.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return !f.bad();
}

// A safe entry name is one plain file name: not empty, no folder part, no "..".
bool IsSafeEntryName(const char* name) {
    if (!name[0]) return false;
    if (std::strchr(name, '/') || std::strchr(name, '\\')) return false;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    if (std::strlen(name) >= 2 && name[1] == ':') return false;  // drive letter
    return true;
}

mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

struct ZipCloser {
    void operator()(void* z) const { zipClose(static_cast<zipFile>(z), nullptr); }
};
struct UnzCloser {
    void operator()(void* z) const { unzClose(static_cast<unzFile>(z)); }
};

}  // namespace

bool WritePackageZip(const std::string& archivePath, const std::list<std::string>& files) {
    if (archivePath.empty()) return false;
    std::string tmp = archivePath + ".XXXXXX";
    const int fd = mkstemp(tmp.data());
    if (fd < 0) return false;
    struct stat existing;
    fchmod(fd, stat(archivePath.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : NewFileMode());
    close(fd);

    bool ok = true;
    {
        std::unique_ptr<void, ZipCloser> zf(zipOpen(tmp.c_str(), APPEND_STATUS_CREATE));
        if (!zf) {
            unlink(tmp.c_str());
            return false;
        }
        for (const auto& path : files) {
            std::vector<char> bytes;
            if (!ReadWhole(path, bytes)) continue;
            zip_fileinfo info;
            std::memset(&info, 0, sizeof info);
            const std::string name = EntryName(path);
            if (zipOpenNewFileInZip(zf.get(), name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                    Z_DEFLATED, Z_DEFAULT_COMPRESSION) != ZIP_OK)
                continue;
            if (!bytes.empty() &&
                zipWriteInFileInZip(zf.get(), bytes.data(), static_cast<unsigned>(bytes.size())) != ZIP_OK)
                ok = false;
            if (zipCloseFileInZip(zf.get()) != ZIP_OK) ok = false;
        }
        if (zipClose(static_cast<zipFile>(zf.release()), nullptr) != ZIP_OK) ok = false;
    }
    if (ok && std::rename(tmp.c_str(), archivePath.c_str()) == 0) return true;
    unlink(tmp.c_str());
    return false;
}

bool ExtractPackageZip(const std::string& archivePath, std::list<std::string>& names,
                       const std::string& folder, const PackageZipLimits& limits) {
    names.clear();
    if (archivePath.empty()) return false;
    std::unique_ptr<void, UnzCloser> uz(unzOpen64(archivePath.c_str()));
    if (!uz) return false;
    if (unzGoToFirstFile(uz.get()) != UNZ_OK) return false;

    uint64_t total = 0;
    uint32_t count = 0;
    std::vector<char> chunk(64 * 1024);
    int rc = UNZ_OK;
    for (; rc == UNZ_OK; rc = unzGoToNextFile(uz.get())) {
        if (++count > limits.maxEntries) return false;
        unz_file_info64 info;
        char name[1024];
        if (unzGetCurrentFileInfo64(uz.get(), &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            return false;
        name[sizeof name - 1] = '\0';
        if (!IsSafeEntryName(name)) return false;
        if (info.uncompressed_size > limits.maxEntrySize) return false;
        if (total + info.uncompressed_size > limits.maxTotalSize) return false;

        if (unzOpenCurrentFile(uz.get()) != UNZ_OK) return false;
        const std::string target = folder + name;
        FdCloser out{open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644)};
        if (out.fd < 0) {
            unzCloseCurrentFile(uz.get());
            return false;
        }
        // The header's size is only a claim: count what really inflates and stop
        // as soon as it goes past the claim.
        uint64_t written = 0;
        bool good = true;
        for (;;) {
            const int n = unzReadCurrentFile(uz.get(), chunk.data(), static_cast<unsigned>(chunk.size()));
            if (n < 0) {
                good = false;
                break;
            }
            if (n == 0) break;
            written += static_cast<uint64_t>(n);
            if (written > info.uncompressed_size ||
                write(out.fd, chunk.data(), static_cast<size_t>(n)) != static_cast<ssize_t>(n)) {
                good = false;
                break;
            }
        }
        // Closing after a complete read is where minizip compares the check sum.
        const int closeRc = unzCloseCurrentFile(uz.get());
        if (!good || written != info.uncompressed_size || closeRc != UNZ_OK) return false;
        if (close(out.fd) != 0) {
            out.fd = -1;
            return false;
        }
        out.fd = -1;
        total += written;
        names.push_back(name);
    }
    return rc == UNZ_END_OF_LIST_OF_FILE;
}

}  // namespace ngxcore
