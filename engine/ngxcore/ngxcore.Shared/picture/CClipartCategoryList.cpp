// The clip-art category list that all clip-art objects share: built-in
// catalogues of the language folder, the user's categories from and to a
// user-data archive, and the ID names of the built-in outline data.
#include <dirent.h>

#include <algorithm>
#include <list>
#include <memory>

#include "base/TextEncoding.h"
#include "document/NgxLocalRes.h"
#include "files/CNxFile.h"
#include "files/NxFolders.h"
#include "package/NgxCtrl.h"
#include "picture/CClipartObj.h"

namespace ngxcore {

// Each ID name is followed by its monochrome form where the data has one.
const tagClipartCategoryInfo g_ClipartCategoryInfo[54] = {
    {u"CLIPSHAPE", 205},
    {u"PARTSKV310PC", 227},
    {u"PARTSKV310PCMONOCHROME", 227},
    {u"PARTSKV320", 228},
    {u"PARTSKV320MONOCHROME", 228},
    {u"ANIMAL", 216},
    {u"ANIMALMONOCHROME", 216},
    {u"DIRECTION", 206},
    {u"DIRECTIONMONOCHROME", 206},
    {u"STAR", 207},
    {u"STARMONOCHROME", 207},
    {u"BIRD", 217},
    {u"BIRDMONOCHROME", 217},
    {u"BUILDING", 208},
    {u"BUILDINGMONOCHROME", 208},
    {u"EVENT", 218},
    {u"EVENTMONOCHROME", 218},
    {u"FISH", 219},
    {u"FISHMONOCHROME", 219},
    {u"FOOD", 220},
    {u"FOODMONOCHROME", 220},
    {u"HOSPITAL", 209},
    {u"HOSPITALMONOCHROME", 209},
    {u"HUMAN", 224},
    {u"HUMANMONOCHROME", 224},
    {u"INSECT", 221},
    {u"INSECTMONOCHROME", 221},
    {u"LABORATORY", 210},
    {u"LABORATORYMONOCHROME", 210},
    {u"OFFICE", 211},
    {u"OFFICEMONOCHROME", 211},
    {u"PLANT", 222},
    {u"PLANTMONOCHROME", 222},
    {u"SPORTS", 212},
    {u"SPORTSMONOCHROME", 212},
    {u"STORE", 225},
    {u"STOREMONOCHROME", 225},
    {u"TOOL", 223},
    {u"TOOLMONOCHROME", 223},
    {u"TOY", 226},
    {u"TOYMONOCHROME", 226},
    {u"VEHICLE", 213},
    {u"VEHICLEMONOCHROME", 213},
    {u"VIDEO", 214},
    {u"VIDEOMONOCHROME", 214},
    {u"WEATHER", 215},
    {u"WEATHERMONOCHROME", 215},
    {u"SIGN", 229},
    {u"SIGNMONOCHROME", 229},
    {u"NX4_ADD", 230},
    {u"NX4_KIGOU", 231},
    {u"NX4_KIGOU2", 232},
    {u"ELECTRICAL", 233},
    {u"AUDIOVISUAL", 234},
};

// The list owns its entries although it stores plain pointers: DeleteCategory and
// ClearCategoryList delete them. A pointer got from GetCategoryFromTitle is valid only until one
// of these removes its category.
std::vector<CClipArtCategory*> CClipartObj::m_CategoryList;
// Maps an ID name to its outline data id. InitCategoryList fills it from the table above;
// SetProperties and DrawPart look names up here.
std::map<std::u16string, int32_t> CClipartObj::m_categoryIdMap;

namespace {
// The list holds its categories by plain pointer; this frees them when the
// library goes, before the list itself (defined after it, so destroyed first).
struct CategoryListRelease {
    ~CategoryListRelease() { CClipartObj::ClearCategoryList(); }
} const kCategoryListRelease;
}  // namespace

namespace {
// The test is case-sensitive and needs at least one character before the ending, so "a.xml" passes
// while ".xml" and "a.XML" do not.
bool EndsWithXml(const std::string& name) {
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0;
}

struct DirClose {
    void operator()(DIR* d) const { closedir(d); }
};
}  // namespace

// Clearing the vector alone would leak the categories, as it drops only the pointers. With the
// list empty again, InitCategoryList can build it anew.
void CClipartObj::ClearCategoryList() {
    for (CClipArtCategory* c : m_CategoryList) delete c;
    m_CategoryList.clear();
    m_categoryIdMap.clear();
}

// Does nothing and returns false once the list has an entry or while there are no language
// resources. Every clip-art constructor calls this with an empty path, so an archive must be
// passed in before the first object fills the list from the language folder; afterwards the
// archive is not read.
bool CClipartObj::InitCategoryList(const std::string& archivePath) {
    if (!m_CategoryList.empty() || !g_NgxLocalRes) return false;
    if (!archivePath.empty()) {
        // The folder is joined to file names without a separator in between, so the returned path
        // has to end with one.
        const std::string folder = CreateTempFolder();
        std::list<std::string> names;
        // ExtractZip refuses absolute names, folder parts and "..", so every
        // name read here lies in the fresh folder.
        if (!folder.empty() && CNgxCtrl::ExtractZip(archivePath, names, folder)) {
            for (const std::string& name : names) {
                if (name.size() < 4 || name.compare(name.size() - 4, 4, ".xml") != 0) continue;
                auto category = std::make_unique<CClipArtCategory>();
                category->InitCategory(stringToU16string(folder + name, 0));
                category->PrepareCategory(false);
                // Marks the category as one to write out again. GetCategoryList skips unmarked
                // entries, so without this a loaded user category would be missing from the next
                // archive.
                category->m_bModified = true;
                m_CategoryList.push_back(category.release());
            }
        }
        // The folder may go only after the loop, because the categories are initialised from files
        // inside it. This also cleans up when the extraction failed.
        if (!folder.empty()) CNgxCtrl::FolderDelete(folder);
    }
    const std::string language = g_NgxLocalRes->folder() + "/";
    std::unique_ptr<DIR, DirClose> dir(opendir(language.c_str()));
    if (!dir) return false;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (!EndsWithXml(name)) continue;
        auto category = std::make_unique<CClipArtCategory>();
        category->InitCategory(stringToU16string(language + name, 0));
        category->PrepareCategory(true);
        // Archive categories are already in the list here, so a user's version of a catalogue wins
        // over the language folder's file of the same name. The rejected one is freed by its
        // unique_ptr.
        if (GetCategoryIndexFromPath(category->m_filePath) >= 0) continue;
        m_CategoryList.push_back(category.release());
    }
    dir.reset();
    SortCategories();
    m_categoryIdMap.clear();
    for (const tagClipartCategoryInfo& row : g_ClipartCategoryInfo)
        m_categoryIdMap[row.idName] = row.romDataId;
    return true;
}

