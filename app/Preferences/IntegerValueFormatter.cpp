/*
 * Judges the whole text an edit would leave, never answering Intermediate, so a lone sign is
 * refused.
 */
#include "Preferences/IntegerValueFormatter.h"

#include <cstdint>
#include <limits>

bool IntegerValueFormatter::isPartialStringValid(QStringView text) {
    if (text.isEmpty()) return true;
    qsizetype i = 0;
    bool negative = false;
    if (text[0] == u'+' || text[0] == u'-') {
        negative = text[0] == u'-';
        i = 1;
    }
    if (i == text.size()) return false;
    constexpr uint64_t limit = std::numeric_limits<int64_t>::max();
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return false;
        const uint64_t digit = c - u'0';
        // Tested before multiplying, so value cannot pass the limit: after 922337203685477580 a 7
        // fits, an 8 does not.
        if (value > (limit - digit) / 10) return false;
        value = value * 10 + digit;
    }
    // A minus sign passes only before zeros.
    return !negative || value == 0;
}

QValidator::State IntegerValueFormatter::validate(QString& input, int&) const {
    return isPartialStringValid(input) ? Acceptable : Invalid;
}
