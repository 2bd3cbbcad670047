#pragma once
// The field list of the linked database, one control per table, and the
// packing of an object's template-merge settings into one word.
#include "document/XmlNodeFwd.h"

#include <cstdint>
#include <list>
#include <string>

namespace ngxcore {

class CNgxCtrl;

// One database field: its name, whether the application composes it from
// other fields, and whether empty lines are dropped from it.
class CDBJointFld {
public:
    virtual ~CDBJointFld() = default;
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool save);

    std::u16string m_strFieldName;
    int16_t m_nJoined = 0;  // above 0 for a joined field
    bool m_bRemoveEmptyLine = true;
};

// The fields of one table.
class CDBJointCtl {
public:
    CDBJointCtl() = default;
    CDBJointCtl(const CDBJointCtl&) = delete;
    CDBJointCtl& operator=(const CDBJointCtl&) = delete;
    virtual ~CDBJointCtl() { RemoveAll(); }

    void RemoveAll();
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool save);

    std::u16string m_strName;
    std::list<CDBJointFld*> m_lstJointFld;  // owned
};

// The controls of the database; the first one's entries are the database fields.
class CDBJoint {
public:
    CDBJoint() = default;
    CDBJoint(const CDBJoint&) = delete;
    CDBJoint& operator=(const CDBJoint&) = delete;
    virtual ~CDBJoint() { RemoveAll(); }

    void RemoveAll();
    // node is the database:dbTables element.
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool save);

    std::list<CDBJointCtl*> m_lstJointCtl;  // owned
};

// An object's merge word: target type in bits 24-31, merge type in bits 16-23
// and the merge identifier in bits 0-15. Each setter keeps its value inside
// its own field, so an out-of-range value can never spill into a neighbour.
class CMergeTarget {
public:
    virtual ~CMergeTarget() = default;

    static int GetTargetType(uint32_t word) { return static_cast<int>(word >> 24); }
    static int GetMergeType(uint32_t word) { return static_cast<int>((word >> 16) & 0xFFu); }
    static int GetMergeData(uint32_t word) { return static_cast<int>(word & 0xFFFFu); }
    static uint32_t SetTargetType(uint32_t word, int value) {
        return (word & 0x00FFFFFFu) | ((static_cast<uint32_t>(value) & 0xFFu) << 24);
    }
    static uint32_t SetMergeType(uint32_t word, int value) {
        return (word & 0xFF00FFFFu) | ((static_cast<uint32_t>(value) & 0xFFu) << 16);
    }
    static uint32_t SetMergeData(uint32_t word, int value) {
        return (word & 0xFFFF0000u) | (static_cast<uint32_t>(value) & 0xFFFFu);
    }
};

}  // namespace ngxcore
