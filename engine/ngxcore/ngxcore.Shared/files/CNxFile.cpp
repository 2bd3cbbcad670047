#include "files/CNxFile.h"

namespace ngxcore {

std::u16string CNxFile::SearchFileName(const char16_t* path) {
    if (!path) return {};
    const std::u16string text(path);
    // The separators are ASCII, so a backwards walk over code units stops at
    // the same place as one over code points.
    const size_t cut = text.find_last_of(u"/\\:");
    return cut == std::u16string::npos ? text : text.substr(cut + 1);
}

std::u16string CNxFile::GetFileExt(const char16_t* path) {
    if (!path) return {};
    const std::u16string name = SearchFileName(path);
    if (!name.empty() && name.back() == u'.') return {};
    const size_t dot = name.rfind(u'.');
    if (dot == std::u16string::npos) return std::u16string(path);
    return name.substr(dot + 1);
}

}  // namespace ngxcore
