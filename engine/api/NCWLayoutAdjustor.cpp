#include "NCWLayoutAdjustor.h"

#include "NCWObjectManager.h"
#include "Object/NCWObject.h"

void NCWLayoutAdjustor::updateObjectPosition(NCWPaper&, NCWObjectManager& objectManager) {
    for (const auto& o : objectManager.objectList()) o->updateProperties();
}

void NCWLayoutAdjustor::putCopyPosition(NCWObject& ngxObject, NCWObjectManager& objectManager) {
    const DPoint start = ngxObject.posProperty().rcPos.origin;
    DPoint target = start;
    // Each step passes at least one other object, so this ends.
    for (size_t steps = 0; steps <= objectManager.objectList().size(); ++steps) {
        bool taken = false;
        for (const auto& other : objectManager.objectList()) {
            if (other->coreObject() == ngxObject.coreObject()) continue;
            if (other->posProperty().rcPos.origin == target) {
                taken = true;
                break;
            }
        }
        if (!taken) break;
        target.x += CopiedObjecteMargin;
        target.y += CopiedObjecteMargin;
    }
    ngxObject.moveByDistance({target.x - start.x, target.y - start.y});
    ngxObject.updateProperties();
}
