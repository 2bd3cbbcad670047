/*
 * Keeps creators in one table keyed by the pair of layout and scene name, which registration,
 * lookup and creation share. A scene has to be registered before instantiate asks for it,
 * otherwise the result is null.
 */
#include "LabelObjectSettings/LayoutRegistry.h"

#include "LabelObjectSettings/ViewController.h"

#include <map>
#include <utility>

namespace {

using Key = std::pair<QString, QString>;

// Built on first use, so registrations made during static initialisation find a ready table.
std::map<Key, LayoutRegistry::Creator>& scenes() {
    static std::map<Key, LayoutRegistry::Creator> table;
    return table;
}

}  // namespace

void LayoutRegistry::registerScene(const QString& layout, const QString& scene, Creator creator) {
    // An empty creator is ignored and leaves an earlier registration in place.
    if (creator) scenes()[{layout, scene}] = std::move(creator);
}

void LayoutRegistry::unregisterScene(const QString& layout, const QString& scene) { scenes().erase({layout, scene}); }

bool LayoutRegistry::hasScene(const QString& layout, const QString& scene) {
    return scenes().count({layout, scene}) != 0;
}

std::unique_ptr<ViewController> LayoutRegistry::instantiate(const QString& layout, const QString& scene) {
    auto it = scenes().find({layout, scene});
    if (it == scenes().end()) return nullptr;
    // Copied: a creator may register further scenes while it runs.
    Creator creator = it->second;
    return creator();
}
