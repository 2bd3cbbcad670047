#include "common/Util.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <sstream>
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

bool Util::writeFile(std::string path, unsigned char* data, int size, bool overwrite) {
    if (size < 0 || (size > 0 && !data)) return false;
    if (!overwrite) {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(data), size);
        return bool(out);
    }
    // A failed write never leaves a half-written file in place of the old one.
    const std::string temporary = path + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(data), size);
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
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
