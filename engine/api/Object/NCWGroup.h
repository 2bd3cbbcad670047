#pragma once
// A group of label objects that move and size together. Grouping and
// ungrouping keep the object manager's list in step with the document; the
// group refers to the manager without keeping it alive.
#include "IGroupObjIOS.h"
#include "NCWObject.h"

#include <memory>
#include <vector>

class NCWObjectManager;

class NCWGroup : public NCWObject, public std::enable_shared_from_this<NCWGroup> {
public:
    NCWGroup(std::shared_ptr<IGroupObjIOS> iGroupObj, std::weak_ptr<NCWObjectManager> manager,
             std::shared_ptr<INgxIOS> iNgx)
        : NCWObject(iGroupObj, std::move(iNgx)),
          iGroupObj_(std::move(iGroupObj)),
          manager_(std::move(manager)) {}
    std::string className() const override { return "TVNGXWrapperMac.NCWGroup"; }
    const std::shared_ptr<IGroupObjIOS>& iGroupObj() const { return iGroupObj_; }

    // New API objects on every read; empty once the manager is gone.
    std::vector<std::shared_ptr<NCWObject>> objects();
    // The objects reach the engine in document order; once grouped they leave
    // the manager's list, and the group stands where the first of them stood.
    void group(const std::vector<std::shared_ptr<NCWObject>>& list);
    void updateSize();
    // The former members, refreshed, as entries of the rebuilt list.
    std::vector<std::shared_ptr<NCWObject>> ungroup();

private:
    std::shared_ptr<IGroupObjIOS> iGroupObj_;
    std::weak_ptr<NCWObjectManager> manager_;
};
