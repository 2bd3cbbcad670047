#include "CharacterClusters.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

std::vector<int64_t> CharacterClusterLengths(const std::string& utf8) {
    std::vector<int64_t> lengths;
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !it) {
        // Without break rules each code point stands alone.
        for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) lengths.push_back(text.moveIndex32(i, 1) - i);
        return lengths;
    }
    it->setText(text);
    int32_t start = it->first();
    for (int32_t end = it->next(); end != icu::BreakIterator::DONE; start = end, end = it->next())
        lengths.push_back(end - start);
    return lengths;
}
