#include "String+Regex.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>

namespace {

// Read-only views: ICU works on the QString's own UTF-16 buffer.
icu::UnicodeString view(const QString& s) {
    return icu::UnicodeString(false, reinterpret_cast<const char16_t*>(s.utf16()),
                              static_cast<int32_t>(s.size()));
}

QString toQString(const icu::UnicodeString& s) {
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

std::unique_ptr<icu::RegexPattern> compile(const QString& pattern) {
    if (pattern.size() > INT32_MAX) return nullptr;
    UParseError parseError;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(view(pattern), 0, parseError, status));
    if (U_FAILURE(status)) return nullptr;
    return compiled;
}

}  // namespace

std::optional<QStringList> pregMatch(const QString& receiver, const QString& pattern) {
    std::unique_ptr<icu::RegexPattern> compiled = compile(pattern);
    if (!compiled || receiver.size() > INT32_MAX) return std::nullopt;
    const icu::UnicodeString input = view(receiver);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> m(compiled->matcher(input, status));
    if (U_FAILURE(status)) return std::nullopt;
    QStringList out;
    const int32_t groups = m->groupCount();
    while (m->find(status) && U_SUCCESS(status)) {
        for (int32_t g = 0; g <= groups; ++g) {
            UErrorCode groupStatus = U_ZERO_ERROR;
            out << toQString(m->group(g, groupStatus));
        }
    }
    return out;
}

QString pregReplace(const QString& receiver, const QString& pattern, const QString& replacement) {
    std::unique_ptr<icu::RegexPattern> compiled = compile(pattern);
    if (!compiled || receiver.size() > INT32_MAX || replacement.size() > INT32_MAX) return receiver;
    const icu::UnicodeString input = view(receiver);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> m(compiled->matcher(input, status));
    if (U_FAILURE(status)) return receiver;
    icu::UnicodeString result = m->replaceAll(view(replacement), status);
    if (U_FAILURE(status)) return receiver;
    return toQString(result);
}

int64_t countParentheses(const QString& receiver) {
    std::optional<QStringList> found = pregMatch(receiver, QStringLiteral("[()]"));
    return found ? found->size() : 0;
}
