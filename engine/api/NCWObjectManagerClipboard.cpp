// The object manager's clipboard text, handle moves by a distance and the
// numbering query.
#include "NCWCanvas.h"
#include "NCWObjectManager.h"
#include "Object/NCWObject.h"

#include <algorithm>

std::string NCWObjectManager::exportObjects(const ObjectList& objects) {
    INgxIOS::ObjectList wrappers;
    for (const auto& o : objects)
        if (o && o->iNxObj()) wrappers.push_back(o->iNxObj());
    if (wrappers.empty()) return "";
    return iNgx_->exportObjects(wrappers);
}

NCWObjectManager::ObjectList NCWObjectManager::importObjects(const std::string& string, bool addLabel) {
    ObjectList made;
    if (string.empty()) return made;
    for (const auto& w : iNgx_->importObjects(string)) made.push_back(createObject(w));
    if (addLabel) {
        // Placed one by one, two copies that shared a spot would land apart:
        // what was copied together is placed as one.
        placingCopiesTogether_ = true;
        for (const auto& o : made) add(o, NCWAddMode::Copy);
        placingCopiesTogether_ = false;
        std::vector<NCWObject*> added;
        for (const auto& o : made)
            if (o && isEntry(*o)) added.push_back(o.get());
        if (layoutMediator_ && !added.empty()) layoutMediator_->putCopyingPositions(added);
    }
    iNgx_->linkObjectRefresh();
    return made;
}

void NCWObjectManager::moveHandleToDis(NCWObject& ngxObject, NCWCanvas& canvas, int64_t handle,
                                       const DPoint& distance) {
    iNgx_->setModifiedFlag();
    ngxObject.moveHandleToDis(canvas, handle, distance);
    ngxObject.updateProperties();
}

bool NCWObjectManager::hasNumberingObject() const {
    const ObjectList all = allObjectList();
    return std::any_of(all.begin(), all.end(), [](const auto& o) { return o->hasNumberingArea(); });
}
