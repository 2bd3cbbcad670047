#include "package/PackageZip.h"

#include <unzip.h>
#include <zip.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <climits>
#include <cstring>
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

// The whole of a regular file of at most `most` bytes; false for anything
// else or a failed read.
bool ReadWhole(const std::string& path, std::vector<char>& bytes, uint64_t most) {
    FdCloser f{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat st;
    if (f.fd < 0 || fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (static_cast<uint64_t>(st.st_size) > most) return false;
    bytes.clear();
    bytes.reserve(static_cast<size_t>(st.st_size));
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t n = read(f.fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        if (bytes.size() + static_cast<size_t>(n) > most) return false;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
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

// A save writes ".<document>.XXXXXX.saving" beside the document and renames it
// into place; a save killed on the way leaves it behind. The dot keeps it out
// of the folder views, the suffix makes it the writer's own.
constexpr const char* kPartialSuffix = ".saving";
constexpr size_t kPartialRandom = 6;

std::string PartialName(const std::string& base) {
    return "." + base + "." + std::string(kPartialRandom, 'X') + kPartialSuffix;
}

// The document's name as its partial files carry it: whole where the folder
// takes names that long, else cut at a character to fit, so that a label whose
// name is near the longest the folder allows can still be saved.
std::string PartialStem(const std::string& folder, const std::string& base) {
    const size_t extra = PartialName("").size();
    const long limit = pathconf(folder.c_str(), _PC_NAME_MAX);
    const size_t most = limit > 0 ? size_t(limit) : size_t(NAME_MAX);
    if (base.size() + extra <= most || most <= extra) return base;
    size_t keep = most - extra;
    while (keep > 0 && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80) --keep;
    return keep > 0 ? base.substr(0, keep) : base;
}

bool IsPartialOf(const std::string& entry, const std::string& base) {
    const std::string head = "." + base + ".";
    const size_t suffix = std::strlen(kPartialSuffix);
    if (entry.size() != head.size() + kPartialRandom + suffix) return false;
    if (entry.compare(0, head.size(), head) != 0) return false;
    if (entry.compare(entry.size() - suffix, suffix, kPartialSuffix) != 0) return false;
    for (size_t i = head.size(); i < head.size() + kPartialRandom; ++i) {
        const unsigned char c = static_cast<unsigned char>(entry[i]);
        if (!std::isalnum(c)) return false;
    }
    return true;
}

// Removes what saves of this document left behind when they were killed: files
// of the writer's own pattern, owned by this user, that no living save holds
// locked (a save under way in another process keeps its lock).
void RemoveStaleSaves(const std::string& folder, const std::string& base) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir) return;
    const int dfd = dirfd(dir.get());
    while (const dirent* e = readdir(dir.get())) {
        const std::string entry = e->d_name;
        if (!IsPartialOf(entry, base)) continue;
        FdCloser f{openat(dfd, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
        if (f.fd < 0) continue;
        struct stat st, now;
        if (fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) continue;
        if (flock(f.fd, LOCK_EX | LOCK_NB) != 0) continue;
        // The name must still be the file that was checked.
        if (fstatat(dfd, entry.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 || now.st_ino != st.st_ino ||
            now.st_dev != st.st_dev)
            continue;
        unlinkat(dfd, entry.c_str(), 0);
    }
}

// True while the name is the file open as fd.
bool NameHolds(const std::string& name, int fd) {
    struct stat held, named;
    return fstat(fd, &held) == 0 && lstat(name.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
           held.st_dev == named.st_dev;
}

bool LocksUnkept(int error) {
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS;
}

// Makes a new partial file of the pattern, locked. The lock says "a save is
// under way" for as long as this process lives, and a sweep takes only files
// whose writer is gone. So the file gets its name only once it is locked: it
// is made without one and linked into the folder after. Where the file system
// cannot make a file without a name, another process's sweep may find a new
// file in the moment between its making and its lock and remove it; a file
// that has lost its name by the time it is locked is given up for a new one.
bool MakeHeldPartial(const std::string& folder, const std::string& pattern, std::string& name, int& fd) {
    FdCloser unnamed{open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600)};
    if (unnamed.fd >= 0 && flock(unnamed.fd, LOCK_EX) == 0) {
        const std::string self = "/proc/self/fd/" + std::to_string(unnamed.fd);
        static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        const size_t at = pattern.size() - std::strlen(kPartialSuffix) - kPartialRandom;
        for (int attempt = 0; attempt < 16; ++attempt) {
            name = pattern;
            for (size_t i = 0; i < kPartialRandom; ++i) name[at + i] = kLetters[arc4random_uniform(sizeof kLetters - 1)];
            if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                fd = unnamed.fd;
                unnamed.fd = -1;
                return true;
            }
            if (errno != EEXIST) break;
        }
    }
    for (int attempt = 0; attempt < 8; ++attempt) {
        name = pattern;
        FdCloser made{mkostemps(name.data(), int(std::strlen(kPartialSuffix)), O_CLOEXEC)};
        if (made.fd < 0) return false;
        // A file system that keeps no locks (a network share whose lock
        // service is not running) saves unlocked: no sweep can take the file
        // for abandoned there either, as a sweep takes only what it locked.
        if (flock(made.fd, LOCK_EX) != 0 && !LocksUnkept(errno)) {
            unlink(name.c_str());
            return false;
        }
        if (!NameHolds(name, made.fd)) continue;
        fd = made.fd;
        made.fd = -1;
        return true;
    }
    return false;
}

// The file a save writes: a document reached through a symbolic link is the
// file the link names (through every link of a chain), and the link stays.
// Empty for a chain that does not end.
std::string LinkedFile(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 2);
        const ssize_t n = readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<size_t>(n) >= target.size()) return {};
        std::string next(target.data(), static_cast<size_t>(n));
        const auto slash = path.rfind('/');
        if (next[0] != '/' && slash != std::string::npos) next = path.substr(0, slash + 1) + next;
        path = next;
    }
    return {};
}

void SyncFolder(const std::string& folder) {
    FdCloser d{open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (d.fd >= 0) fsync(d.fd);
}

struct ZipCloser {
    void operator()(void* z) const { zipClose(static_cast<zipFile>(z), nullptr); }
};
struct UnzCloser {
    void operator()(void* z) const { unzClose(static_cast<unzFile>(z)); }
};

}  // namespace

bool WritePackageZip(const std::string& documentPath, const std::list<std::string>& files,
                     const PackageZipLimits& limits) {
    if (documentPath.empty()) return false;
    // A package the reader would refuse is no save: written, it would pass
    // for saved and never open again.
    if (files.size() > limits.maxEntries) return false;
    const std::string archivePath = LinkedFile(documentPath);
    if (archivePath.empty()) return false;
    const auto slash = archivePath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : archivePath.substr(0, slash + 1);
    const std::string base = EntryName(archivePath);
    if (base.empty()) return false;
    const std::string stem = PartialStem(folder, base);
    RemoveStaleSaves(folder, stem);

    const std::string pattern = (slash == std::string::npos ? std::string() : folder) + PartialName(stem);
    std::string tmp;
    FdCloser held{-1};
    if (!MakeHeldPartial(folder, pattern, tmp, held.fd)) return false;
    struct stat existing;
    fchmod(held.fd, stat(archivePath.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : NewFileMode());

    // Every file named is part of the document: one that cannot be read or
    // stored fails the save, and the old package stays as it was.
    bool ok = true;
    uint64_t total = 0;
    {
        std::unique_ptr<void, ZipCloser> zf(zipOpen(tmp.c_str(), APPEND_STATUS_CREATE));
        if (!zf) {
            if (NameHolds(tmp, held.fd)) unlink(tmp.c_str());
            return false;
        }
        for (const auto& path : files) {
            std::vector<char> bytes;
            if (!ReadWhole(path, bytes, std::min(limits.maxEntrySize, limits.maxTotalSize - total))) {
                ok = false;
                break;
            }
            total += bytes.size();
            zip_fileinfo info;
            std::memset(&info, 0, sizeof info);
            const std::string name = EntryName(path);
            if (zipOpenNewFileInZip(zf.get(), name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                    Z_DEFLATED, Z_DEFAULT_COMPRESSION) != ZIP_OK) {
                ok = false;
                break;
            }
            if (!bytes.empty() &&
                zipWriteInFileInZip(zf.get(), bytes.data(), static_cast<unsigned>(bytes.size())) != ZIP_OK)
                ok = false;
            if (zipCloseFileInZip(zf.get()) != ZIP_OK) ok = false;
            if (!ok) break;
        }
        if (zipClose(static_cast<zipFile>(zf.release()), nullptr) != ZIP_OK) ok = false;
    }
    // The archive reaches the disk before it takes the document's name, and
    // the rename reaches it before the save says it is done. minizip wrote
    // through the name, so the name must still be the file that is synced.
    if (ok && NameHolds(tmp, held.fd) && fsync(held.fd) == 0 &&
        std::rename(tmp.c_str(), archivePath.c_str()) == 0) {
        SyncFolder(folder);
        return true;
    }
    if (NameHolds(tmp, held.fd)) unlink(tmp.c_str());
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
