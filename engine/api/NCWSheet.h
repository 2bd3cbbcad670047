#pragma once
// The part of a document between the document and its contents: owns the
// paper and the object manager, and mediates between them.
#include "INgxIOS.h"
#include "NCWContactManager.h"
#include "NCWDatabaseManager.h"
#include "NCWLayoutMediator.h"
#include "NCWObjectManager.h"
#include "NCWPaper.h"

#include <memory>

class NCWSheet : public NCWLayoutMediator {
public:
    explicit NCWSheet(std::shared_ptr<INgxIOS> iNgx);
    NCWSheet(const NCWSheet&) = delete;
    NCWSheet& operator=(const NCWSheet&) = delete;

    NCWPaper& paper() { return *paper_; }
    NCWObjectManager& objectManager() { return *objectManager_; }
    NCWDatabaseManager& databaseManager() { return *databaseManager_; }
    NCWContactManager& contactManager() { return *contactManager_; }

    void setLayoutMediator();
    void putCopyingPosition(NCWObject& ngxObject) override;
    void putCopyingPositions(const std::vector<NCWObject*>& copies) override;
    void updateObjectPosition() override;

private:
    std::shared_ptr<INgxIOS> iNgx_;
    std::unique_ptr<NCWPaper> paper_;
    std::unique_ptr<NCWObjectManager> objectManager_;
    std::unique_ptr<NCWDatabaseManager> databaseManager_;
    std::unique_ptr<NCWContactManager> contactManager_;
};
