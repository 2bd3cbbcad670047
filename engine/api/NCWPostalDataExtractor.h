/*
 * Holds one contact's address parts and the rules for laying them out. An object is filled once,
 * in its constructor, and the other methods only read it. The language is asked for on each call
 * to address() or postCode(), not stored. The codes, separators and pattern that the rules use are
 * members too.
 */
#pragma once
// The post code and the postal address of a contact, laid out after the
// conventions of the user's language: made for one request, then dropped.
#include "Contacts/VCardContact.h"

#include <map>
#include <optional>
#include <string>

enum class AddressKey { Street, City, Country, Zip, State };

// The const string members give each object its own copies and rule out assigning one object to
// another, though copying by construction still works.
class NCWPostalDataExtractor {
public:
    using AddressData = std::map<AddressKey, std::string>;

    explicit NCWPostalDataExtractor(const VCardContact& contact);
    virtual ~NCWPostalDataExtractor() = default;

    virtual std::string postCode() const;
    // Virtual, and both address() and postCode() call it, so an override changes the layout and
    // the post code form together.
    virtual std::optional<std::string> currentLanguage() const;

    // Japanese also belongs to format B1; this narrower test decides the spacing there and the
    // special post code form.
    bool isJapanese(const std::string& language) const;
    bool isFormatALanguage(const std::string& language) const;
    bool isFormatB1Language(const std::string& language) const;
    bool isFormatB2Language(const std::string& language) const;

    std::string postalMatchedFormatA(const std::string& language, const AddressData& addressData,
                                     bool needsPostCode) const;
    std::string postalMatchedFormatB1(const std::string& language, const AddressData& addressData,
                                      bool needsPostCode) const;
    std::string postalMatchedFormatB2(const std::string& language, const AddressData& addressData,
                                      bool needsPostCode) const;
    std::string postalMatchedFormatC(const std::string& language, const AddressData& addressData,
                                     bool needsPostCode) const;
    // The address in the layout the language's family takes; empty with no
    // language.
    std::string address() const;

    // These four give no value for an empty part as well as for a missing one, so the layouts need
    // only one test.
    static std::optional<std::string> streetKey(const AddressData& data) { return lookup(data, AddressKey::Street); }
    static std::optional<std::string> cityKey(const AddressData& data) { return lookup(data, AddressKey::City); }
    static std::optional<std::string> stateKey(const AddressData& data) { return lookup(data, AddressKey::State); }
    static std::optional<std::string> zipKey(const AddressData& data) { return lookup(data, AddressKey::Zip); }

    std::string createJapanesePostCode(const std::string& zipKey) const;
    // Searches for the pattern anywhere in the content; a pattern that must cover the whole text
    // needs its own anchors, as PostcodeMatchesNum has.
    static bool match(const std::string& pattern, const std::string& content);

    const AddressData& streetAddress() const { return streetAddress_; }

    const std::string kEnglish = "en";
    const std::string kEnglishUnitedKingdom = "en-GB";
    // Compared as a whole tag, unlike the bare codes, which also accept subtags.
    const std::string kEnglish_au = "en-AU";
    const std::string kEnglish_in = "en-IN";
    const std::string kThai = "th";
    const std::string kVietnamese = "vi";
    const std::string kJapanese = "ja";
    const std::string kZhHans = "zh-Hans";
    const std::string kZhHant = "zh-Hant";
    const std::string kKorean = "ko";
    const std::string kHungarian = "hu";
    const std::string HalfWidthSpace = " ";
    const std::string CRLF = "\r\n";
    const std::string Comma = ", ";
    // A single code point, which is why createJapanesePostCode() skips exactly one when the code
    // already starts with it.
    const std::string Postcode = "\u3012";
    const std::string Hyphen = "-";
    const std::string PostcodeMatchesNum = "^[0-9]*$";

private:
    static std::optional<std::string> lookup(const AddressData& data, AddressKey key);
    // Equal to the code, or the code followed by "-" and subtags.
    static bool isOrBegins(const std::string& language, const std::string& code);

    // Stays empty when the contact has no postal address; address() and postCode() then return
    // empty strings.
    AddressData streetAddress_;
};
