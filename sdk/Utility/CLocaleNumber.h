#pragma once
// Decimal numbers the SDK reads (property lists, settings from the
// environment) always have "." as their point. The editor runs in the user's
// locale, where strtod would stop at the "." under a decimal comma, so they
// are read in the C locale.
#include <cstdlib>

#include <locale.h>
#include <stdlib.h>

inline double CLocaleStrtod(const char* text, char** end) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c ? strtod_l(text, end, c) : std::strtod(text, end);
}
