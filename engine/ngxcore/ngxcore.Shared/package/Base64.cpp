/*
 * Converts bytes to base64 text and back, moving 24 bits at a time between three bytes and four
 * characters, with a shorter last group handled after each loop.
 */
#include "package/Base64.h"

namespace ngxcore {

const std::string base64_chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64_encode(const unsigned char* bytes, uint32_t count) {
    std::string out;
    if (!bytes || count == 0) return out;
    // Every started group of three takes four characters, so 4 bytes reserve 8; widening first
    // keeps the addition from wrapping.
    out.reserve((static_cast<size_t>(count) + 2) / 3 * 4);
    uint32_t i = 0;
    for (; i + 3 <= count; i += 3) {
        const uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out += base64_chars[(v >> 18) & 63];
        out += base64_chars[(v >> 12) & 63];
        out += base64_chars[(v >> 6) & 63];
        out += base64_chars[v & 63];
    }
    const uint32_t rest = count - i;
    if (rest > 0) {
        // The absent bytes count as zero bits: the single byte 0x4D gives the indices 19 and 16,
        // hence "TQ==".
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (rest == 2) v |= uint32_t(bytes[i + 1]) << 8;
        out += base64_chars[(v >> 18) & 63];
        out += base64_chars[(v >> 12) & 63];
        out += rest == 2 ? base64_chars[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Repeats the order of base64_chars as ranges, so the two must change together.
static int Base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

std::string base64_decode(const std::string& text) {
    std::string out;
    out.reserve(text.size() / 4 * 3);
    uint32_t group = 0;
    int filled = 0;
    for (unsigned char c : text) {
        const int v = Base64Value(c);
        if (v < 0) break;  // "=" and every other character end the data
        group = (group << 6) | static_cast<uint32_t>(v);
        if (++filled == 4) {
            out += static_cast<char>((group >> 16) & 0xFF);
            out += static_cast<char>((group >> 8) & 0xFF);
            out += static_cast<char>(group & 0xFF);
            group = 0;
            filled = 0;
        }
    }
    // Two characters hold 12 bits, of which the low 4 are filler: "TQ" gives 1232, and shifted by
    // 4 that is 0x4D. A single leftover character holds too few bits for a byte and is dropped.
    if (filled == 2) {
        out += static_cast<char>((group >> 4) & 0xFF);
    } else if (filled == 3) {
        out += static_cast<char>((group >> 10) & 0xFF);
        out += static_cast<char>((group >> 2) & 0xFF);
    }
    return out;
}

}  // namespace ngxcore
