#include "MainWindow/LangCode.h"

#include <array>

namespace {

struct Row {
    LangCode::Case value;
    std::string_view code;
    int64_t raw;
};
// "pl" is the case POR: the case name is not the language.
constexpr std::array<Row, 9> kTable{{{LangCode::JPN, "ja", 1041},
                                     {LangCode::ENG, "en", 1033},
                                     {LangCode::FRA, "fr", 1036},
                                     {LangCode::GER, "de", 1031},
                                     {LangCode::ITA, "it", 1040},
                                     {LangCode::POR, "pl", 1045},
                                     {LangCode::PTB, "pt", 1046},
                                     {LangCode::SPA, "es", 1034},
                                     {LangCode::CHS, "zh", 2052}}};

}  // namespace

LangCode LangCode::fromCode(std::string_view code) {
    for (const Row& r : kTable)
        if (r.code == code) return r.value;
    return ENG;
}

std::optional<LangCode> LangCode::fromRawValue(int64_t raw) {
    for (const Row& r : kTable)
        if (r.raw == raw) return LangCode(r.value);
    return std::nullopt;
}

int64_t LangCode::rawValue() const { return kTable[static_cast<size_t>(case_)].raw; }

std::string_view LangCode::languageCode(std::string_view name) {
    const size_t end = name.find_first_of("_-.@");
    return name.substr(0, end);
}
