/*
 * Tells image types apart by extension or by leading bytes, and passes decoding on to
 * ReadImageDataIOS. Typing and decoding are independent here: the read methods do not consult a
 * type code first. DoImport and the member ReadImageData work on the path kept at construction,
 * while the static overloads take a buffer and meet in the one with the reduced flag.
 */
#include "image/bitmap/CImportImage.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include "base/TextEncoding.h"
#include "files/CNxFile.h"
#include "image/ReadImageDataIOS.h"

namespace ngxcore {

// GetFileTypeFromData uses its code as an index into this array, so the order is fixed: 4 must
// stay jpg, 9 png and 10 tiff.
const char16_t* const CImportImage::m_lpszFileTypeW[11] = {u"bmp", u"tif", u"ico",  u"gif", u"jpg", u"dib",
                                                           u"wmf", u"emf", u"jpeg", u"png", u"tiff"};

namespace {

bool SameIgnoringCase(const std::u16string& a, const char16_t* b) {
    UErrorCode status = U_ZERO_ERROR;
    // The first string is passed with its length, the second with -1 because it ends at its null
    // character. The result counts only when ICU reports success.
    const int r = u_strCaseCompare(reinterpret_cast<const UChar*>(a.data()), int32_t(a.size()),
                                   reinterpret_cast<const UChar*>(b), -1, U_FOLD_CASE_DEFAULT, &status);
    return U_SUCCESS(status) && r == 0;
}

}  // namespace

CImportImage::CImportImage(const char16_t* path, bool flag) : path_(path ? path : u""), flag_(flag) {
    (void)flag_;
}

int CImportImage::GetFileType(const std::u16string& path) {
    // Both spellings of an extension share one code, so "tif" and "tiff" give 1 and "jpg" and
    // "jpeg" give 4.
    static const struct {
        const char16_t* ext;
        int code;
    } kTable[] = {{u"bmp", 0}, {u"tif", 1},  {u"tiff", 1}, {u"ico", 2}, {u"gif", 3},
                  {u"jpg", 4}, {u"jpeg", 4}, {u"emf", 7},  {u"wmf", 6}, {u"png", 9}};
    const std::u16string ext = CNxFile::GetFileExt(path.c_str());
    for (const auto& e : kTable)
        if (SameIgnoringCase(ext, e.ext)) return e.code;
    return -1;
}

int CImportImage::GetFileTypeFromData(const unsigned char* data, uint32_t length, std::u16string* name) {
    if (name) name->clear();
    if (!data) return -1;
    // A byte beyond the buffer never matches.
    auto at = [&](uint32_t i, unsigned char v) { return i < length && data[i] == v; };
    int code = -1;
    if (length > 0) {
        // The first byte picks the signature to test. When the rest does not match, code stays -1
        // and the two tests after the switch still get their turn.
        switch (data[0]) {
            case 0x89:
                if (at(1, 0x50) && at(2, 0x4E) && at(3, 0x47)) code = 9;
                break;
            case 0xD7:
                if (at(1, 0xCD) && at(2, 0xC6) && at(3, 0x9A)) code = 6;
                break;
            case 0xFF:
                if (at(1, 0xD8)) code = 4;
                break;
            case 0x42:
                if (at(1, 0x4D)) code = 0;
                break;
            case 0x47:
                if (at(1, 0x49) && at(2, 0x46) && at(3, 0x38)) code = 3;
                break;
            case 0x49:
                if (at(1, 0x49)) code = 10;
                break;
            case 0x4D:
                if (at(1, 0x4D)) code = 10;
                break;
            case 0x00:
            case 0x01:
                // This needs at least 17 bytes. A start of 00 00 01 00 fails at the third byte and
                // reaches the icon test below.
                if (at(1, 0x00) && at(2, 0x09) && at(16, 0x00)) code = 6;
                break;
            default:
                break;
        }
        // The mark " EMF" stands at bytes 40 to 43, so shorter data than 44 bytes cannot match.
        if (code < 0 && at(40, 0x20) && at(41, 0x45) && at(42, 0x4D) && at(43, 0x46)) code = 7;
        if (code < 0 && data[0] == 0x00 && at(1, 0x00) && at(2, 0x01) && at(3, 0x00)) code = 2;
    }
    if (name && code >= 0) *name = m_lpszFileTypeW[code];
    return code;
}

ByteArray CImportImage::ReadImageData(unsigned, bool) {
    // Neither parameter is used: the decoding depends on the stored path alone.
    return ReadImageDataIOS(u16stringToString(path_, 0));
}

ByteArray CImportImage::ReadImageData(const unsigned char* data, uint32_t length) {
    return ReadImageData(data, length, nullptr);
}

ByteArray CImportImage::ReadImageData(const unsigned char* data, uint32_t length, bool* reduced) {
    // The flag is cleared before the input is checked, so a caller finds false there even when
    // null or empty data is refused.
    if (reduced) *reduced = false;
    if (!data || length == 0) return nullptr;
    return ReadImageDataIOS(data, length, reduced);
}

ByteArray CImportImage::DoImport(bool) {
    return ReadImageData(0, false);
}

}  // namespace ngxcore
