#include "document/Ngx.h"

#include "document/LayoutPage.h"
#include "objects/NxObj.h"
#include "printer/sheet/LaySheet.h"

// Operations whose work arrives with document drawing, object management,
// printer changes, layout, links, object creation and the print image. Until
// then each gives the answer of a document that cannot do it yet: nothing
// drawn, nothing changed, empty results.

namespace ngxcore {


bool Ngx::changePrinter(const std::u16string&, uint32_t) {
    return false;
}
bool Ngx::changePrinter(const std::string&, uint32_t) {
    return false;
}
uint16_t Ngx::getCurrentProductId() {
    return 0;
}
std::list<std::u16string> Ngx::getSupportedPrinters() {
    return {};
}
std::u16string Ngx::getCurrentPrinterName() {
    return {};
}
std::u16string Ngx::getCurrentDriverName() {
    return {};
}
void Ngx::setIgnorePrinter(const std::u16string&) {}
std::list<tagSIZE> Ngx::getCurrentPrinterResolutionList() {
    return {};
}
std::list<int32_t> Ngx::getCurrentPrinterMediaIdList() {
    return {};
}
std::list<std::u16string> Ngx::getCurrentPrinterMediaNameList(bool) {
    return {};
}
std::u16string Ngx::getMediaName(bool) {
    return {};
}
int32_t Ngx::getMediaId() {
    return 0;
}
bool Ngx::setMediaId(int32_t) {
    return false;
}
int32_t Ngx::getCurrentPrinterDPI() {
    return 0;
}

void Ngx::GetNxObjects(NxObjPtrList* list) {
    if (list) list->clear();
}
INxObj* Ngx::ObjectAt(tagPOINT, NxObjPtrList*) {
    return nullptr;
}
INxObj* Ngx::ObjectAt(tagPOINT, const std::u16string&) {
    return nullptr;
}
INxObj* Ngx::ObjectAtNext(tagPOINT, NxObjPtrList*, bool, uint32_t) {
    return nullptr;
}
bool Ngx::Add(INxObj*, bool, bool, INxObj*) {
    return false;
}
void Ngx::Remove(INxObj*, bool) {}
tagRECT Ngx::GetObjectsRect(NxObjPtrList*) {
    return tagRECT{0, 0, 0, 0};
}
void Ngx::AdjustPasteObject(INxObj*, const tagRECT*) {}
INxObj* Ngx::CreateObject(INxObj::ObjectType, const tagRECT*) {
    return nullptr;
}
void Ngx::IncreaseNumber(int32_t) {}

int32_t Ngx::EnumMulticolorMediaInfo(std::vector<_MULTICOLOR_MEDIA_INFO>& list) {
    return CLayoutSheet::EnumMulticolorMediaInfo(list);
}

void Ngx::LayoutAlign(enumLayoutAlign, NxObjPtrList*, bool) {}
void Ngx::LayoutAlignJustify(bool, NxObjPtrList*, bool) {}
void Ngx::LayoutResizeMaximize(bool, NxObjPtrList*) {}
void Ngx::LayoutResize(bool, NxObjPtrList*) {}
void Ngx::LayoutRotate(int32_t, NxObjPtrList*) {}
void Ngx::LayoutRotate(bool, NxObjPtrList*) {}
void Ngx::LayoutLink(NxObjPtrList*) {}
void Ngx::LayoutUnLink(NxObjPtrList*) {}
bool Ngx::CanMoveZOrder(uint32_t, NxObjPtrList*) {
    return false;
}
void Ngx::MoveZOrder(uint32_t, NxObjPtrList*) {}

bool Ngx::ChangeSheetRect(tagRECT) {
    return false;
}
bool Ngx::ChangeFormat(int32_t) {
    return false;
}
bool Ngx::ChangeLength(int32_t) {
    return false;
}
bool Ngx::ChangeWidth(int32_t) {
    return false;
}
bool Ngx::ChangeMargin(int32_t, bool) {
    return false;
}
bool Ngx::ChangePage(ILayoutSheet*) {
    return false;
}
bool Ngx::SetAuto(bool) {
    return false;
}
bool Ngx::SetOrientation(bool) {
    return false;
}
bool Ngx::SetPrintColorSetID(uint8_t) {
    return false;
}
uint8_t Ngx::GetPrintColorSetID() {
    CLayoutSheet* sheet = GetLayoutSheet();
    return sheet ? sheet->m_idPrintColorSet : 0;
}

std::string Ngx::ExportObjects(NxObjPtrList*) {
    return {};
}
bool Ngx::ImportObjects(const std::string&, NxObjPtrList*) {
    return false;
}
tagRECT Ngx::GetInitialObjectPosition(INxObj::ObjectType) {
    return tagRECT{0, 0, 0, 0};
}
tagRECT Ngx::GetInitialPosition(uint32_t) {
    return tagRECT{0, 0, 0, 0};
}

bool Ngx::FitPageSize(tagRECT, bool, bool) {
    return false;
}
// Link repair does nothing until links arrive.
void Ngx::LinkObjRefresh() {}
void Ngx::LinkObjRefresh(CNxObjList*) {}
void Ngx::UpdateLinkObjAll(CNxObjList*) {}


int32_t Ngx::SetClipartUserData(const std::string&) {
    return 0;
}
int32_t Ngx::GetClipartUserData(const std::string&) {
    return 0;
}

CNxObj* Ngx::CreateNxObj(xmlNodePtr node) {
    return CNxObjList::CreateNxObj(node);
}

}  // namespace ngxcore
