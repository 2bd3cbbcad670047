/*
 * Keeps a document's database link in memory and moves it to and from XML. CDBMerge holds at most
 * one CDBMergeList, which owns the merge fields, beside m_Joint, whose first entry lists the
 * database's fields, and the grid's column widths. The setters depend on their order: once there
 * is a merge list, a changed database or table name drops field list and merge fields, merge
 * fields are accepted only for listed fields, and widths are fitted to that list. So names come
 * first, then fields, then merge fields and widths. Loading empties the link before it reads any
 * attribute.
 */
#include "document/DBMerge.h"

#include "base/StringU16.h"
#include "package/NgxCtrl.h"

#include <memory>

namespace ngxcore {

namespace {
// The names stand in the order of m_nDBType's values. Saving and loading both use this string, so
// the order has to stay in step with those numbers.
constexpr const char* kTypeNames = "FILE,SQLSERVER,ADDRESSBOOK";
constexpr const char* kTableTypeNames = "NONE,TABLE,QUERY";

// Types other than 1 and 2 become 0, a file. The test runs on 64 bits before the cast, so
// 4294967297 gives 0 instead of being narrowed to 1.
int32_t KnownType(int64_t type) {
    return (type == 1 || type == 2) ? static_cast<int32_t>(type) : 0;
}
}  // namespace

// --- CDBMergeField ---------------------------------------------------------

void CDBMergeField::Copy(const CDBMergeField* other) {
    if (!other || other == this) return;
    m_strName = other->m_strName;
    m_nJoined = other->m_nJoined;
    // The count is copied too, and AddTail raises it from there: a field at 0 is stored at 1.
    m_nRefCount = other->m_nRefCount;
    m_FieldInfo = other->m_FieldInfo;
}

int CDBMergeField::Detach() {
    // 3 becomes 2, 2 becomes 1, and 1 or 0 both give 1. The field is not deleted here; that is
    // left to the list that owns it.
    m_nRefCount = m_nRefCount < 2 ? 1 : m_nRefCount - 1;
    return m_nRefCount;
}

void CDBMergeField::SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool save) {
    if (save) {
        ctx.SetAttributeString("name", m_strName, node);
        ctx.SetAttributeString("fieldName", m_FieldInfo.m_strFieldName, node);
        ctx.SetAttributeBOOL("joinedField", m_nJoined != 0, node);
        return;
    }
    m_strName = ctx.GetAttributeString("name", node, u"");
    // The name must be read first, as it stands in for a missing fieldName: an element with only
    // the name City is bound to the database field City.
    m_FieldInfo.m_strFieldName = ctx.GetAttributeString("fieldName", node, m_strName);
    m_FieldInfo.m_nFieldType = static_cast<int16_t>(ctx.GetAttributeLong("fieldType", node, 0));
    m_FieldInfo.m_nFieldAttributes = ctx.GetAttributeLong("fieldAttributes", node, 0);
    m_FieldInfo.m_nFieldPosition = static_cast<int16_t>(ctx.GetAttributeLong("fieldPosition", node, 0));
    m_FieldInfo.m_nFieldSize = ctx.GetAttributeLong("fieldSize", node, 255);
    m_nJoined = ctx.GetAttributeBOOL("joinedField", node, false) ? 1 : 0;
    m_nRefCount = 1;
}

// --- CDBMergeList ----------------------------------------------------------

CDBMergeList::CDBMergeList(const CDBMergeList& other)
    : m_strTableName(other.m_strTableName), m_strDBName(other.m_strDBName) {
    // Copy brings only the fields, so the names are taken in the initializer list. Each list
    // deletes its own fields, hence clones and not shared pointers.
    Copy(&other);
}

CDBMergeList& CDBMergeList::operator=(const CDBMergeList& other) {
    if (this != &other) {
        // Copy appends, so the old fields must go first. RemoveAll clears the names as well, which
        // is why they are assigned after it.
        RemoveAll();
        m_strTableName = other.m_strTableName;
        m_strDBName = other.m_strDBName;
        Copy(&other);
    }
    return *this;
}

void CDBMergeList::RemoveAll() {
    for (CDBMergeField* f : m_lstField) delete f;
    m_lstField.clear();
    m_strTableName.clear();
    m_strDBName.clear();
}

