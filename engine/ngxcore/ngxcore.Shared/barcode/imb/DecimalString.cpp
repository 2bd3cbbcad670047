/*
 * Implements digit-by-digit addition, multiplication and short division on decimal strings.
 * Multiplication builds on addition, and a failed allocation comes back as nullopt instead of an
 * exception. Operands must hold digits only, as nothing here checks them.
 */
#include "barcode/imb/DecimalString.h"

#include <algorithm>
#include <new>

std::optional<std::string> AddDecimalString(const std::string& a, const std::string& b) {
    try {
        const std::string& longer = a.size() >= b.size() ? a : b;
        const std::string& shorter = a.size() >= b.size() ? b : a;
        std::string sum(longer.size(), '0');
        int carry = 0;
        for (size_t i = 0; i < longer.size(); ++i) {
            // Both operands are read from their last digit, so lengths may differ: 99 + 1 gives 00
            // with carry 1, which is then put in front.
            int d = (longer[longer.size() - 1 - i] - '0') + carry;
            if (i < shorter.size()) d += shorter[shorter.size() - 1 - i] - '0';
            sum[sum.size() - 1 - i] = static_cast<char>('0' + d % 10);
            carry = d / 10;
        }
        if (carry != 0) sum.insert(sum.begin(), static_cast<char>('0' + carry));
        return sum;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<std::string> MultipleDecimalString(const std::string& a, const std::string& b) {
    try {
        std::string result = "0";
        std::string zeros;
        // The zeros string grows by one per digit of b and shifts each partial product to its
        // place.
        for (size_t i = b.size(); i-- > 0; zeros += '0') {
            const int digit = b[i] - '0';
            std::string partial(a.size(), '0');
            int carry = 0;
            for (size_t j = a.size(); j-- > 0;) {
                // At most 9 * 9 + 8 = 89, so the carry stays a single digit. Leading zeros can
                // remain in the product: 0 times 10 gives 00.
                const int d = (a[j] - '0') * digit + carry;
                partial[j] = static_cast<char>('0' + d % 10);
                carry = d / 10;
            }
            if (carry != 0) partial.insert(partial.begin(), static_cast<char>('0' + carry));
            partial += zeros;
            auto sum = AddDecimalString(result, partial);
            if (!sum) return std::nullopt;
            result = std::move(*sum);
        }
        return result;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<std::string> DivideDecimalString(const std::string& a, uint32_t divisor, uint32_t* remainder) {
    if (divisor == 0) return std::nullopt;
    try {
        std::string quotient;
        uint64_t rest = 0;
        for (char c : a) {
            // The rest is below the divisor before this step, so it fits 64 bits and q is a single
            // digit. For 13 / 2 the first q is 0 and is dropped, the second is 6 with remainder 1.
            rest = rest * 10 + static_cast<uint64_t>(c - '0');
            const uint64_t q = rest / divisor;
            rest %= divisor;
            if (q != 0 || !quotient.empty()) quotient += static_cast<char>('0' + q);
        }
        if (remainder) *remainder = static_cast<uint32_t>(rest);
        return quotient;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}
