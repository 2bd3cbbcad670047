#include "CharacterClusters.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

std::vector<int64_t> CharacterClusterLengths(const std::string& utf8) {
    // A text is asked about several times over while it is edited (its
    // count, the caret, the font before it): the last answer is kept, and
    // one set of break rules serves every text.
    thread_local std::string lastText;
    thread_local std::vector<int64_t> lastLengths;
    thread_local bool answered = false;
    if (answered && utf8 == lastText) return lastLengths;
    std::vector<int64_t> lengths;
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
    thread_local std::unique_ptr<icu::BreakIterator> it;
    if (!it) {
        UErrorCode status = U_ZERO_ERROR;
        it.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) it.reset();
    }
    if (!it) {
        // Without break rules each code point stands alone.
        for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) lengths.push_back(text.moveIndex32(i, 1) - i);
    } else {
        it->setText(text);
        int32_t start = it->first();
        for (int32_t end = it->next(); end != icu::BreakIterator::DONE; start = end, end = it->next())
            lengths.push_back(end - start);
    }
    lastText = utf8;
    lastLengths = lengths;
    answered = true;
    return lengths;
}
