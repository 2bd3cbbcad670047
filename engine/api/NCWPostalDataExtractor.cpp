/*
 * Turns a contact's first postal address into display text suited to the user's language. The
 * constructor copies the address parts into a map, and address() and postCode() later read them
 * through lookup(), which treats empty and absent parts alike. address() asks for the language,
 * sorts it into one of four layout families and joins street, city and state accordingly.
 * postCode() returns the code as stored, except for Japanese, where the postal mark and hyphen are
 * added. Without a language both return an empty string.
 */
#include "NCWPostalDataExtractor.h"

#include "CurrentLanguage.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>

NCWPostalDataExtractor::NCWPostalDataExtractor(const VCardContact& contact) {
    if (contact.postalAddresses.empty()) return;
    // Only the first address counts, whatever its label.
    const VCardPostalAddress& a = contact.postalAddresses.front().value;
    streetAddress_[AddressKey::Street] = a.street;
    streetAddress_[AddressKey::City] = a.city;
    // Kept in the map, but none of the layouts puts the country out.
    streetAddress_[AddressKey::Country] = a.country;
    streetAddress_[AddressKey::Zip] = a.postalCode;
    streetAddress_[AddressKey::State] = a.state;
}

std::optional<std::string> NCWPostalDataExtractor::lookup(const AddressData& data, AddressKey key) {
    auto it = data.find(key);
    if (it == data.end() || it->second.empty()) return std::nullopt;
    return it->second;
}

std::optional<std::string> NCWPostalDataExtractor::currentLanguage() const {
    std::string tag = CurrentLanguageTag();
    if (tag.empty()) return std::nullopt;
    return tag;
}

// The hyphen keeps longer codes apart: "en" accepts "en" and "en-US" but not "eng". Searching
// backwards from position 0 tests the start of the text only.
bool NCWPostalDataExtractor::isOrBegins(const std::string& language, const std::string& code) {
    return language == code || language.rfind(code + "-", 0) == 0;
}

bool NCWPostalDataExtractor::isJapanese(const std::string& language) const { return isOrBegins(language, kJapanese); }

bool NCWPostalDataExtractor::isFormatALanguage(const std::string& language) const {
    // These two must be turned away before the general English test, which would accept them;
    // address() then gives them format C.
    if (language == kEnglish_au || language == kEnglish_in) return false;
    if (language == kEnglish || language == kEnglishUnitedKingdom) return true;
    return isOrBegins(language, kEnglish) || isOrBegins(language, kThai) || isOrBegins(language, kVietnamese);
}

bool NCWPostalDataExtractor::isFormatB1Language(const std::string& language) const {
    return isOrBegins(language, kJapanese) || isOrBegins(language, kZhHans) || isOrBegins(language, kZhHant);
}

bool NCWPostalDataExtractor::isFormatB2Language(const std::string& language) const {
    return isOrBegins(language, kKorean) || isOrBegins(language, kHungarian);
}

// Every layout is given needsPostCode false by its callers, so the post code
// never takes part.
std::string NCWPostalDataExtractor::postalMatchedFormatA(const std::string&, const AddressData& d, bool) const {
    // Street "1 Main St", city "Austin" and state "TX" give "1 Main St", a line break, then
    // "Austin, TX". Separators belong to the part that follows, so a missing city or state leaves
    // none behind.
    std::string out = streetKey(d).value_or("");
    if (auto city = cityKey(d)) out += CRLF + *city;
    if (auto state = stateKey(d)) out += Comma + *state;
    return out;
}

std::string NCWPostalDataExtractor::postalMatchedFormatB1(const std::string& language, const AddressData& d,
                                                          bool) const {
    // Japanese runs state, city and street together. The Chinese tags get a space before the state
    // and after the city, so the text starts with a space when there is a state.
    const std::string space = isJapanese(language) ? "" : HalfWidthSpace;
    std::string out;
    if (auto state = stateKey(d)) out += space + *state;
    if (auto city = cityKey(d)) out += *city + space;
    out += streetKey(d).value_or("");
    return out;
}

