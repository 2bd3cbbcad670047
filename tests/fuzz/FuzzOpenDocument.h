#pragma once
// The shared body of the targets that open a package through NCWNgx::open:
// the document as the editor reads it after an open, with a thumbnail drawn.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzDocument.h"
#include "FuzzPackage.h"
#include "Object/NCWText.h"

namespace fuzz {

inline void OpenAndReadPackage(std::string_view label, std::string_view prop) {
    StartEngine();
    const std::string path = ScratchFolder() + "/input.ngx";
    if (!WritePackage(path, label, prop)) return;
    NCWNgx doc;
    if (doc.open(path) != NCWError::NoError) return;
    doc.currentPrinter();
    doc.getMediaList();
    doc.sheet().paper().printRect();
    doc.sheet().databaseManager().hasDatabase();
    doc.sheet().databaseManager().hasDatabaseLinkedObject();
    for (const auto& object : doc.sheet().objectManager().allObjectList()) {
        if (!object) continue;
        object->objRect();
        object->angle();
        if (auto text = std::dynamic_pointer_cast<NCWText>(object)) text->text();
    }
    doc.sheet().objectManager().getObjectsRect();
    doc.getThumbnailImageWidth(48);
}

}  // namespace fuzz
