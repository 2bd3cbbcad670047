/*
 * Maps the classic integer-handle file calls onto POSIX descriptors and builds the full paths they
 * work with. Paths reach OpenFile directly or through open_file and w_open_file; it resolves them
 * with _fullpath, which joins them to the current folder by way of q_remake_full_path_name, and
 * only then acts on the flags. The handles returned are plain descriptors, so the read, write,
 * seek and close calls pass them straight to the system. Nothing is buffered or remembered between
 * calls, but relative paths depend on the process's current folder at the time of the call.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "fontplatform/FontPlatform.h"

namespace ngxcore {

namespace {

// Cuts to length - 1 bytes so the NUL always fits: "abcdef" into 5 bytes becomes "abcd". The cut
// isn't reported.
void CopyBounded(char* buffer, std::size_t length, const std::string& text) {
    if (!buffer || length == 0) return;
    const std::size_t n = std::min(text.size(), length - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

std::string CurrentDirectory() {
    std::vector<char> buf(4096);
    return getcwd(buf.data(), buf.size()) ? std::string(buf.data()) : std::string();
}

}  // namespace

int q_remake_full_path_name(const char* directory, const char* path, char* buffer, std::size_t length) {
    const std::string dir = directory ? directory : "";
    const std::string p = path ? path : "";
    // With nothing to join, the text is copied as given, so "." and ".." stay in an absolute path.
    if (dir.empty() || p.empty() || p[0] == '/' || p[0] == '\\') {
        CopyBounded(buffer, length, dir.empty() ? p : (p.empty() ? dir : p));
        return 0;
    }
    std::string all = dir + "/" + p;
    if (all.size() > 300) all.resize(300);
    std::vector<std::string> original;
    std::string part;
    for (char c : all) {
        if (c == '/' || c == '\\') {
            if (!part.empty()) original.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) original.push_back(part);
    // "." goes; ".." right after an ordinary name takes that name with it;
    // a leading ".." or one right after "." or ".." stays.
    std::vector<std::string> kept;
    // Holds the last component read, not the last one kept. "/a/b" with "../../c" therefore gives
    // "/a/../c": the first ".." removes "b", the second follows a ".." and stays.
    std::string previous;
    for (const std::string& c : original) {
        if (c == ".") {
        } else if (c == ".." && !previous.empty() && previous != "." && previous != ".." && !kept.empty()) {
            kept.pop_back();
        } else {
            kept.push_back(c);
        }
        previous = c;
    }
    std::string result = (dir[0] == '/' || dir[0] == '\\') ? "/" : "";
    for (std::size_t i = 0; i < kept.size(); ++i) result += (i ? "/" : "") + kept[i];
    CopyBounded(buffer, length, result);
    return 0;
}

int ph_remake_full_path_name(const char* directory, const char* path, char* buffer, std::size_t length) {
    return q_remake_full_path_name(directory, path, buffer, length);
}

char* _fullpath(char* buffer, const char* path, std::size_t length) {
    const std::string cwd = CurrentDirectory();
    q_remake_full_path_name(cwd.c_str(), path, buffer, length);
    return buffer;
}

// Splits at the last forward slash only, which stays with the folder: "/a/b.ttf" gives "/a/" and
// "b.ttf". No lengths are passed, so each buffer must have room for its whole part and the NUL.
int q_separate_path_and_file_name(const char* path, char* folder, char* name) {
    const std::string p = path ? path : "";
    const std::size_t slash = p.rfind('/');
    const std::string f = slash == std::string::npos ? "" : p.substr(0, slash + 1);
    const std::string n = slash == std::string::npos ? p : p.substr(slash + 1);
    if (folder) std::strcpy(folder, f.c_str());
    if (name) std::strcpy(name, n.c_str());
    return 0;
}

int OpenFile(const char* path, OFSTRUCT* record, unsigned flags) {
    OFSTRUCT scratch{};
    if (!record) record = &scratch;
    // The record holds 256 characters of path. A longer one, given or made
    // full, is refused like a file that does not open: cut short, it would
    // name another file and read, write or delete that one.
    constexpr std::size_t kLongest = 256;
    std::string p;
    // Reopening takes the path from the record and ignores the argument. Reading up to 257
    // characters is enough to tell a path that is too long from one of exactly 256.
    if (flags & OF_REOPEN)
        p.assign(record->szPathName, strnlen(record->szPathName, kLongest + 1));
    else if (path)
        p.assign(path, strnlen(path, kLongest + 1));
    if (p.size() > kLongest) return -1;
    // A relative path is joined to the current folder, and the join is cut
    // at 300 characters before "." and ".." are taken out: what is left then
    // can be short enough to pass below and still name another file.
    if (!p.empty() && p[0] != '/' && p[0] != '\\' && CurrentDirectory().size() + 1 + p.size() > 300)
        return -1;
    char full[4096];
    _fullpath(full, p.c_str(), sizeof full);
    const std::size_t length = std::strlen(full);
    if (length > kLongest) return -1;
    // Written before the file is touched, so the record has the full path even when the open or
    // delete below fails.
    std::memcpy(record->szPathName, full, length + 1);
    if (flags & OF_PARSE) return 0;
    if (flags & OF_DELETE) return unlink(full) == 0 ? 0 : -1;
    if (flags & OF_EXIST) {
        const int fd = open(full, O_RDONLY | O_CLOEXEC);
        if (fd >= 0) close(fd);
        // The descriptor is already closed; the result only tells whether the open worked.
        return fd;
    }
    int access = O_RDONLY;
    // Only the low two bits choose the access; sharing bits such as 0x20 have no effect here.
    if ((flags & 3) == OF_WRITE) access = O_WRONLY;
    if ((flags & 3) == OF_READWRITE) access = O_RDWR;
    if (flags & OF_CREATE) access |= O_CREAT | O_TRUNC;
    return open(full, access | O_CLOEXEC, 0666);
}

int _lclose(int fd) {
    return close(fd);
}

std::int64_t _llseek(int fd, std::int64_t offset, int whence) {
    if (whence < 0 || whence > 2) return -1;
    return lseek(fd, offset, whence == 0 ? SEEK_SET : whence == 1 ? SEEK_CUR : SEEK_END);
}

std::int64_t _lread(int fd, void* buffer, std::uint64_t count) {
    // A single read: it may return fewer bytes than asked for, and 0 at the end of the file.
    const ssize_t r = read(fd, buffer, count);
    return r < 0 ? -1 : r;
}

std::int64_t _hread(int fd, void* buffer, std::uint64_t count) {
    return _lread(fd, buffer, count);
}

std::int64_t _lwrite(int fd, const void* data, std::uint64_t count) {
    const ssize_t r = write(fd, data, count);
    return r < 0 ? -1 : r;
}

std::int64_t _hwrite(int fd, const void* data, std::uint64_t count) {
    return _lwrite(fd, data, count);
}

int open_file(const char* folder, const char* name, const char* mode, int* fd) {
    // No slash is added between the two, so the folder must bring its own, as
    // q_separate_path_and_file_name leaves it.
    const std::string joined = std::string(folder ? folder : "") + (name ? name : "");
    const std::string m = mode ? mode : "";
    OFSTRUCT record{};
    // Cut short, the joined path would name another file.
    if (joined.size() > 262) return m == "del" ? 0 : PH_ERR_OPEN;
    if (m == "del") {
        OpenFile(joined.c_str(), &record, OF_DELETE);
        return 0;
    }
    // An unknown mode keeps 0 and opens for reading. Both "w" modes carry 0x1000, which creates or
    // empties the file; "r+" lacks it and needs an existing file.
    unsigned flags = 0;
    if (m == "r") flags = 0x20;
    else if (m == "w") flags = 0x1011;
    else if (m == "w+") flags = 0x1012;
    else if (m == "r+") flags = 0x12;
    const int f = OpenFile(joined.c_str(), &record, flags);
    if (f < 0) return PH_ERR_OPEN;
    if (fd) *fd = f;
    return 0;
}

int w_open_file(const char* path, unsigned flags) {
    OFSTRUCT scratch{};
    return OpenFile(path, &scratch, flags);
}

}  // namespace ngxcore
