#pragma once

// Reader of classic profile files ("[section]" lines followed by key=value
// lines) stored as little-endian code units of the character type: 16-bit
// files for char16_t. No byte-order mark is recognised: a mark is simply
// part of the first line.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace ngxcore {

namespace profile_detail {

// ASCII white space, and for the other units the characters Unicode gives the
// White_Space property.
inline bool IsSpaceUnit(uint32_t c) {
    if (c < 128) return c == ' ' || (c >= '\t' && c <= '\r');
    switch (c) {
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// A line holds at most this many units; a longer line goes on as the next one.
constexpr size_t kMaxLineUnits = 1023;

// Reads the next line into `line` (the line feed kept). False at the end of
// the file, when nothing more was read; a unit cut short by the end of the
// file is dropped.
template <typename T>
bool ReadLine(std::FILE* f, std::basic_string<T>& line) {
    line.clear();
    unsigned char bytes[sizeof(T)];
    while (line.size() < kMaxLineUnits) {
        if (std::fread(bytes, 1, sizeof(T), f) != sizeof(T)) break;
        uint32_t unit = 0;
        for (size_t i = sizeof(T); i-- > 0;) unit = (unit << 8) | bytes[i];
        line.push_back(static_cast<T>(unit));
        if (unit == 0x0A) break;
    }
    // A NUL inside the line ends its text.
    size_t nul = line.find(T(0));
    if (nul != std::basic_string<T>::npos) {
        // Nothing read at all means the end of the file, but a line made only
        // of a NUL unit is still a line.
        bool any = !line.empty();
        line.resize(nul);
        return any;
    }
    return !line.empty();
}

}  // namespace profile_detail

// Every line of a profile file, as the reader below splits it; false when
// the file cannot be opened. A caller that asks many questions of one file
// reads it once this way and asks GetProfileStringFromLinesT.
template <typename T>
bool ReadProfileLinesT(const char* fileName, std::vector<std::basic_string<T>>& lines) {
    lines.clear();
    if (!fileName) return false;
    profile_detail::FilePtr file(std::fopen(fileName, "rb"));
    if (!file) return false;
    std::basic_string<T> line;
    while (profile_detail::ReadLine(file.get(), line)) lines.push_back(line);
    return true;
}

// Removes trailing white space in place and hands the string back.
template <typename T>
std::basic_string<T>& rtrimT(std::basic_string<T>& s) {
    size_t n = s.size();
    while (n > 0 &&
           profile_detail::IsSpaceUnit(static_cast<uint32_t>(static_cast<std::make_unsigned_t<T>>(s[n - 1]))))
        --n;
    s.resize(n);
    return s;
}

// The profile reader.
// - section and key given: the key's value (cut to size - 1 units) and a NUL;
//   the number of units copied. A missing section or key leaves buffer as it
//   was and gives 0.
// - key null: the keys of the section, each NUL-terminated, the list ended by
//   an empty string (an absent section gives the empty list).
// - section null: the names of all sections in the same form.
// A list that does not fit is cut and ends in two NULs; the result is then
// size - 2. The result never counts the final NUL. defaultText must be given
// but is not copied; a missing file, a null buffer or size 0 (below 3 for the
// lists) give 0 with nothing written.
//
// GetProfileStringFromLinesT answers the same from the lines of a file read
// once with ReadProfileLinesT.
template <typename T>
unsigned GetProfileStringFromLinesT(const T* section, const T* key, const T* defaultText, T* buffer,
                                    unsigned size, const std::vector<std::basic_string<T>>& lines) {
    using String = std::basic_string<T>;
    if (!buffer || !defaultText || size == 0) return 0;
    if ((!section || !key) && size < 3) return 0;
    size_t next = 0;
    auto readLine = [&](String& line) {
        if (next >= lines.size()) return false;
        line = lines[next++];
        return true;
    };

    const T open = static_cast<T>('[');
    const T close = static_cast<T>(']');
    const T equals = static_cast<T>('=');
    const T lineFeed = static_cast<T>('\n');

    unsigned pos = 0;
    // Step 9 of the list rule; false once the list is full.
    auto append = [&](const String& text) {
        if (pos + 2 >= size) {
            buffer[size - 2] = 0;
            buffer[size - 1] = 0;
            pos = size - 2;
            return false;
        }
        if (pos + text.size() + 2 > size) {
            unsigned n = size - 2 - pos;
            text.copy(buffer + pos, n);
            buffer[size - 2] = 0;
            buffer[size - 1] = 0;
            pos = size - 2;
            return false;
        }
        text.copy(buffer + pos, text.size());
        pos += static_cast<unsigned>(text.size());
        buffer[pos++] = 0;
        return true;
    };
    auto splitLine = [&](const String& line, String& k, String* v) {
        String body = line;
        if (!body.empty() && body.back() == lineFeed) body.pop_back();
        size_t eq = body.find(equals);
        if (eq == String::npos) {
            k = body;
            if (v) v->clear();
        } else {
            k = body.substr(0, eq);
            if (v) *v = body.substr(eq + 1);
        }
        rtrimT(k);
        if (v) rtrimT(*v);
    };

    String line;
    if (!section) {
        while (readLine(line)) {
            if (line.empty() || line[0] != open) continue;
            size_t end = line.find(close, 1);
            String name;
            if (end == String::npos) {
                // No closing bracket: the rest of the line, without its end.
                name = line.substr(1);
                rtrimT(name);
            } else {
                name = line.substr(1, end - 1);
            }
            if (!append(name)) return pos;
        }
        buffer[pos] = 0;
        return pos;
    }

    const String header = open + String(section) + close;
    bool found = false;
    while (readLine(line)) {
        if (line.compare(0, header.size(), header) == 0) {
            found = true;
            break;
        }
    }
    if (!found) {
        if (!key) buffer[0] = 0;
        return 0;
    }

    const String wanted = key ? String(key) : String();
    String k, v;
    while (readLine(line)) {
        if (!line.empty() && line[0] == open) break;
        if (!key) {
            splitLine(line, k, nullptr);
            if (!k.empty() && !append(k)) return pos;
            continue;
        }
        splitLine(line, k, &v);
        if (k == wanted) {
            unsigned n = static_cast<unsigned>(std::min<size_t>(v.size(), size - 1));
            v.copy(buffer, n);
            buffer[n] = 0;
            return n;
        }
    }
    if (!key) {
        buffer[pos] = 0;
        return pos;
    }
    return 0;
}

template <typename T>
unsigned GetPrivateProfileStringT(const T* section, const T* key, const T* defaultText, T* buffer,
                                  unsigned size, const char* fileName) {
    if (!buffer || !defaultText || size == 0) return 0;
    if ((!section || !key) && size < 3) return 0;
    std::vector<std::basic_string<T>> lines;
    if (!ReadProfileLinesT(fileName, lines)) return 0;
    return GetProfileStringFromLinesT(section, key, defaultText, buffer, size, lines);
}

}  // namespace ngxcore
