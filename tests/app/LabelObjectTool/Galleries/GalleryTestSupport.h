#pragma once
// The panels' document fixture, and what the galleries must leave alone.
#include "../../LabelObjectSettings/SidebarTestSupport.h"

class GalleryTest : public DocumentTest {
protected:
    // Nothing on the label and no undo point: the galleries only hand over.
    bool labelUntouched() {
        return !document->ngx().sheet().objectManager().getObjectsRect() && document->undoManager().stack.index() == 0;
    }
};
