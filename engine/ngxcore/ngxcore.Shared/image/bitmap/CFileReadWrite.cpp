/*
 * Serves file access for UTF-16 paths by turning each path into a narrow string and calling POSIX
 * or std::filesystem with it. Reads go through a descriptor owned by UniqueFd. WriteFile and
 * WriteTempFile share WriteNewFile, which fills and syncs a fresh file; WriteFile then sets the
 * mode and renames that file over the target, while WriteTempFile hands back its name. Failure is
 * told by the return value, as null, zero, false or an empty string. The path kept from
 * construction serves ReadFile and the GetFileLength overload without a parameter.
 */
#include "image/bitmap/CFileReadWrite.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "base/StringU16.h"
#include "base/TextEncoding.h"
#include "files/CNxFile.h"
#include "image/bitmap/BmpBytes.h"

namespace ngxcore {

namespace {

// A null path becomes an empty string, so callers reject null and empty with one test.
std::string Native(const char16_t* path) {
    return path ? u16stringToString(path, 0) : std::string();
}

// A negative number means there is nothing to close. Code that closes the descriptor itself sets
// it to -1, and the heap int is still freed here.
struct FdCloser {
    void operator()(int* fd) const {
        if (fd && *fd >= 0) ::close(*fd);
        delete fd;
    }
};
using UniqueFd = std::unique_ptr<int, FdCloser>;

bool WriteAll(int fd, const unsigned char* data, size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0) {
            // A signal arrived before any byte was taken, so the same range is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        // write may take fewer bytes than asked: if 4 of 10 are taken, the next round offers the
        // remaining 6 from data + 4.
        data += n;
        length -= size_t(n);
    }
    return true;
}

// Writes into a fresh file made from the template (XXXXXX followed by
// suffixLength characters) and gives back its final name, or empty.
std::string WriteNewFile(std::string tmpl, int suffixLength, const unsigned char* data, uint32_t length) {
    // mkstemps replaces the X characters inside tmpl itself, which is why tmpl is a private copy
    // and holds the real name afterwards.
    UniqueFd fd(new int(::mkstemps(tmpl.data(), suffixLength)));
    if (*fd < 0) return {};
    // The sync comes before the caller can rename the file, so the final name does not come to
    // stand for bytes that never reached the disk. A length of 0 is valid even with null data.
    const bool ok = (length == 0 || (data && WriteAll(*fd, data, length))) && ::fsync(*fd) == 0;
    // close can report a late write error, so its result counts too. Both outcomes then set the
    // descriptor to -1, or the deleter would close a number that may already belong to another
    // file.
    if (::close(*fd) != 0 || !ok) {
        *fd = -1;
        ::unlink(tmpl.c_str());
        return {};
    }
    *fd = -1;
    return tmpl;
}

std::u16string Wide(const std::string& s) {
    return stringToU16string(s, 0);
}

}  // namespace

CFileReadWrite::CFileReadWrite(const char16_t* path) {
    path_[0] = 0;
    strcpy_u16(path_, 512, path);
}

