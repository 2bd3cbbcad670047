#pragma once
// The engine's language: a locale's language code to the identifier the
// engine takes, over nine languages with English as the fallback.
#include <cstdint>
#include <optional>
#include <string_view>

class LangCode {
public:
    enum Case : int { JPN, ENG, FRA, GER, ITA, POR, PTB, SPA, CHS };
    constexpr LangCode(Case c) : case_(c) {}
    // Exact, case-sensitive codes; anything else is English.
    static LangCode fromCode(std::string_view code);
    static std::optional<LangCode> fromRawValue(int64_t raw);
    int64_t rawValue() const;
    int hashValue() const { return case_; }
    Case value() const { return case_; }
    bool operator==(const LangCode& other) const { return rawValue() == other.rawValue(); }

    // The language code of a locale name such as "pt_PT.UTF-8" or "zh-Hant".
    static std::string_view languageCode(std::string_view localeName);

private:
    Case case_;
};
