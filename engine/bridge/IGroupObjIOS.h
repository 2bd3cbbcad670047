#pragma once
// The wrapper of a group: grouping objects of a page into it, dissolving it,
// its members and refitting it to them. After a successful ungroup the group
// is destroyed and the wrapper must not be used again.
#include "INxObjIOS.h"

#include <vector>

namespace ngxcore {
class IGrpObj;
}

class IGroupObjIOS : public INxObjIOS {
public:
    void Initialize(ngxcore::INxObj* object) override;
    std::shared_ptr<INxObjIOS> clone() override;
    ngxcore::IGrpObj* getGroupObj() const { return pGroupObj; }

    // The objects become members in list order; false, with nothing changed,
    // for fewer than two.
    bool group(const std::vector<std::shared_ptr<INxObjIOS>>& objects);
    // The former members' engine objects in member order; empty when the
    // engine refuses.
    std::vector<ngxcore::INxObj*> ungroup();
    // Members whose kind has no wrapper are left out.
    std::vector<std::shared_ptr<INxObjIOS>> objects();
    void updateSize();

private:
    ngxcore::IGrpObj* pGroupObj = nullptr;
};
