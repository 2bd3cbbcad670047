/*
 * Writes a parsed JSON value as one line of text. dump walks the value depth first, calling itself
 * for array elements and object members, and two helpers write quoted text and floating-point
 * numbers. They all append to the same string and never clear it, so text already in the caller's
 * string stays in front.
 */
#include "Utility/zd_json_text.h"

#include <cmath>
#include <cstdio>

namespace zd::json {

namespace {

// Bytes from 0x20 up pass unchanged, except the quote, the backslash and the two separators below,
// so UTF-8 text stays as it is and is not checked.
void string(const std::string& s, std::string& out) {
    out += '"';
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else if (c == 0xE2 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
                           (static_cast<unsigned char>(s[i + 2]) == 0xA8 ||
                            static_cast<unsigned char>(s[i + 2]) == 0xA9)) {
                    // Line and paragraph separators break JavaScript readers.
                    out += static_cast<unsigned char>(s[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
                    // Skips two of the three bytes; the loop's own step passes the last one.
                    i += 2;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

void number(double d, std::string& out) {
    // JSON has no way to write infinity or NaN.
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    char buf[32];
    // Seventeen digits are enough to read the same double back, so 0.1 is written as
    // 0.10000000000000001. The longest results, such as -1.7976931348623157e+308, have 24
    // characters.
    std::snprintf(buf, sizeof buf, "%.17g", d);
    out += buf;
}

// The readers this text was made for keep a number as an integer only when
// it was written with at most nine characters, sign included.
bool smallInteger(long long v) {
    // The limits are -99999999 and 999999999, nine characters each; -100000000 would already take
    // ten.
    return v > -100000000LL && v < 1000000000LL;
}

}  // namespace

void dump(const nlohmann::json& value, std::string& out) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
        case nlohmann::json::value_t::discarded:
            out += "null";
            break;
        case nlohmann::json::value_t::boolean:
            out += value.get<bool>() ? "true" : "false";
            break;
        case nlohmann::json::value_t::number_integer: {
            const auto v = value.get<long long>();
            if (smallInteger(v))
                out += std::to_string(v);
            else
                number(static_cast<double>(v), out);
            break;
        }
        case nlohmann::json::value_t::number_unsigned: {
            const auto v = value.get<unsigned long long>();
            // Larger values go through a double, which is exact up to 2^53: 1000000000 still comes
            // out as 1000000000, but 12345678901234567890 as 1.2345678901234567e+19.
            if (v < 1000000000ULL)
                out += std::to_string(v);
            else
                number(static_cast<double>(v), out);
            break;
        }
        case nlohmann::json::value_t::number_float:
            number(value.get<double>(), out);
            break;
        case nlohmann::json::value_t::string:
            string(value.get_ref<const std::string&>(), out);
            break;
        // Raw bytes have no JSON form, so they are written as null and their content is lost.
        case nlohmann::json::value_t::binary:
            out += "null";
            break;
        case nlohmann::json::value_t::array: {
            out += '[';
            bool first = true;
            for (const auto& e : value) {
                if (!first) out += ", ";
                first = false;
                dump(e, out);
            }
            out += ']';
            break;
        }
        case nlohmann::json::value_t::object: {
            out += '{';
            bool first = true;
            for (auto it = value.begin(); it != value.end(); ++it) {
                if (!first) out += ", ";
                first = false;
                string(it.key(), out);
                out += ": ";
                dump(it.value(), out);
            }
            out += '}';
            break;
        }
    }
}

std::string dump(const nlohmann::json& value) {
    std::string out;
    dump(value, out);
    return out;
}

}  // namespace zd::json
