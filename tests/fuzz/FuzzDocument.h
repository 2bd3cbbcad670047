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

namespace fuzz {

inline void StartEngine() {
    static const bool started = [] {
        NCWNgx::initializeNGX(1033, "Nuvex Fuzz");
        return true;
    }();
    (void)started;
}

// What a document holds for the round trip: each object of the page, those
// inside groups and tables included, by kind and rectangle, in order.
struct DocumentObject {
    std::string kind;
    DRect rect;
};

inline std::vector<DocumentObject> ListObjects(NCWNgx& doc) {
    std::vector<DocumentObject> list;
    for (const auto& object : doc.sheet().objectManager().allObjectList())
        if (object) list.push_back({object->className(), object->objRect()});
    return list;
}

inline void PrintObjects(const char* what, const std::vector<DocumentObject>& list) {
    std::fprintf(stderr, "%s: %zu objects\n", what, list.size());
    for (const DocumentObject& o : list)
        std::fprintf(stderr, "  %s (%g, %g, %g x %g)\n", o.kind.c_str(), o.rect.origin.x, o.rect.origin.y,
                     o.rect.size.width, o.rect.size.height);
}

}  // namespace fuzz