std::string NCWPostalDataExtractor::postalMatchedFormatB2(const std::string&, const AddressData& d, bool) const {
    std::string out;
    // Largest area first. Each part present brings its own leading space, so any non-empty result
    // begins with one.
    for (auto part : {stateKey(d), cityKey(d), streetKey(d)})
        if (part) out += HalfWidthSpace + *part;
    return out;
}

std::string NCWPostalDataExtractor::postalMatchedFormatC(const std::string&, const AddressData& d, bool) const {
    std::string out = streetKey(d).value_or("");
    // The street comes first without a space; if it is missing, the result starts with the space
    // of the next part.
    for (auto part : {cityKey(d), stateKey(d)})
        if (part) out += HalfWidthSpace + *part;
    return out;
}

std::string NCWPostalDataExtractor::address() const {
    const auto language = currentLanguage();
    if (!language) return "";
    // The families share no language code, so the order of these tests does not affect the result;
    // whatever matches none takes format C.
    if (isFormatALanguage(*language)) return postalMatchedFormatA(*language, streetAddress_, false);
    if (isFormatB1Language(*language)) return postalMatchedFormatB1(*language, streetAddress_, false);
    if (isFormatB2Language(*language)) return postalMatchedFormatB2(*language, streetAddress_, false);
    return postalMatchedFormatC(*language, streetAddress_, false);
}

std::string NCWPostalDataExtractor::postCode() const {
    const auto language = currentLanguage();
    if (!language) return "";
    const auto zip = zipKey(streetAddress_);
    if (!isJapanese(*language)) return zip.value_or("");
    // A missing code stays empty, so the postal mark never appears alone.
    return zip ? createJapanesePostCode(*zip) : "";
}

// Produces the mark followed by the code. "1234567" and the same digits already marked both become
// the mark and "123-4567"; a code with a hyphen keeps its grouping. An unmarked code without a
// hyphen that is not seven digits, such as "12345", comes back without a mark but with a line
// break after it.
std::string NCWPostalDataExtractor::createJapanesePostCode(const std::string& zip) const {
    // Positions count code points; the post codes that reach here are digits,
    // the mark and hyphens, where every way of counting agrees.
    const icu::UnicodeString z = icu::UnicodeString::fromUTF8(zip);
    const icu::UnicodeString mark = icu::UnicodeString::fromUTF8(Postcode);
    const bool marked = z.startsWith(mark);
    const bool hyphen = z.indexOf(u'-') >= 0;
    const int32_t n = z.countChar32();
    int32_t s;
    bool asTyped;
    if (hyphen) {
        // s is the number of code points to skip, so a mark already present is not written twice.
        s = marked ? 1 : 0;
        asTyped = true;
    } else if (marked) {
        s = 1;
        asTyped = false;
    } else if (match(PostcodeMatchesNum, zip) && n == 7) {
        s = 0;
        asTyped = false;
    } else {
        return zip + CRLF;
    }
    // Copies count code points starting at cp, or everything to the end for a negative count.
    // moveIndex32 turns code point positions into the UTF-16 indexes the string uses.
    auto from = [&](int32_t cp, int32_t count) {
        const int32_t start = z.moveIndex32(0, cp);
        const int32_t end = count < 0 ? z.length() : z.moveIndex32(start, count);
        std::string out;
        z.tempSubStringBetween(start, end).toUTF8String(out);
        return out;
    };
    std::string out = Postcode;
    const int32_t after = n - s;
    // A marked code with under three characters after the mark is too short to split and is copied
    // whole. With exactly three, the other branch adds no hyphen.
    if (after < 3 || asTyped) {
        out += from(s, -1);
    } else {
        out += from(s, 3);
        if (after >= 4) out += Hyphen + from(s + 3, -1);
    }
    return out;
}

bool NCWPostalDataExtractor::match(const std::string& pattern, const std::string& content) {
    UErrorCode status = U_ZERO_ERROR;
    // The matcher reads the content in place, so it must outlive the search.
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(content);
    auto m = std::make_unique<icu::RegexMatcher>(icu::UnicodeString::fromUTF8(pattern), text, 0, status);
    // A pattern that does not compile counts as no match, and the matcher is not used.
    if (U_FAILURE(status)) return false;
    const bool found = m->find(status);
    return U_SUCCESS(status) && found;
}