void CDBMergeList::Copy(const CDBMergeList* other) {
    if (!other || other == this) return;
    for (const CDBMergeField* f : other->m_lstField) {
        auto copy = std::make_unique<CDBMergeField>();
        copy->Copy(f);
        // The unique_ptr lets go only once the list holds the pointer, so a push_back that throws
        // does not leak the clone.
        m_lstField.push_back(copy.get());
        copy.release();
    }
}

CDBMergeField* CDBMergeList::AddTail(const CDBMergeField* field, bool alwaysNew) {
    if (!field) return nullptr;
    if (!alwaysNew) {
        // A column and a joined field may share a name; they are different
        // fields and each keeps its own merge field.
        for (CDBMergeField* f : m_lstField) {
            // The match is by database field, not by m_strName. With new fields A and B both on
            // column X, the second call returns A with its count at 2, and the name B is not
            // stored.
            if (f->m_FieldInfo.m_strFieldName == field->m_FieldInfo.m_strFieldName &&
                (f->m_nJoined != 0) == (field->m_nJoined != 0)) {
                f->Attach();
                return f;
            }
        }
    }
    auto fresh = std::make_unique<CDBMergeField>();
    fresh->Copy(field);
    fresh->Attach();
    m_lstField.push_back(fresh.get());
    return fresh.release();
}

void CDBMergeList::SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool save) {
    if (save) {
        for (CDBMergeField* f : m_lstField) {
            xmlNodePtr child = ctx.CreateNode("database:dbMergeFieldStyle", node);
            if (child && f) f->SerializeXML(ctx, child, true);
        }
        return;
    }
    RemoveAll();
    // Both names are attributes of the database element, the parent of this node; the node itself
    // holds only the fields.
    m_strDBName = ctx.GetAttributeString("databasePath", node ? node->parent : nullptr, u"");
    m_strTableName = ctx.GetAttributeString("mergeTable", node ? node->parent : nullptr, u"");
    for (xmlNodePtr child : ctx.GetNodes("database:dbMergeFieldStyle", node)) {
        CDBMergeField field;
        field.SerializeXML(ctx, child, false);
        // With alwaysNew, two elements for one database field stay two merge fields, in file
        // order. AddTail stores a clone, so the local field may go out of scope.
        AddTail(&field, true);
    }
}

// --- CDBCellWidthList ------------------------------------------------------

void CDBCellWidthList::SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool save) {
    if (save) {
        std::string text;
        for (int32_t w : m_lstWidth) {
            if (!text.empty()) text += ' ';
            text += std::to_string(w);
        }
        ctx.SetAttributeString("cellWidths", text, node);
        return;
    }
    // One piece a space and one more, empty pieces included, taken in one
    // pass: picking them out by index walked the text from its start for each.
    const std::u16string text = ctx.GetAttributeString("cellWidths", node, u"");
    // For "80 100" the first pass finds the space at 2, takes "80" and sets start to 3; the second
    // finds none, takes the rest and stops. Widths are appended, so the list must be empty
    // beforehand, which CDBMerge::RemoveAll sees to on loading.
    for (size_t start = 0;;) {
        const size_t space = text.find(u' ', start);
        const std::u16string piece =
            text.substr(start, space == std::u16string::npos ? space : space - start);
        m_lstWidth.push_back(atoi_u16(piece.c_str()));
        if (space == std::u16string::npos) break;
        start = space + 1;
    }
}

// --- CDBMerge --------------------------------------------------------------

void CDBMerge::RemoveAll() {
    // The database type, m_bServerName, m_bSSPI and m_bReadOnly are left as they are, so a load
    // that finds no database element has to reset them itself.
    m_lstMergeList.clear();
    m_nRecordNo = 1;
    m_strDBName.clear();
    m_strTableName.clear();
    m_strServerName.clear();
    m_CellWidthList.Clear();
    m_bHDR = true;
    m_nTableType = 0;
    m_Joint.RemoveAll();
}

CDBMergeList* CDBMerge::Add(const CDBMergeList* list) {
    if (!list) return nullptr;
    // Clearing first would destroy a list that is already stored here. CDBMergeList declares copy
    // operations and no move, so std::move below still clones the fields and each list frees its
    // own.
    CDBMergeList copy(*list);  // list may be the stored one
    m_lstMergeList.clear();
    m_lstMergeList.push_back(std::move(copy));
    return &m_lstMergeList.front();
}

bool CDBMerge::HasMergeField(const std::u16string& name) const {
    const CDBMergeList* list = MergeList();
    if (!list) return false;
    for (const CDBMergeField* f : list->m_lstField)
        if (f->m_strName == name) return true;
    return false;
}

