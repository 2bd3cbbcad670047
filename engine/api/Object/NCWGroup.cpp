#include "NCWGroup.h"

#include "NCWContactManager.h"
#include "NCWObjectManager.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Member texts filled from a contact may have grown or shrunk.
const bool kContactHook = [] {
    NCWContactManager::kindHooks().refitGroup = [](NCWObject& object) {
        if (auto* group = dynamic_cast<NCWGroup*>(&object)) group->updateSize();
    };
    return true;
}();

}  // namespace

std::vector<std::shared_ptr<NCWObject>> NCWGroup::objects() {
    std::vector<std::shared_ptr<NCWObject>> out;
    std::shared_ptr<NCWObjectManager> manager = manager_.lock();
    if (!manager || !iGroupObj_) return out;
    for (const auto& member : iGroupObj_->objects()) out.push_back(manager->createObject(member));
    return out;
}

void NCWGroup::group(const std::vector<std::shared_ptr<NCWObject>>& list) {
    std::shared_ptr<NCWObjectManager> manager = manager_.lock();
    if (!manager || !iGroupObj_ || !iNgx_) return;
    std::unordered_map<const ngxcore::INxObj*, size_t> at;
    const INgxIOS::ObjectList engine = iNgx_->getObjects();
    for (size_t i = 0; i < engine.size(); ++i) at.emplace(engine[i]->getObject(), i);
    // Members come from this label's page: an object another label, group
    // or cell holds would be held twice and freed twice, and the engine
    // groups only what the page holds.
    std::vector<std::shared_ptr<NCWObject>> sorted;
    for (const auto& o : list)
        if (o && o->iNxObj() && at.count(o->coreObject())) sorted.push_back(o);
    auto key = [&](const std::shared_ptr<NCWObject>& o) {
        auto it = at.find(o->coreObject());
        return it == at.end() ? size_t{0} : it->second;
    };
    // Stable, so objects the document does not list keep their given order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const auto& a, const auto& b) { return key(a) < key(b); });
    std::vector<std::shared_ptr<INxObjIOS>> wrappers;
    for (const auto& o : sorted) wrappers.push_back(o->iNxObj());
    if (!iGroupObj_->group(wrappers)) return;
    for (const auto& o : sorted) manager->removeEntry(*o);
    iGroupObj_->updateSize();
    manager->appendEntry(shared_from_this());
    // The engine put the group where its first member stood; the list follows
    // at once, so hit tests and tabbing take the right object.
    manager->followEngineOrder();
    updateProperties();
}

void NCWGroup::updateSize() {
    if (iGroupObj_) iGroupObj_->updateSize();
}

std::vector<std::shared_ptr<NCWObject>> NCWGroup::ungroup() {
    std::vector<std::shared_ptr<NCWObject>> out;
    if (!iGroupObj_) return out;
    const std::vector<ngxcore::INxObj*> members = iGroupObj_->ungroup();
    std::shared_ptr<NCWObjectManager> manager = manager_.lock();
    if (!manager || members.empty()) return out;
    manager->initObjects();
    for (ngxcore::INxObj* member : members) {
        if (!member) continue;
        const auto& list = manager->objectList();
        auto it =
            std::find_if(list.begin(), list.end(), [&](const auto& e) { return e->coreObject() == member; });
        if (it != list.end()) out.push_back(*it);
    }
    for (const auto& o : out) o->updateProperties();
    return out;
}
