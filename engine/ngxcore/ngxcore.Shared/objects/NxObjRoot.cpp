#include "objects/NxObjRoot.h"

#include "objects/NxPanelList.h"

namespace ngxcore {
namespace NxObjRoot {

// Until the document class carries pages, settings and its database section,
// every document answers as one without them.

INgx* Interface(Ngx*) {
    return nullptr;
}

CLayoutSheet* LayoutSheet(Ngx*) {
    return nullptr;
}

bool HasCurrentPage(Ngx*) {
    return false;
}

bool HasMergeField(Ngx*, const std::u16string&) {
    return false;
}

_HandleStyle HandleStyle(Ngx*) {
    return _HandleStyle{{8, 8}, false, 1, 0, 0, 0x00F0A06Eu, 0x0050D7FFu, false, false};
}

tagSIZE HandleSize(Ngx*) {
    return tagSIZE{8, 8};
}

tagLOGPEN ObjectFrameStyle(Ngx*) {
    return tagLOGPEN{0xFFFFFFFFu, {0, 0}, 0};
}

void RefreshLinksOfCurrentList(Ngx*, CNxObjList&) {}

void AddPanel(CNxPanel* panel) {
    static CNxPanelList panels;
    panels.Add(panel);
}

uint32_t LinkTextColor() {
    return 0xFFFFFF;
}
uint32_t LinkParentColor() {
    return 0x0000FF;
}
uint32_t LinkChildColor() {
    return 0xFF0000;
}
uint32_t LinkShadowColor() {
    return 0x808080;
}

}  // namespace NxObjRoot
}  // namespace ngxcore