bool CDBMerge::HasDBField(const std::u16string& name, bool joined) const {
    if (m_Joint.m_lstJointCtl.empty()) return false;
    for (const CDBJointFld* f : m_Joint.m_lstJointCtl.front()->m_lstJointFld) {
        // A column and a joined field may share a name, so a match of the wrong kind goes on to
        // the next field instead of ending the search.
        if (f->m_strFieldName != name) continue;
        if (joined ? f->m_nJoined > 0 : f->m_nJoined == 0) return true;
    }
    return false;
}

void CDBMerge::SetDBName(const std::u16string& name) {
    m_strDBName = name;
    CDBMergeList* list = MergeList();
    // The merge list is also the sign that a link exists: IsEmpty looks at it and saving writes
    // nothing without it. The first non-empty name therefore creates one.
    if (!list) {
        if (!name.empty()) {
            CDBMergeList fresh;
            fresh.m_strDBName = name;
            m_lstMergeList.push_back(std::move(fresh));
        }
        return;
    }
    // Setting the same name again keeps the fields. Another name drops them with the table name,
    // and an empty one removes the merge list too, which ends the link.
    if (!name.empty() && name == list->m_strDBName) return;
    list->RemoveAll();
    m_strTableName.clear();
    if (name.empty()) {
        m_lstMergeList.clear();
    } else {
        list->m_strDBName = name;
    }
    m_Joint.RemoveAll();
}

void CDBMerge::SetTableName(const std::u16string& name) {
    m_strTableName = name;
    CDBMergeList* list = MergeList();
    if (!list || list->m_strTableName == name) return;
    // This clears the list's two names along with its fields, so both are put back from the link.
    list->RemoveAll();
    list->m_strDBName = m_strDBName;
    list->m_strTableName = name;
    m_Joint.RemoveAll();
}

std::list<_DatabaseField> CDBMerge::GetDBField() const {
    std::list<_DatabaseField> out;
    if (m_Joint.m_lstJointCtl.empty()) return out;
    for (const CDBJointFld* f : m_Joint.m_lstJointCtl.front()->m_lstJointFld)
        out.push_back({f->m_strFieldName, f->m_nJoined > 0, f->m_bRemoveEmptyLine});
    return out;
}

void CDBMerge::SetDBField(const std::list<_DatabaseField>& fields) {
    m_Joint.RemoveAll();
    auto ctl = std::make_unique<CDBJointCtl>();
    ctl->m_strName = m_strTableName;
    for (const _DatabaseField& rec : fields) {
        auto f = std::make_unique<CDBJointFld>();
        f->m_strFieldName = rec.fieldName;
        f->m_nJoined = rec.joinedField ? 1 : 0;
        f->m_bRemoveEmptyLine = rec.removeEmptyLine;
        ctl->m_lstJointFld.push_back(f.get());
        f.release();
    }
    // An empty field list still stores an entry, which SetDBCellWidths tells apart from having no
    // entry at all.
    m_Joint.m_lstJointCtl.push_back(ctl.get());
    ctl.release();
}

std::list<_DatabaseMergeFieldStyle> CDBMerge::GetDBMergeField() const {
    std::list<_DatabaseMergeFieldStyle> out;
    if (const CDBMergeList* list = MergeList())
        for (const CDBMergeField* f : list->m_lstField)
            out.push_back({f->m_strName, f->m_FieldInfo.m_strFieldName, f->m_nJoined != 0});
    return out;
}

bool CDBMerge::SetDBMergeField(const std::list<_DatabaseMergeFieldStyle>& styles) {
    CDBMergeList* list = MergeList();
    // Without a merge list there is nothing to fill and the call succeeds; false means that at
    // least one style was skipped.
    if (!list) return true;
    list->RemoveAll();
    list->m_strDBName = m_strDBName;
    list->m_strTableName = m_strTableName;
    bool all = true;
    for (const _DatabaseMergeFieldStyle& s : styles) {
        // With only the plain fields City and Zip listed, plain styles for City and Town store
        // City, skip Town and return false.
        if (!HasDBField(s.fieldName, s.joinedField)) {
            all = false;
            continue;
        }
        CDBMergeField field;
        field.m_strName = s.name;
        field.m_FieldInfo.m_strFieldName = s.fieldName;
        field.m_nJoined = s.joinedField ? 1 : 0;
        list->AddTail(&field, false);
    }
    return all;
}

