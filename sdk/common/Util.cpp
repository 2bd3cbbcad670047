#include "common/Util.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void Util::replaceStr(std::string& text, const std::string& search, const std::string& replacement) {
    if (search.empty()) return;
    for (size_t pos = text.find(search); pos != std::string::npos;
         pos = text.find(search, pos + replacement.size())) {
        text.replace(pos, search.size(), replacement);
    }
}

bool Util::findStr(const std::string& text, const std::string& needle) {
    auto upper = [](std::string s) {
        for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    return upper(text).find(upper(needle)) != std::string::npos;
}

std::vector<std::string> Util::split(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    std::istringstream in(text);
    for (std::string piece; std::getline(in, piece, delimiter);) pieces.push_back(piece);
    return pieces;
}

void Util::erase(std::string& text, char c) {
    text.erase(std::remove(text.begin(), text.end(), c), text.end());
}

std::string Util::toStr(int32_t value) {
    return std::to_string(value);
}

int32_t Util::toInt(const std::string& text) {
    std::istringstream in(text);
    int32_t value = 0;
    in >> value;  // on overflow the stream stores the range's bound
    return value;
}

bool Util::toWholeNumber(const std::string& text, size_t maxDigits, int64_t& value) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos || maxDigits > 18) return false;
    const std::string number = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    const size_t digits = number[0] == '-' || number[0] == '+' ? 1 : 0;
    if (digits == number.size() || number.size() - digits > maxDigits ||
        number.find_first_not_of("0123456789", digits) != std::string::npos)
        return false;
    value = std::stoll(number);
    return true;
}

double Util::toDouble(const std::string& text) {
    std::istringstream in(text);
    double value = 0;
    in >> value;
    return value;
}

std::string Util::toHex(const std::string& text) {
    std::ostringstream out;
    out << std::hex << uint32_t(toInt(text));
    return out.str();
}

int32_t Util::toIntFromHex(const std::string& text) {
    std::istringstream in(text);
    int32_t value = 0;
    in >> std::hex >> value;
    return value;
}

bool Util::readFile(std::string path, unsigned char*& data, int& size) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    // Not a regular file we can size, or one too large for the int the callers use.
    if (length < 0 || length > 0x7FFFFFFF) return false;
    in.seekg(0, std::ios::beg);
    // An allocation failure is a file that cannot be read, not an exception out of the library.
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[size_t(length)]);
    if (!buffer) return false;
    in.read(reinterpret_cast<char*>(buffer.get()), length);
    size = int(length);
    data = buffer.release();
    return true;
}

namespace {

// Writes all of `data` to `fd`, going on after interruptions and short writes.
bool utilWriteAll(int fd, const unsigned char* data, int size) {
    for (int done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += int(n);
    }
    return true;
}

// Opens the path itself for writing, emptied where the kind of file allows it
// (a FIFO or a device is written to as it is).
bool utilWriteInPlace(const std::string& path, const unsigned char* data, int size) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    const bool written = utilWriteAll(fd, data, size);
    return ::close(fd) == 0 && written;
}

}  // namespace

