#pragma once
// What a label object asks of its document, in one place: the sheet of the
// current page, the handle and frame styles, the database binding, the link
// repair after reading and the engine-wide panel list. A null document
// answers as a document without pages, fields or links would.
#include <cstdint>
#include <string>

#include "base/GeometryRecords.h"
#include "gdi/GdiRecords.h"
#include "objects/HandleStyle.h"

namespace ngxcore {

class CLayoutSheet;
class CNxObjList;
class CNxPanel;
class INgx;
class Ngx;

namespace NxObjRoot {

INgx* Interface(Ngx* root);
CLayoutSheet* LayoutSheet(Ngx* root);
bool HasCurrentPage(Ngx* root);
bool HasMergeField(Ngx* root, const std::u16string& field);
_HandleStyle HandleStyle(Ngx* root);
tagSIZE HandleSize(Ngx* root);
tagLOGPEN ObjectFrameStyle(Ngx* root);
// Repairs the links of a list when it is the current page's object list.
void RefreshLinksOfCurrentList(Ngx* root, CNxObjList& list);
// Registers a panel with the engine-wide panel list.
void AddPanel(CNxPanel* panel);

// The link badge colours.
uint32_t LinkTextColor();
uint32_t LinkParentColor();
uint32_t LinkChildColor();
uint32_t LinkShadowColor();

}  // namespace NxObjRoot
}  // namespace ngxcore