bool CDBMerge::SetDBCellWidths(const std::list<int32_t>& widths) {
    std::list<int32_t>& mine = m_CellWidthList.m_lstWidth;
    if (m_Joint.m_lstJointCtl.empty()) {
        mine.clear();
        return false;
    }
    // Only fields that are not joined count as columns. With three of them, widths 80 90 become 80
    // 90 100, and 80 90 70 60 lose the 60.
    size_t plain = 0;
    for (const CDBJointFld* f : m_Joint.m_lstJointCtl.front()->m_lstJointFld)
        if (f->m_nJoined == 0) ++plain;
    mine = widths;
    while (mine.size() > plain) mine.pop_back();
    while (mine.size() < plain) mine.push_back(100);
    return true;
}

void CDBMerge::SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool save) {
    if (save) {
        if (IsEmpty()) return;
        xmlNodePtr db = ctx.CreateNode("database:database", parent);
        if (!db) return;
        ctx.SetAttributeEnum("type", KnownType(m_nDBType), db, kTypeNames);
        if (m_nDBType == 1 && m_bServerName) {
            ctx.SetAttributeString("serverName", m_strServerName, db);
            ctx.SetAttributeBOOL("SSPI", m_bSSPI, db);
        }
        ctx.SetAttributeString("databasePath", m_strDBName, db);
        ctx.SetAttributeString("mergeTable", m_strTableName, db);
        ctx.SetAttributeEnum("mergeTableType", m_nTableType, db, kTableTypeNames);
        ctx.SetAttributeLong("currentRecord", m_nRecordNo, db);
        ctx.SetAttributeBOOL("containsFieldName", m_bHDR, db);
        for (CDBMergeList& list : m_lstMergeList) {
            xmlNodePtr styles = ctx.CreateNode("database:dbMergeFieldStyles", db);
            if (styles) list.SerializeXML(ctx, styles, true);
        }
        if (xmlNodePtr tables = ctx.CreateNode("database:dbTables", db))
            m_Joint.SerializeXML(ctx, tables, true);
        ctx.SetAttributeBOOL("readonly", m_bReadOnly, db);
        m_CellWidthList.SerializeXML(ctx, db, true);
        return;
    }

    RemoveAll();
    xmlNodePtr db = ctx.GetNode("database:database", parent, 0);
    if (!db) {
        // A label without a database section has no link of any kind; a
        // document read again (an undo, a revert) must not keep the kind of
        // the link it had, or it would come back as an empty address book.
        m_nDBType = 0;
        m_bServerName = false;
        m_bSSPI = true;
        m_bReadOnly = true;
        return;
    }
    m_nDBType = KnownType(ctx.GetAttributeEnum("type", db, kTypeNames, 0));
    if (m_nDBType == 1) {
        m_strServerName = ctx.GetAttributeString("serverName", db, u"");
        if (!m_strServerName.empty()) m_bServerName = true;
    } else {
        m_strServerName.clear();
    }
    m_bSSPI = ctx.GetAttributeBOOL("SSPI", db, true);
    m_strDBName = ctx.GetAttributeString("databasePath", db, u"");
    m_strTableName = ctx.GetAttributeString("mergeTable", db, u"");
    m_nTableType = ctx.GetAttributeEnum("mergeTableType", db, kTableTypeNames, 0);
    m_nRecordNo = static_cast<int32_t>(ctx.GetAttributeLong("currentRecord", db, 1));
    m_bHDR = ctx.GetAttributeBOOL("containsFieldName", db, true);

    m_lstMergeList.clear();
    for (xmlNodePtr styles : ctx.GetNodes("database:dbMergeFieldStyles", db)) {
        CDBMergeList list;
        list.SerializeXML(ctx, styles, false);
        // Add replaces the stored list, so of several dbMergeFieldStyles elements the last one
        // remains.
        Add(&list);
    }
    if (xmlNodePtr tables = ctx.GetNode("database:dbTables", db, 0))
        m_Joint.SerializeXML(ctx, tables, false);
    else
        m_Joint.RemoveAll();
    // For a SQL server link the attribute is not consulted and m_bReadOnly keeps its value.
    if (m_nDBType != 1) m_bReadOnly = ctx.GetAttributeBOOL("readonly", db, true);
    m_CellWidthList.SerializeXML(ctx, db, false);
}

}  // namespace ngxcore
