#pragma once
// The document's link to one database: which database and table, the record
// shown, the database's field list, the merge fields label objects refer to
// by name and the column widths of the application's record grid. The engine
// never opens the database; the application keeps this link up to date.
#include "document/DBJoint.h"

#include "document/XmlNodeFwd.h"

#include <cstdint>
#include <list>
#include <string>

namespace ngxcore {

class CNgxCtrl;

// Records that cross to the engine object bridge.
struct _DatabaseField {
    std::u16string fieldName;
    bool joinedField = false;
    bool removeEmptyLine = false;
};

struct _DatabaseMergeFieldStyle {
    std::u16string name;
    std::u16string fieldName;
    bool joinedField = false;
};

class CFieldInfo {
public:
    std::u16string m_strFieldName;
    int16_t m_nFieldType = 0;
    int64_t m_nFieldSize = 0;
    int64_t m_nFieldAttributes = 0;
    int16_t m_nFieldPosition = 0;
};

class CDBMergeField {
public:
    virtual ~CDBMergeField() = default;

    void Copy(const CDBMergeField* other);
    void Attach() { ++m_nRefCount; }
    // Never below 1: a field in use by the list stays counted once.
    int Detach();
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool save);

    std::u16string m_strName;
    int32_t m_nJoined = 0;
    int32_t m_nRefCount = 0;
    CFieldInfo m_FieldInfo;
};

class CDBMergeList {
public:
    CDBMergeList() = default;
    CDBMergeList(const CDBMergeList& other);
    CDBMergeList& operator=(const CDBMergeList& other);
    virtual ~CDBMergeList() { RemoveAll(); }

    void RemoveAll();
    void Copy(const CDBMergeList* other);
    // With alwaysNew false a field of the same database field is reused (its
    // count raised) instead of adding a second one. The caller keeps field.
    CDBMergeField* AddTail(const CDBMergeField* field, bool alwaysNew);
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool save);

    std::u16string m_strTableName;
    std::u16string m_strDBName;
    std::list<CDBMergeField*> m_lstField;  // owned
};

class CDBCellWidthList {
public:
    virtual ~CDBCellWidthList() = default;
    // node is the database element; the widths are its "cellWidths" attribute.
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool save);
    void Clear() { m_lstWidth.clear(); }

    std::list<int32_t> m_lstWidth;
};

class CDBMerge {
public:
    CDBMerge() = default;
    CDBMerge(const CDBMerge&) = delete;
    CDBMerge& operator=(const CDBMerge&) = delete;
    virtual ~CDBMerge() { RemoveAll(); }

    void RemoveAll();
    bool IsEmpty() const { return m_lstMergeList.empty(); }
    // Writes or reads the database:database element under parent.
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool save);
    // Replaces every merge list by a copy of list; null gives null.
    CDBMergeList* Add(const CDBMergeList* list);
    bool HasMergeField(const std::u16string& name) const;
    bool HasDBField(const std::u16string& name, bool joined) const;

    void SetDBName(const std::u16string& name);
    std::u16string GetDBName() const { return m_strDBName; }
    void SetTableName(const std::u16string& name);
    std::u16string GetTableName() const { return m_strTableName; }
    void SetTableType(int type) { m_nTableType = type; }
    int GetTableType() const { return m_nTableType; }
    void SetRecordNo(int no) { m_nRecordNo = no; }
    int GetRecordNo() const { return m_nRecordNo; }
    void SetHDR(bool hdr) { m_bHDR = hdr; }
    bool GetHDR() const { return m_bHDR; }

    std::list<_DatabaseField> GetDBField() const;
    void SetDBField(const std::list<_DatabaseField>& fields);
    std::list<_DatabaseMergeFieldStyle> GetDBMergeField() const;
    bool SetDBMergeField(const std::list<_DatabaseMergeFieldStyle>& styles);
    std::list<int32_t> GetDBCellWidths() const { return m_CellWidthList.m_lstWidth; }
    bool SetDBCellWidths(const std::list<int32_t>& widths);

    int32_t m_nDBType = 0;  // 0 file, 1 SQL server table, 2 address book
    bool m_bServerName = false;
    bool m_bSSPI = true;
    std::u16string m_strDBName;
    std::u16string m_strTableName;
    int32_t m_nTableType = 0;
    int32_t m_nRecordNo = 1;
    bool m_bHDR = true;
    bool m_bReadOnly = true;
    std::u16string m_strServerName;
    CDBCellWidthList m_CellWidthList;
    std::list<CDBMergeList> m_lstMergeList;  // none or one
    CDBJoint m_Joint;

private:
    CDBMergeList* MergeList() { return m_lstMergeList.empty() ? nullptr : &m_lstMergeList.front(); }
    const CDBMergeList* MergeList() const {
        return m_lstMergeList.empty() ? nullptr : &m_lstMergeList.front();
    }
};

}  // namespace ngxcore
