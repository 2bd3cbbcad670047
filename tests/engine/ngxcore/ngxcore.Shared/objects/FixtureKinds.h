#pragma once
// Object kinds of the tests, registered the way every real kind registers:
// a plain rectangle under the rectangle's name and a group under the group's.
#include "objects/NxObj.h"

namespace ngxcore {

class FixtureRect : public CNxObj {
public:
    FixtureRect() = default;
    explicit FixtureRect(const CRect& r) : CNxObj(r) {}
    void GetClassName(std::u16string& name) override { name = u"FixtureRect"; }
    static CNxPanel* m_pFixturePanel;
};

class FixtureGroup : public CNxObj {
public:
    bool IsGroupObject() const override { return true; }
};

// A kind without the raster-operation group.
class FixtureNoRop : public CNxObj {
public:
    bool IsAtrEnable(uint64_t groups) override { return (groups & 0x306F) != 0; }
};

// A kind that can be flipped and anchored, for the position record.
class FixtureAnchored : public CNxObj {
public:
    bool IsAtrEnable(uint64_t groups) override { return (groups & 0x30FF) != 0; }
    int64_t QueryObject(uint32_t code, uint64_t parameter, int64_t out) override {
        if (code == 34 || code == 42) return 1;
        return CNxObj::QueryObject(code, parameter, out);
    }
};

}  // namespace ngxcore