bool Util::writeFile(std::string path, unsigned char* data, int size, bool overwrite) {
    if (size < 0 || (size > 0 && !data)) return false;
    if (!overwrite) {
        int fd;
        do {
            fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) return false;
        // An append the disk cannot take whole is taken back off again: the
        // file keeps what it held, and the failure is told.
        struct stat before;
        const bool regular = ::fstat(fd, &before) == 0 && S_ISREG(before.st_mode);
        const bool written = utilWriteAll(fd, data, size);
        if (!written && regular) (void)!::ftruncate(fd, before.st_size);
        return ::close(fd) == 0 && written;
    }
    // The file a symbolic link names is the one written; the link stays.
    std::string target = path;
    struct stat existing;
    bool exists = ::lstat(path.c_str(), &existing) == 0;
    if (exists && S_ISLNK(existing.st_mode)) {
        std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
        // A dangling link: opening through it makes its target.
        if (!resolved) return utilWriteInPlace(path, data, size);
        target = resolved.get();
        exists = ::stat(target.c_str(), &existing) == 0;
    }
    // Only a regular file of one name can be swapped for a new one. A FIFO, a
    // device or a socket is written to where it is, and so is a file with
    // further hard links, which would otherwise keep the old content.
    if (exists && (!S_ISREG(existing.st_mode) || existing.st_nlink > 1))
        return utilWriteInPlace(target, data, size);

    // A failed write never leaves a half-written file in place of the old one.
    static std::atomic<unsigned> utilTemporaryCounter{0};
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = target + ".tmp" + std::to_string(getpid()) + "." + std::to_string(++utilTemporaryCounter);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // A folder we may not add to still lets a writable file be written.
        if (fd < 0 && exists && (errno == EACCES || errno == EPERM)) return utilWriteInPlace(target, data, size);
        if (fd < 0 && errno != EEXIST && errno != EINTR) return false;
    }
    if (fd < 0) return false;
    bool written = true;
    if (exists) {
        // The new content keeps the old file's owner (where we may set it) and mode.
        (void)!::fchown(fd, existing.st_uid, existing.st_gid);
        written = ::fchmod(fd, existing.st_mode & 07777) == 0;
    }
    written = written && utilWriteAll(fd, data, size);
    if (::close(fd) != 0) written = false;
    if (!written || std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

int Util::writeData(const std::vector<unsigned char>& bytes, unsigned char* target) {
    if (!bytes.empty()) std::memcpy(target, bytes.data(), bytes.size());
    return int(bytes.size());
}

int Util::writeData(const unsigned char* source, int length, unsigned char* target) {
    if (length <= 0) return 0;
    std::memcpy(target, source, size_t(length));
    return length;
}

void Util::setLeftMargin(const unsigned char* source, unsigned char* target, int sourceBytes, int shiftBits,
                         int firstByte, int targetBytes) {
    if (sourceBytes < 1) return;
    const int bits = shiftBits % 8;
    const int start = firstByte + shiftBits / 8;
    if (start < 0) return;
    if (bits <= 0) {
        if (start < targetBytes)
            std::memcpy(target + start, source, size_t(std::min(sourceBytes, targetBytes - start)));
        return;
    }
    int i = 0;
    // Every raster line is placed here: eight bytes go at a time, the source
    // read as one big-endian word and shifted with the bits of the word
    // before it; the bytes left go one by one.
    uint64_t before = 0;
    for (; i + 8 <= sourceBytes && start + i + 8 <= targetBytes; i += 8) {
        uint64_t word;
        std::memcpy(&word, source + i, sizeof word);
        word = __builtin_bswap64(word);
        const uint64_t placed = __builtin_bswap64((word >> bits) | (before << (64 - bits)));
        std::memcpy(target + start + i, &placed, sizeof placed);
        before = word;
    }
    for (; i < sourceBytes && start + i < targetBytes; ++i) {
        const unsigned right = unsigned(source[i]) >> bits;
        const unsigned left = i > 0 ? unsigned(source[i - 1]) << (8 - bits) : 0u;
        target[start + i] = static_cast<unsigned char>((right | left) & 0xFF);
    }
    if (start + i < targetBytes)
        target[start + i] =
            static_cast<unsigned char>((unsigned(source[sourceBytes - 1]) << (8 - bits)) & 0xFF);
}

bool Util::checkAscii(const unsigned char* data, int length) {
    for (int i = 0; i < length; ++i)
        if (data[i] & 0x80) return false;
    return true;
}

namespace {
std::atomic<Util::TraceHook> traceHook{nullptr};
}  // namespace

void Util::setTraceHook(TraceHook hook) {
    traceHook.store(hook);
}

bool Util::writeLog(const std::string& text) {
    if (TraceHook hook = traceHook.load()) hook(text);
    return true;
}

bool Util::writeLog(const unsigned char* data, int length) {
    if (TraceHook hook = traceHook.load(); hook && data && length > 0)
        hook(std::string(reinterpret_cast<const char*>(data), std::size_t(length)));
    return true;
}
