/*
 * Ties class names to element names and namespaces, and makes objects from either. A fixed name
 * table says what may be stored; a kind joins by binding its run-time type and creator to its row,
 * and may add creators that take a rectangle. Reading a file goes from an element to its row and
 * on to the creator of that row's class name, while FindByType goes from a type to its row.
 * Bindings sit in function-local maps that live as long as the program.
 */
#include "objects/NxObjRegistry.h"

#include <cstring>

#include "package/NgxCtrl.h"

namespace ngxcore {

namespace {

// The slot indexes both kPrefixes and kURIs, so one value gives an entry its prefix and its URI.
struct NameRow {
    const char* className;
    CNgxCtrl::NameSpaceSlot slot;
    const char* element;
};

// Every storable class, in registration order. The prefix of an entry is the
// package's own prefix of its namespace, so the group is "nx:group".
const NameRow kNameRows[] = {
    {"CBcdObj", CNgxCtrl::NS_BARCODE, "barcode"},    {"CNxOleObj", CNgxCtrl::NS_DRAW, "oleObject"},
    {"CSymbolObj", CNgxCtrl::NS_DRAW, "symbol"},     {"CRectObj", CNgxCtrl::NS_DRAW, "rect"},
    {"CSineObj", CNgxCtrl::NS_DRAW, "sine"},         {"CPolyObj", CNgxCtrl::NS_DRAW, "poly"},
    {"CFrameObj", CNgxCtrl::NS_DRAW, "frame"},       {"CBitmapObj", CNgxCtrl::NS_IMAGE, "image"},
    {"CClipartObj", CNgxCtrl::NS_IMAGE, "clipart"},  {"CPictObj", CNgxCtrl::NS_IMAGE, "picture"},
    {"CMontageObj", CNgxCtrl::NS_IMAGE, "montage"},  {"CCableObj", CNgxCtrl::NS_CABLE, "cable"},
    {"CTableObj", CNgxCtrl::NS_TABLE, "table"},      {"CArrangeObj", CNgxCtrl::NS_TEXT, "arrangetext"},
    {"CDateTimeObj", CNgxCtrl::NS_TEXT, "datetime"}, {"CTextObj", CNgxCtrl::NS_TEXT, "text"},
    {"CCalendarObj", CNgxCtrl::NS_TEXT, "calendar"}, {"CGrpObj", CNgxCtrl::NS_MAIN, "group"},
};

// Derived from the array, now 18, so a new row needs no second edit.
constexpr int kRowCount = int(sizeof kNameRows / sizeof kNameRows[0]);

// Built on first use, so kinds may register from their statics in any order.
const tagNGXTAG* Rows() {
    static const struct Table {
        tagNGXTAG rows[kRowCount];
        Table() {
            for (int i = 0; i < kRowCount; ++i)
                rows[i] =
                    tagNGXTAG{CNgxCtrl::kPrefixes[kNameRows[i].slot], CNgxCtrl::kURIs[kNameRows[i].slot],
                              kNameRows[i].element, kNameRows[i].className};
        }
    } table;
    return table.rows;
}

// A function-local static, so the map exists even when a static in another source file registers
// first.
std::map<std::string, NxObjCreator>& Creators() {
    static std::map<std::string, NxObjCreator> creators;
    return creators;
}

std::map<std::string, NxObjRectCreator>& RectCreators() {
    static std::map<std::string, NxObjRectCreator> creators;
    return creators;
}

std::map<uint32_t, NxObjRectCreator>& InsertCreators() {
    static std::map<uint32_t, NxObjRectCreator> creators;
    return creators;
}

}  // namespace

const int kNgxTagCount = kRowCount;

// The row points into a table that is never rebuilt, so callers may keep the pointer. The search
// covers names that no class has been bound to yet.
const tagNGXTAG* FindNgxTagRow(const std::string& className) {
    const tagNGXTAG* rows = Rows();
    for (int i = 0; i < kRowCount; ++i)
        if (className == rows[i].className) return &rows[i];
    return nullptr;
}

std::map<std::type_index, tagNGXTAG>& NgxTagRegistry() {
    static std::map<std::type_index, tagNGXTAG> registry;
    return registry;
}

// This reference is itself bound during static initialisation, so code that runs from another
// file's statics must call NgxTagRegistry() instead, as RegisterClass does.
std::map<std::type_index, tagNGXTAG>& g_ngxTag = NgxTagRegistry();

// Both checks come before either map is touched, so a refused call changes nothing. A second
// registration of "CRectObj" returns false and the first creator stays.
bool CNxObjRegistry::RegisterClass(const std::type_info& type, const char* className, NxObjCreator create) {
    if (!className || !create) return false;
    const tagNGXTAG* row = FindNgxTagRow(className);
    if (!row || Creators().count(className)) return false;
    NgxTagRegistry().emplace(std::type_index(type), *row);
    Creators()[className] = create;
    return true;
}

// Unlike RegisterClass, a later call for the same id replaces the earlier creator. Null creators
// are kept out here, which lets CreateInsertObject call what it finds without a test.
void CNxObjRegistry::RegisterInsert(uint32_t insertId, NxObjRectCreator create) {
    if (create) InsertCreators()[insertId] = create;
}

void CNxObjRegistry::RegisterRectCreator(const char* className, NxObjRectCreator create) {
    if (className && create) RectCreators()[className] = create;
}

const tagNGXTAG* CNxObjRegistry::FindByType(const std::type_info& type) {
    const auto it = NgxTagRegistry().find(std::type_index(type));
    return it == NgxTagRegistry().end() ? nullptr : &it->second;
}

// Searches the bound classes, not the name table: "sine" yields null until its kind has
// registered. Both strings must match exactly, including case.
const tagNGXTAG* CNxObjRegistry::FindByElement(const char* localName, const char* uri) {
    if (!localName || !uri) return nullptr;
    for (const auto& entry : NgxTagRegistry())
        if (std::strcmp(entry.second.element, localName) == 0 && std::strcmp(entry.second.uri, uri) == 0)
            return &entry.second;
    return nullptr;
}

// Hands out the live map, not a copy; CNxObjList looks up its creators through it.
std::map<std::string, NxObjCreator>& CNxObjRegistry::CreatorMap() {
    return Creators();
}

NxObjCreator CNxObjRegistry::FindCreator(const std::string& className) {
    const auto it = Creators().find(className);
    return it == Creators().end() ? nullptr : it->second;
}

CNxObj* CNxObjRegistry::CreateInsertObject(uint32_t insertId, const CRect& rect) {
    const auto it = InsertCreators().find(insertId);
    return it == InsertCreators().end() ? nullptr : it->second(rect);
}

// An unknown name gives null; otherwise the caller receives the raw pointer the creator returned.
CNxObj* CNxObjRegistry::CreateObject(const std::string& className, const CRect& rect) {
    const auto it = RectCreators().find(className);
    return it == RectCreators().end() ? nullptr : it->second(rect);
}

}  // namespace ngxcore
