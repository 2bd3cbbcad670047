/*
 * Turns the 8-bit strings of metafile text into UTF-16 and thins their spacing arrays to match.
 * The character set number picks a converter name. An empty name sends the bytes through ICU's
 * invariant-character copy, and another name opens an ICU converter for that one call.
 */
#include "image/metafile/WmfText.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <memory>

namespace ngxcore {

namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};

}  // namespace

const char* WmfCodePage(int charSet) {
    switch (charSet) {
        case 128:
            return "Shift_JIS";
        case 129:
        case 130:
            return "windows-949";
        case 134:
            return "windows-936";
        case 136:
            return "Big5";
        case 161:
            return "windows-1253";
        case 162:
            return "windows-1254";
        case 163:
            return "windows-1258";
        case 177:
            return "windows-1255";
        case 178:
            return "windows-1256";
        case 186:
            return "windows-1257";
        case 204:
            return "windows-1251";
        case 222:
            return "windows-874";
        case 238:
            return "windows-1250";
        default:
            return "";
    }
}

std::u16string WmfDecodeText(int charSet, const unsigned char* bytes, size_t length) {
    if (!bytes || length == 0) return {};
    const char* name = WmfCodePage(charSet);
    std::u16string out;
    if (!*name) {
        // This path gives one UTF-16 unit per byte, so the length is known beforehand.
        out.resize(length);
        u_charsToUChars(reinterpret_cast<const char*>(bytes), reinterpret_cast<UChar*>(out.data()),
                        int32_t(length));
        return out;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterCloser> conv(ucnv_open(name, &status));
    // A converter that cannot be opened still yields text: one U+FFFD per input byte.
    if (U_FAILURE(status) || !conv) return std::u16string(length, u'\xFFFD');
    // Room for two units per byte and two spare, so 3 bytes get 8 units; the string is cut to the
    // converted length n below.
    out.resize(2 * length + 2);
    status = U_ZERO_ERROR;
    const int32_t n = ucnv_toUChars(conv.get(), reinterpret_cast<UChar*>(out.data()), int32_t(out.size()),
                                    reinterpret_cast<const char*>(bytes), int32_t(length), &status);
    if (U_FAILURE(status) || n < 0) return std::u16string(length, u'\xFFFD');
    out.resize(size_t(n));
    return out;
}

std::vector<int> WmfTextSpacing(int charSet, const std::vector<int>& dx) {
    if (charSet != 128 && charSet != 129 && charSet != 134 && charSet != 136) return dx;
    std::vector<int> out;
    // With dx = {5, 0, 7, 0, 9} the loop keeps 5 and 7, and the odd last entry 9 is added after
    // it.
    for (size_t i = 0; i + 1 < dx.size(); i += 2) out.push_back(dx[i]);
    if (dx.size() % 2) out.push_back(dx.back());
    return out;
}

}  // namespace ngxcore