// Repeatedly moves the smallest order between 0 and 9998 to the result. The strict comparison
// keeps equal orders in their previous sequence, and orders outside the range end up last,
// unsorted among themselves. Orders 5, -1, 2, 9999, 2 become 2, 2, 5, -1, 9999.
void CClipartObj::SortCategories() {
    std::vector<CClipArtCategory*> rest = m_CategoryList, sorted;
    while (!rest.empty()) {
        auto best = rest.end();
        for (auto it = rest.begin(); it != rest.end(); ++it)
            if ((*it)->m_nOrder >= 0 && (*it)->m_nOrder <= 9998 &&
                (best == rest.end() || (*it)->m_nOrder < (*best)->m_nOrder))
                best = it;
        // No remaining entry has an order in range, so best is the end iterator and must not be
        // dereferenced or erased.
        if (best == rest.end()) break;
        sorted.push_back(*best);
        rest.erase(best);
    }
    sorted.insert(sorted.end(), rest.begin(), rest.end());
    m_CategoryList = std::move(sorted);
}

// Counterpart of InitCategoryList for the archive: saves each modified category as its own XML
// file in a temporary folder, zips these files and removes the folder. With nothing modified,
// CreateZipFile still runs with an empty list, and its result is what the caller gets.
bool CClipartObj::GetCategoryList(const std::string& archivePath) {
    const std::string folder = CreateTempFolder();
    if (folder.empty()) return false;
    std::list<std::string> files;
    for (CClipArtCategory* category : m_CategoryList) {
        if (!category->m_bModified) continue;
        // Only the file name is kept, because a category may carry the path of the folder it was
        // loaded from. Two equal names would overwrite each other here, which is why AddCategory
        // picks a name not yet in the list.
        const std::string path =
            folder + u16stringToString(CNxFile::SearchFileName(category->m_filePath.c_str()), 0);
        if (category->SaveXML(path)) files.push_back(path);
    }
    const bool written = CNgxCtrl::CreateZipFile(archivePath, files);
    CNgxCtrl::FolderDelete(folder);
    return written;
}

// Titles are compared exactly, and the first match wins if a title occurs twice. The functions
// that take a title rely on this lookup, so -1 means an unknown category to them.
int32_t CClipartObj::GetCategoryIndex(const std::u16string& title) {
    for (size_t i = 0; i < m_CategoryList.size(); ++i)
        if (m_CategoryList[i]->m_title == title) return int32_t(i);
    return -1;
}

// Folders are ignored on both sides, so "Cadata0.xml" matches a category loaded from any folder
// under that file name.
int32_t CClipartObj::GetCategoryIndexFromPath(const std::u16string& path) {
    const std::u16string name = CNxFile::SearchFileName(path.c_str());
    for (size_t i = 0; i < m_CategoryList.size(); ++i)
        if (CNxFile::SearchFileName(m_CategoryList[i]->m_filePath.c_str()) == name) return int32_t(i);
    return -1;
}