ByteArray CFileReadWrite::ReadFile(uint32_t* length) {
    // The length is cleared first and set again only after a complete read, so early returns leave
    // it at 0.
    if (length) *length = 0;
    const std::string path = Native(path_);
    if (path.empty()) return nullptr;
    UniqueFd fd(new int(::open(path.c_str(), O_RDONLY | O_CLOEXEC)));
    if (*fd < 0) return nullptr;
    struct stat st;
    // fstat asks about the descriptor already open, so the size belongs to the very file being
    // read even if the path is replaced meanwhile. The limit of 2^29 bytes also makes the later
    // cast to uint32_t lossless.
    if (::fstat(*fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
        uint64_t(st.st_size) > kMaxReadBytes)
        return nullptr;
    const size_t size = size_t(st.st_size);
    ByteArray bytes = bmpbytes::NewZeroed(size);
    if (!bytes) return nullptr;
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(*fd, bytes.get() + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return nullptr;  // the file shrank or failed under us
        got += size_t(n);
    }
    if (length) *length = uint32_t(size);
    return bytes;
}

// An existing empty file also gives 0, so the result alone does not tell whether the file exists.
uint32_t CFileReadWrite::GetFileLength(const char16_t* path) {
    struct stat st;
    const std::string p = Native(path);
    if (p.empty() || ::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        uint64_t(st.st_size) > kMaxReadBytes)
        return 0;
    return uint32_t(st.st_size);
}

uint32_t CFileReadWrite::GetFileLength() {
    return GetFileLength(path_);
}

bool CFileReadWrite::WriteFile(const char16_t* path, const unsigned char* data, uint32_t length) {
    const std::string target = Native(path);
    if (target.empty() || (length > 0 && !data)) return false;
    struct stat st;
    // An existing directory or device under the target name is refused here, before a temporary
    // file is made.
    if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
    // The temporary file lies in the target's own folder because rename cannot move a file between
    // file systems.
    const std::string tmp = WriteNewFile(target + ".XXXXXX", 0, data, length);
    if (tmp.empty()) return false;
    // mkstemp makes the file private; a replaced file keeps its mode, a new
    // one gets the usual mode for documents.
    if (::stat(target.c_str(), &st) == 0)
        ::chmod(tmp.c_str(), st.st_mode & 07777);
    else {
        // umask can be read only by setting it, so the old value is put back at once. With a mask
        // of 022 a new file gets 0666 & ~022 = 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(tmp.c_str(), 0666 & ~mask);
    }
    // rename swaps the name in one step: another process opening the target finds either the old
    // file or the complete new one.
    if (std::rename(tmp.c_str(), target.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

bool CFileReadWrite::DeleteFile(const char16_t* path) {
    const std::string p = Native(path);
    if (p.empty()) return false;
    struct stat st;
    // lstat looks at a symbolic link itself, so a link whose target is missing still counts as
    // present and is removed below.
    if (::lstat(p.c_str(), &st) != 0) return errno == ENOENT;
    if (S_ISDIR(st.st_mode)) return false;
    return ::unlink(p.c_str()) == 0;
}

int CFileReadWrite::GetFileCount(const char16_t* folder, const char16_t* pattern) {
    const std::string dir = Native(folder);
    const std::string pat = pattern && *pattern ? Native(pattern) : std::string("*");
    // The error_code overloads report failures in ec instead of throwing. The default-constructed
    // end is the past-the-end iterator.
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec), end;
    if (dir.empty() || ec) return 0;
    int count = 0;
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        // An entry whose type cannot be read counts as not regular and is skipped; the next
        // increment sets ec anew.
        if (!it->is_regular_file(ec)) continue;
        // Without flags, fnmatch lets '*' match a leading dot, so hidden files are counted, and
        // letter case matters.
        if (::fnmatch(pat.c_str(), it->path().filename().c_str(), 0) == 0) ++count;
    }
    return count;
}

bool CFileReadWrite::IsDirExist(const char16_t* path) {
    struct stat st;
    const std::string p = Native(path);
    return !p.empty() && ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CFileReadWrite::IsFileExist(const char16_t* path) {
    struct stat st;
    const std::string p = Native(path);
    return !p.empty() && ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::u16string CFileReadWrite::GetFinalElement(const char16_t* path) {
    return path ? CNxFile::SearchFileName(path) : std::u16string();
}

std::u16string CFileReadWrite::GetFileTitle(const char16_t* path) {
    const std::u16string name = GetFinalElement(path);
    // The last dot decides: "a.tar.gz" gives "a.tar", and ".bmp" gives an empty title.
    const size_t dot = name.rfind(u'.');
    return dot == std::u16string::npos ? name : name.substr(0, dot);
}

std::u16string CFileReadWrite::GetFileExtension(const char16_t* path) {
    const std::u16string name = GetFinalElement(path);
    const size_t dot = name.rfind(u'.');
    // For the name "a.tar.gz" this is "gz", without the dot; a name ending in a dot gives an empty
    // string.
    return dot == std::u16string::npos ? std::u16string() : name.substr(dot + 1);
}

std::u16string CFileReadWrite::MakeFileName(const char16_t*, int, const char16_t*) {
    return {};
}

std::u16string CFileReadWrite::GetTempPath() {
    std::error_code ec;
    std::string dir = std::filesystem::temp_directory_path(ec).string();
    // The fallback also ensures that dir is not empty, which back() on the next line requires.
    if (ec || dir.empty()) dir = "/tmp";
    if (dir.back() != '/') dir += '/';
    return Wide(dir);
}

std::u16string CFileReadWrite::WriteTempFile(const char16_t* path, const unsigned char* data,
                                             uint32_t length) {
    if (length > 0 && !data) return {};
    // The name becomes the suffix after the random characters, so its extension survives. Its
    // length is taken after conversion because mkstemps counts narrow characters: "photo.png"
    // gives a suffix length of 9.
    std::string name = Native(GetFinalElement(path).c_str());
    if (name.empty()) name = "image";
    const std::string written =
        WriteNewFile(Native(GetTempPath().c_str()) + "XXXXXX" + name, int(name.size()), data, length);
    return written.empty() ? std::u16string() : Wide(written);
}

}  // namespace ngxcore
