/*
 * Escapes a string byte by byte, so each byte of a multi-byte UTF-8 character gets its own escape.
 */
#include "base/UrlEncode.h"

namespace ngxcore {

namespace {

bool Passes(unsigned char c) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return c == '-' || c == '.' || c == '/' || c == ':' || c == '_' || c == '~';
}

}  // namespace

std::string url_encode(const std::string& s) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (const char ch : s) {
        // A negative char would give a negative index into kHex. Byte 0xC3 becomes "%C3"; a "%" is
        // escaped too, so "%20" turns into "%2520".
        const auto c = static_cast<unsigned char>(ch);
        if (Passes(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

}  // namespace ngxcore
