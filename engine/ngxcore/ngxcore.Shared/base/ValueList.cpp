/*
 * Picks fields out of separated text: runs of comma-separated numbers, or one field by its index.
 * The number readers share ReadList and the single-field readers share FindField, so 32- and
 * 64-bit output and narrow and wide text follow the same rules. The two kinds of single-field
 * reader differ in how they treat a negative index and in what a failed search leaves in the
 * output.
 */
#include "base/ValueList.h"

#include "base/StringU16.h"

namespace ngxcore {

namespace {

template <typename T>
std::u16string ReadList(const std::u16string& text, T* out, int skip, int count) {
    // Nothing is written and the whole text is returned, as if no field had been consumed.
    if (out == nullptr || count <= 0) return text;
    if (skip < 0) skip = 0;
    // Added in 64 bits, so a large skip plus a large count cannot overflow int.
    const int64_t total = static_cast<int64_t>(skip) + count;
    const size_t len = text.size();
    std::u16string rest = text;
    size_t pos = 0;
    int stored = 0;
    for (int64_t i = 0; i < total; ++i) {
        // After a trailing comma pos equals len, and the field there is empty: "7," with count 2
        // gives 7 and 0.
        const size_t comma = pos < len ? text.find(u',', pos) : std::u16string::npos;
        if (i < skip) {
            // Fewer fields than the skip count: there is nothing left to read,
            // rather than starting over from the first field.
            if (comma == std::u16string::npos) {
                rest.clear();
                break;
            }
            pos = comma + 1;
            continue;
        }
        const size_t end = comma == std::u16string::npos ? len : comma;
        const std::u16string field = trimString(text.substr(pos, end - pos));
        out[stored++] = static_cast<T>(atoi_u16(field.c_str()));
        if (comma == std::u16string::npos) {
            rest.clear();
            break;
        }
        // With "1,2,3", skip 1 and count 1, the 2 is stored and "3" is returned.
        rest = text.substr(comma + 1);
        pos = comma + 1;
    }
    for (int k = stored; k < count; ++k) out[k] = 0;
    return rest;
}

template <typename Str, typename Ch>
bool FindField(const Str& text, int index, Ch sep, Str& field) {
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        const size_t at = text.find(sep, start);
        if (at == Str::npos) return false;
        start = at + 1;
    }
    const size_t end = text.find(sep, start);
    field = text.substr(start, end == Str::npos ? Str::npos : end - start);
    return true;
}

// Clears the output before searching, so each false return leaves it empty.
template <typename Str, typename Ch>
bool Extract(Str& out, const Str& text, int index, Ch sep) {
    out.clear();
    if (index < 0) return false;
    Str field;
    if (!FindField(text, index, sep, field)) return false;
    out = field;
    return true;
}

}  // namespace

std::u16string CsvtoIntVal(std::u16string text, int32_t* out, int skip, int count) {
    return ReadList(text, out, skip, count);
}

std::u16string CsvtoLongVal(std::u16string text, int64_t* out, int skip, int count) {
    return ReadList(text, out, skip, count);
}

bool ExtractSubString(std::string& out, const std::string& text, int index, char sep) {
    return Extract(out, text, index, sep);
}

bool ExtractSubString(std::u16string& out, const std::u16string& text, int index, char16_t sep) {
    return Extract(out, text, index, sep);
}

bool AfxExtractSubString(std::u16string& out, const std::u16string& text, int index, char16_t sep) {
    // A local takes the field, so a failed search leaves out unchanged.
    std::u16string field;
    if (!FindField(text, index < 0 ? 0 : index, sep, field)) return false;
    out = field;
    return true;
}

}  // namespace ngxcore
