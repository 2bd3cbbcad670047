#pragma once
// API tests run on a started engine over the shipped printer descriptions.
#include "../bridge/BridgeTestSupport.h"
#include "../ngxcore/ngxcore.Shared/document/DocumentTestSupport.h"

#include "NCWNgx.h"
#include "Object/NCWText.h"

#include <memory>
#include <string>

namespace api_test {

class ApiTest : public bridge_test::BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        Start();
    }
    static std::shared_ptr<NCWText> AddText(NCWNgx& doc, const std::string& text) {
        auto made = std::dynamic_pointer_cast<NCWText>(doc.sheet().objectManager().newObject(NCWObjectType::TEXT));
        if (!made) return nullptr;
        made->setText(text);
        doc.sheet().objectManager().add(made);
        return made;
    }
    static bool Modified(NCWNgx& doc) { return doc.iNgx()->getNgx()->IsModified(); }
};

}  // namespace api_test
