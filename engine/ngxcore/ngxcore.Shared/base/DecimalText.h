#pragma once
// Decimal numbers of the engine's files (label.xml, the media-colour file)
// always have "." as their decimal point. The editor's toolkit puts the
// process into the user's locale at start-up, where strtod would read "1.5"
// as 1 under a decimal comma, so files are read in the C locale.
#include <cstdlib>

#include <locale.h>
#include <stdlib.h>

namespace ngxcore {

// strtod in the C locale.
inline double NumberOfText(const char* text, char** end) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c ? strtod_l(text, end, c) : std::strtod(text, end);
}

}  // namespace ngxcore
