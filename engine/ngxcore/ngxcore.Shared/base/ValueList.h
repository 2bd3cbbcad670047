#pragma once

#include <cstdint>
#include <string>

namespace ngxcore {

// Reads `count` comma-separated integers after passing over `skip` fields.
// All `count` elements are written: missing or non-numeric fields read as 0.
// Returns the text after the last field read (the whole text when count <= 0).
std::u16string CsvtoIntVal(std::u16string text, int32_t* out, int skip, int count);
std::u16string CsvtoLongVal(std::u16string text, int64_t* out, int skip, int count);

// Field `index` (0 = first) of `text` split at every `sep`, empty fields
// included. False, with `out` emptied, for a negative index or a missing field.
bool ExtractSubString(std::string& out, const std::string& text, int index, char sep);
bool ExtractSubString(std::u16string& out, const std::u16string& text, int index, char16_t sep);

// Framework flavour: a negative index reads the first field, and `out` is left
// as it was when the field does not exist.
bool AfxExtractSubString(std::u16string& out, const std::u16string& text, int index, char16_t sep);

}  // namespace ngxcore
