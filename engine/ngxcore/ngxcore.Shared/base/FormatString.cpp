#include "base/FormatString.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

namespace ngxcore {

namespace {

constexpr size_t kMaxOutput = 999;
// Widths and precisions beyond this are refused: the formatter would pad
// through them one byte at a time even though almost all of it is cut off.
constexpr long kMaxField = 100000;

// Copies a run of digits into `spec`; false when the number is too large.
bool Digits(const char*& q, std::string& spec) {
    long n = 0;
    bool ok = true;
    while (*q >= '0' && *q <= '9') {
        n = n * 10 + (*q - '0');
        if (n > kMaxField) {
            ok = false;
            n = kMaxField;
        }
        spec += *q++;
    }
    return ok;
}

bool IntegerKind(const FormatArg* a) {
    return a != nullptr && (a->kind() == FormatArg::Kind::Signed || a->kind() == FormatArg::Kind::Unsigned);
}

bool FieldFits(long long v) {
    return v >= -kMaxField && v <= kMaxField;
}

class Formatter {
public:
    Formatter(std::initializer_list<FormatArg> args) : args_(args.begin(), args.end()) {}

    std::string Run(const char* format) {
        const char* p = format;
        while (*p != 0 && out_.size() < kMaxOutput) {
            if (*p != '%') {
                Append(p, 1);
                ++p;
                continue;
            }
            const char* end = nullptr;
            if (!Conversion(p, end)) Append(p, static_cast<size_t>(end - p));  // neutralised
            p = end;
        }
        const size_t zero = out_.find('\0');
        if (zero != std::string::npos) out_.resize(zero);
        return out_;
    }

private:
    void Append(const char* s, size_t n) {
        const size_t room = kMaxOutput - out_.size();
        out_.append(s, n < room ? n : room);
    }

    const FormatArg* Next() { return next_ < args_.size() ? &args_[next_++] : nullptr; }

    // Formats one piece with snprintf, keeping only what still fits.
    template <typename T>
    void Emit(const std::string& spec, int width, bool hasWidth, int precision, bool hasPrecision, T value) {
        const size_t room = kMaxOutput - out_.size();
        std::vector<char> buf(room + 1, 0);
        int n;
        if (hasWidth && hasPrecision)
            n = std::snprintf(buf.data(), buf.size(), spec.c_str(), width, precision, value);
        else if (hasWidth)
            n = std::snprintf(buf.data(), buf.size(), spec.c_str(), width, value);
        else if (hasPrecision)
            n = std::snprintf(buf.data(), buf.size(), spec.c_str(), precision, value);
        else
            n = std::snprintf(buf.data(), buf.size(), spec.c_str(), value);
        if (n < 0) return;
        // %c of a zero byte writes a zero; keep it so the result ends there.
        const size_t len = static_cast<size_t>(n) < room ? static_cast<size_t>(n) : room;
        out_.append(buf.data(), len);
    }

    // A width or precision: digits, or '*' taking the next argument, which
    // must be an integer that fits. False when it cannot be used.
    bool Field(const char*& q, std::string& spec, bool& given, int& value) {
        if (*q != '*') return Digits(q, spec);
        ++q;
        const FormatArg* a = Next();
        if (!IntegerKind(a) || !FieldFits(a->asSigned())) return false;
        given = true;
        value = static_cast<int>(a->asSigned());
        spec += '*';
        return true;
    }

    // Parses the conversion at p; sets `end` just past it. Returns false when
    // it must be written out literally.
    bool Conversion(const char* p, const char*& end) {
        const char* q = p + 1;
        if (*q == '%') {
            end = q + 1;
            out_ += '%';
            return true;
        }
        std::string spec = "%";
        while (*q != 0 && std::strchr("-+ #0'", *q) != nullptr) spec += *q++;

        bool hasWidth = false, hasPrecision = false;
        int width = 0, precision = 0;
        bool ok = Field(q, spec, hasWidth, width);
        if (*q == '.') {
            spec += *q++;
            if (!Field(q, spec, hasPrecision, precision)) ok = false;
        }
        std::string length;
        while (*q != 0 && std::strchr("hljztLq", *q) != nullptr) length += *q++;
        const char conv = *q;
        end = conv == 0 ? q : q + 1;
        if (!ok || conv == 0) return false;

        const FormatArg* a = nullptr;
        const bool integer = std::strchr("diouxXc", conv) != nullptr;
        const bool floating = std::strchr("fFeEgGaA", conv) != nullptr;
        if (integer || floating || conv == 's' || conv == 'p') a = Next();
        if (a == nullptr) return false;  // no argument, or %n, '$' and unknown letters
        const FormatArg::Kind k = a->kind();
        const bool intArg = k == FormatArg::Kind::Signed || k == FormatArg::Kind::Unsigned;

        if (integer) {
            if (!intArg) return false;
            if (conv == 'c') {
                if (!length.empty()) return false;
                Emit(spec + 'c', width, hasWidth, precision, hasPrecision, static_cast<int>(a->asSigned()));
                return true;
            }
            const bool isSigned = conv == 'd' || conv == 'i';
            if (length.empty() || length == "h" || length == "hh") {
                // Promoted to int as a variadic call would; the letter narrows it.
                if (isSigned)
                    Emit(spec + length + conv, width, hasWidth, precision, hasPrecision,
                         static_cast<int>(a->asSigned()));
                else
                    Emit(spec + length + conv, width, hasWidth, precision, hasPrecision,
                         static_cast<unsigned>(a->asUnsigned()));
            } else if (length == "l" || length == "ll" || length == "q" || length == "j" || length == "z" ||
                       length == "t") {
                // All of these are 64 bits here; long long carries them.
                if (isSigned)
                    Emit(spec + "ll" + conv, width, hasWidth, precision, hasPrecision, a->asSigned());
                else
                    Emit(spec + "ll" + conv, width, hasWidth, precision, hasPrecision, a->asUnsigned());
            } else {
                return false;
            }
            return true;
        }
        if (floating) {
            if (k != FormatArg::Kind::Floating) return false;
            if (length == "L")
                Emit(spec + 'L' + conv, width, hasWidth, precision, hasPrecision, a->asFloating());
            else if (length.empty() || length == "l")
                Emit(spec + conv, width, hasWidth, precision, hasPrecision,
                     static_cast<double>(a->asFloating()));
            else
                return false;
            return true;
        }
        if (conv == 's') {
            if (k != FormatArg::Kind::String || !length.empty()) return false;
            Emit(spec + 's', width, hasWidth, precision, hasPrecision,
                 a->asString() ? a->asString() : "(null)");
            return true;
        }
        // %p
        if ((k != FormatArg::Kind::Pointer && k != FormatArg::Kind::String) || !length.empty()) return false;
        Emit(spec + 'p', width, hasWidth, precision, hasPrecision, a->asPointer());
        return true;
    }

    std::vector<FormatArg> args_;
    size_t next_ = 0;
    std::string out_;
};

}  // namespace

std::string FormatStringArgs(const char* format, std::initializer_list<FormatArg> args) {
    if (format == nullptr) return {};
    return Formatter(args).Run(format);
}

}  // namespace ngxcore
