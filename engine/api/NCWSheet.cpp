/*
 * Builds the parts of a sheet over one shared engine handle and passes their layout requests on to
 * NCWLayoutAdjustor. Placing copies marks the document modified here; updateObjectPosition sets no
 * flag itself.
 */
#include "NCWSheet.h"

#include "NCWLayoutAdjustor.h"

// Members are built in declaration order, so the managers dereferenced here already exist; moving
// the fields in the class would break that.
NCWSheet::NCWSheet(std::shared_ptr<INgxIOS> iNgx)
    : iNgx_(std::move(iNgx)),
      paper_(std::make_unique<NCWPaper>(iNgx_)),
      objectManager_(std::make_unique<NCWObjectManager>(iNgx_)),
      databaseManager_(std::make_unique<NCWDatabaseManager>(iNgx_, *objectManager_)),
      contactManager_(std::make_unique<NCWContactManager>(iNgx_, *objectManager_, *databaseManager_)) {}

void NCWSheet::setLayoutMediator() {
    paper_->setLayoutMediator(this);
    objectManager_->setLayoutMediator(this);
}

void NCWSheet::putCopyingPosition(NCWObject& ngxObject) {
    NCWLayoutAdjustor::putCopyPosition(ngxObject, *objectManager_);
    iNgx_->setModifiedFlag();
}

void NCWSheet::putCopyingPositions(const std::vector<NCWObject*>& copies) {
    NCWLayoutAdjustor::putCopyPositions(copies, *objectManager_);
    iNgx_->setModifiedFlag();
}

void NCWSheet::updateObjectPosition() { NCWLayoutAdjustor::updateObjectPosition(*paper_, *objectManager_); }
