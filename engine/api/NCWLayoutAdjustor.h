#pragma once
// Keeps objects in step with their page: after a change of medium, and when a
// pasted copy would land exactly on another object.
class NCWObject;
class NCWObjectManager;
class NCWPaper;

class NCWLayoutAdjustor {
public:
    // Engine units a copy steps along both axes while its spot is taken.
    static constexpr double CopiedObjecteMargin = 50.0;

    static void updateObjectPosition(NCWPaper& paper, NCWObjectManager& objectManager);
    static void putCopyPosition(NCWObject& ngxObject, NCWObjectManager& objectManager);
};
