/*
 * Compares two UTF-8 names byte for byte, then, if they differ, in their normalized forms.
 */
#include "CanonicalText.h"

#include "base/StringU16.h"
#include "base/TextEncoding.h"

bool CanonicallyEqual(const std::string& a, const std::string& b) {
    return a == b || ngxcore::strNormalize(ngxcore::u8ToU16string(a.c_str())) ==
                         ngxcore::strNormalize(ngxcore::u8ToU16string(b.c_str()));
}