// The list keeps ownership of the returned category. Pass prepare as true when its items are about
// to be read; the callers that need only title, type or count pass false.
CClipArtCategory* CClipartObj::GetCategoryFromTitle(const std::u16string& title, bool prepare) {
    const int32_t i = GetCategoryIndex(title);
    if (i < 0) return nullptr;
    CClipArtCategory* category = m_CategoryList[size_t(i)];
    if (prepare) category->PrepareCategory(true);
    return category;
}

// Works from the table and not from the map, so it also gives a result before the map is filled.
// An item with the ID name STAR or STARMONOCHROME gives 207, and an unknown name gives -1.
int32_t CClipartObj::QEKStringIDtoNumericalID(const std::u16string& item) {
    const std::u16string name = CClipArtCategory::QEKGetIDName(item);
    // 53 is the last index of the 54-row table and has to change with the table's size.
    for (int i = 53; i >= 0; --i)
        if (name == g_ClipartCategoryInfo[i].idName) return g_ClipartCategoryInfo[i].romDataId;
    return -1;
}

void CClipartObj::GetCategoryList(std::vector<std::u16string>& titles) {
    titles.clear();
    for (const CClipArtCategory* c : m_CategoryList) titles.push_back(c->m_title);
}

// Gives the last valid index, not a count: 3 items give 2. An empty category gives -1, just like
// an unknown title.
int32_t CClipartObj::GetMaxIndex(std::u16string title) {
    const CClipArtCategory* c = GetCategoryFromTitle(title, false);
    return c ? c->m_nCount - 1 : -1;
}

bool CClipartObj::AddCategory(std::u16string title) {
    if (GetCategoryIndex(title) >= 0) return false;
    auto category = std::make_unique<CClipArtCategory>();
    category->m_title = title;
    // Type 0 is what IsUserCategory and DeleteCategory test for, so it makes the new category
    // removable.
    category->m_nType = 0;
    category->m_nCount = 0;
    category->m_nSelectedNo = -1;
    category->SerializeNxiFile(3);
    std::u16string name;
    // Takes the lowest free number: with Cadata0.xml and Cadata1.xml in the list the name becomes
    // Cadata2.xml. The loop ends because a finite list cannot use up all numbers.
    for (int n = 0;; ++n) {
        name = u"Cadata" + stringToU16string(std::to_string(n), 0) + u".xml";
        if (GetCategoryIndexFromPath(name) < 0) break;
    }
    category->m_filePath = name;
    // Without the mark GetCategoryList would leave the new category out of the archive.
    category->m_bModified = true;
    m_CategoryList.push_back(category.release());
    return true;
}

// The new title comes first in the parameters, the current one second. The mark makes a renamed
// language-folder category go into the user archive too.
bool CClipartObj::RenameCategory(std::u16string newTitle, std::u16string title) {
    CClipArtCategory* c = GetCategoryFromTitle(title, false);
    if (!c) return false;
    c->m_title = newTitle;
    c->m_bModified = true;
    return true;
}

// Refuses unknown titles and categories whose type is not 0, which protects the built-in
// catalogues.
bool CClipartObj::DeleteCategory(std::u16string title) {
    const int32_t i = GetCategoryIndex(title);
    if (i < 0 || m_CategoryList[size_t(i)]->m_nType != 0) return false;
    // The category is deleted first, as erase removes only the pointer. Later categories then move
    // down by one, so indexes obtained before the call no longer hold.
    delete m_CategoryList[size_t(i)];
    m_CategoryList.erase(m_CategoryList.begin() + i);
    return true;
}

bool CClipartObj::IsUserCategory(std::u16string title) {
    const CClipArtCategory* c = GetCategoryFromTitle(title, false);
    return c && c->m_nType == 0;
}

bool CClipartObj::AddFile(std::u16string title, std::u16string path) {
    CClipArtCategory* c = GetCategoryFromTitle(title, false);
    if (!c) return false;
    std::list<std::u16string> paths{path};
    return c->AddImageToCategory(paths);
}

bool CClipartObj::DeleteFile(std::u16string title, int32_t index) {
    CClipArtCategory* c = GetCategoryFromTitle(title, false);
    return c && c->RemoveImage(index);
}

// A built-in outline item is a descriptor and not a file on disk, so it gives an empty string, as
// an unknown title does.
std::u16string CClipartObj::GetFilePath(std::u16string title, int32_t index) {
    const CClipArtCategory* c = GetCategoryFromTitle(title, false);
    if (!c) return {};
    const std::u16string path = c->GetPath(index);
    return CClipArtCategory::IsQEKData(&path) ? std::u16string() : path;
}

}  // namespace ngxcore
