// Clipboard text from outside pasted into a document: read as objects, put
// on the page as pasted copies or left loose, then copied out again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzDocument.h"
#include "FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 18)) return 0;
    fuzz::StartEngine();
    const std::string text(fuzz::AsText(data, size));
    NCWNgx doc;
    NCWObjectManager& manager = doc.sheet().objectManager();
    for (const bool addLabel : {true, false}) {
        const NCWObjectManager::ObjectList pasted = manager.importObjects(text, addLabel);
        for (const auto& object : pasted)
            if (object) object->objRect();
        manager.exportObjects(pasted);
    }
    manager.getObjectsRect();
    return 0;
}
