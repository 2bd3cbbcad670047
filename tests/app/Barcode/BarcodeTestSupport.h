#pragma once
// The barcode editor tests run on a started engine with a settings store of
// their own; barcodes come from a document on an HV-2100, as the editor's do.
#include "../AppTestSupport.h"
#include "Document/NGXDocument.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWBarcodeSets.h"

#include <gtest/gtest.h>

namespace bcd_test {

class BarcodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppPreferences::Printer::setPrinter(std::nullopt);
        AppPreferences::Label::setMedia(std::nullopt);
        doc = std::make_unique<NGXDocument>();
        doc->changePrinter(NCWPrinter::HV_2100);
    }
    std::shared_ptr<NCWBarcode> make(int64_t protocol) {
        auto b = doc->createBarcodeObject();
        if (b) b->setBcdProtocol(protocol);
        return b;
    }
    std::unique_ptr<NGXDocument> doc;
};

}  // namespace bcd_test
