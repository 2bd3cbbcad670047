#pragma once
// Keeps objects in step with their page: after a change of medium, and when a
// pasted copy would land exactly on another object.
#include <vector>

class NCWObject;
class NCWObjectManager;
class NCWPaper;

class NCWLayoutAdjustor {
public:
    // Engine units a copy steps along both axes while its spot is taken.
    static constexpr double CopiedObjecteMargin = 50.0;

    static void updateObjectPosition(NCWPaper& paper, NCWObjectManager& objectManager);
    static void putCopyPosition(NCWObject& ngxObject, NCWObjectManager& objectManager);
    // Copies pasted together step as one: by the first step at which none of
    // them lands exactly on an object that is not one of them.
    static void putCopyPositions(const std::vector<NCWObject*>& copies, NCWObjectManager& objectManager);
};
