#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>

namespace ngxcore {

// One argument of FormatString, remembered with its kind so that a format
// string read from data can be checked against what the caller really passed.
class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Floating, String, Pointer };

    template <typename T, std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>, int> = 0>
    FormatArg(T v) {
        if constexpr (std::is_enum_v<T>) {
            using U = std::underlying_type_t<T>;
            *this = FormatArg(static_cast<U>(v));
        } else if constexpr (std::is_signed_v<T>) {
            kind_ = Kind::Signed;
            i_ = static_cast<long long>(v);
        } else {
            kind_ = Kind::Unsigned;
            u_ = static_cast<unsigned long long>(v);
        }
    }
    template <typename T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
    FormatArg(T v) : kind_(Kind::Floating), f_(static_cast<long double>(v)) {}
    FormatArg(const char* s) : kind_(Kind::String), s_(s) {}
    FormatArg(char* s) : kind_(Kind::String), s_(s) {}
    template <typename T, std::enable_if_t<!std::is_same_v<std::remove_cv_t<T>, char>, int> = 0>
    FormatArg(T* p) : kind_(Kind::Pointer), p_(static_cast<const volatile void*>(p)) {}
    FormatArg(std::nullptr_t) : kind_(Kind::Pointer), p_(nullptr) {}

    Kind kind() const { return kind_; }
    long long asSigned() const { return kind_ == Kind::Signed ? i_ : static_cast<long long>(u_); }
    unsigned long long asUnsigned() const {
        return kind_ == Kind::Unsigned ? u_ : static_cast<unsigned long long>(i_);
    }
    long double asFloating() const { return f_; }
    const char* asString() const { return s_; }
    const void* asPointer() const { return kind_ == Kind::String ? s_ : const_cast<const void*>(p_); }

private:
    Kind kind_ = Kind::Signed;
    union {
        long long i_;
        unsigned long long u_;
        long double f_;
        const char* s_;
        const volatile void* p_;
    };
};

// printf-style formatting of the checked arguments; at most 999 bytes, cut at
// the first zero byte. A conversion that has no argument of a fitting kind,
// %n, positional arguments and unknown conversions are written out as plain
// text instead of being handed to the formatter.
std::string FormatStringArgs(const char* format, std::initializer_list<FormatArg> args);

template <typename... Args>
std::string FormatString(const char* format, Args... args) {
    return FormatStringArgs(format, {FormatArg(args)...});
}

}  // namespace ngxcore
