#include "NCWSheet.h"

#include "NCWLayoutAdjustor.h"

NCWSheet::NCWSheet(std::shared_ptr<INgxIOS> iNgx)
    : iNgx_(std::move(iNgx)),
      paper_(std::make_unique<NCWPaper>(iNgx_)),
      objectManager_(std::make_unique<NCWObjectManager>(iNgx_)) {}

void NCWSheet::setLayoutMediator() {
    paper_->setLayoutMediator(this);
    objectManager_->setLayoutMediator(this);
}

void NCWSheet::putCopyingPosition(NCWObject& ngxObject) {
    NCWLayoutAdjustor::putCopyPosition(ngxObject, *objectManager_);
    iNgx_->setModifiedFlag();
}

void NCWSheet::updateObjectPosition() { NCWLayoutAdjustor::updateObjectPosition(*paper_, *objectManager_); }
