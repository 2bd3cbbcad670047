#pragma once
// A started engine and a document of the default printer for the targets
// that go through the engine's own API, as the editor does.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "DGeometry.h"
#include "NCWNgx.h"
#include "Object/NCWObject.h"
#include "Object/NCWText.h"
#include "base/TextEncoding.h"
#include "fonts/objects/FontObj.h"
#include "table/TableObj.h"
#include "text/TextObj.h"

namespace fuzz {

inline void StartEngine() {
    static const bool started = [] {
        NCWNgx::initializeNGX(1033, "Nuvex Fuzz");
        return true;
    }();
    (void)started;
}

// What a document holds for the round trip: each object of the page, those
// inside groups and tables included, by kind and rectangle, in order, with
// the face and size of its font and, for a text, of the runs that hold
// characters (neighbouring runs of one font counted once: where a run is cut
// is not the label's).
struct DocumentObject {
    std::string kind;
    DRect rect;
    std::string fonts;
    bool operator==(const DocumentObject&) const = default;
};

inline std::string FontText(const ngxcore::CNxFontInfo& font) {
    return ngxcore::u16stringToString(font.FaceName(), 0) + " " + std::to_string(font.m_nPoint);
}

inline std::string FontsOf(ngxcore::INxObj* core) {
    auto* object = dynamic_cast<ngxcore::CFontObj*>(core);
    if (!object) return {};
    std::string fonts = FontText(object->m_fontCur);
    if (auto* text = dynamic_cast<ngxcore::CTextObj*>(object)) {
        std::string last;
        for (const ngxcore::CNxString* run : text->m_listString) {
            // A run without characters shows no font.
            if (run->empty()) continue;
            const std::string font = FontText(run->m_FontInfo);
            if (font != last) fonts += "; " + font;
            last = font;
        }
    }
    return fonts;
}

inline std::vector<DocumentObject> ListObjects(NCWNgx& doc) {
    std::vector<DocumentObject> list;
    for (const auto& object : doc.sheet().objectManager().allObjectList()) {
        if (!object) continue;
        // A table stores a cell whose text is empty as an empty cell.
        if (auto* text = dynamic_cast<NCWText*>(object.get());
            text && text->text().empty() && text->coreObject() &&
            dynamic_cast<ngxcore::CTableObj*>(text->coreObject()->GetParent()))
            continue;
        list.push_back({object->className(), object->objRect(), FontsOf(object->coreObject())});
    }
    return list;
}

inline void PrintObjects(const char* what, const std::vector<DocumentObject>& list) {
    std::fprintf(stderr, "%s: %zu objects\n", what, list.size());
    for (const DocumentObject& o : list)
        std::fprintf(stderr, "  %s (%g, %g, %g x %g) %s\n", o.kind.c_str(), o.rect.origin.x, o.rect.origin.y,
                     o.rect.size.width, o.rect.size.height, o.fonts.c_str());
}

// Where two saves of one label part: the first differing line of each.
inline void PrintLabelChange(const std::string& first, const std::string& second) {
    size_t at = 0;
    while (at < first.size() && at < second.size() && first[at] == second[at]) ++at;
    const size_t from = at < 200 ? 0 : at - 200;
    std::fprintf(stderr, "the second save changed label.xml at byte %zu\nfirst:  ...%s\nsecond: ...%s\n", at,
                 first.substr(from, 400).c_str(), second.substr(from, 400).c_str());
}

}  // namespace fuzz
