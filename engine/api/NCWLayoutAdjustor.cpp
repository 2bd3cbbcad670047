/*
 * Refreshes objects after a paper change and shifts pasted copies off the spots other objects
 * occupy. One diagonal offset is searched for the whole group and applied only once it is found,
 * so the copies keep their arrangement.
 */
#include "NCWLayoutAdjustor.h"

#include "NCWObjectManager.h"
#include "Object/NCWObject.h"

#include <algorithm>

void NCWLayoutAdjustor::updateObjectPosition(NCWPaper&, NCWObjectManager& objectManager) {
    for (const auto& o : objectManager.objectList()) o->updateProperties();
}

void NCWLayoutAdjustor::putCopyPosition(NCWObject& ngxObject, NCWObjectManager& objectManager) {
    putCopyPositions({&ngxObject}, objectManager);
}

void NCWLayoutAdjustor::putCopyPositions(const std::vector<NCWObject*>& copies,
                                         NCWObjectManager& objectManager) {
    std::vector<NCWObject*> placed;
    for (NCWObject* c : copies)
        if (c) placed.push_back(c);
    if (placed.empty()) return;
    // A copy by its engine object, not by its wrapper.
    auto isCopy = [&placed](const NCWObject& o) {
        return std::any_of(placed.begin(), placed.end(),
                           [&o](NCWObject* c) { return c->coreObject() == o.coreObject(); });
    };
    // Origins are read once, before anything moves, so step is the total distance from where the
    // copies started.
    std::vector<DPoint> others, starts;
    for (const auto& other : objectManager.objectList())
        if (!isCopy(*other)) others.push_back(other->posProperty().rcPos.origin);
    for (NCWObject* c : placed) starts.push_back(c->posProperty().rcPos.origin);
    double step = 0;
    // A step is taken by one copy landing on one other object, each pair at
    // one step at most, so this ends.
    for (size_t steps = 0; steps <= others.size() * starts.size(); ++steps) {
        // Only exact equality of origins counts, not overlap. With others at (0,0) and (50,50) and
        // a copy at (0,0), steps 0 and 50 are taken and the copy moves by 100.
        const bool taken = std::any_of(starts.begin(), starts.end(), [&](const DPoint& s) {
            const DPoint target{s.x + step, s.y + step};
            return std::find(others.begin(), others.end(), target) != others.end();
        });
        if (!taken) break;
        step += CopiedObjecteMargin;
    }
    for (NCWObject* c : placed) {
        c->moveByDistance({step, step});
        c->updateProperties();
    }
}
