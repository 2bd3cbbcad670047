#pragma once
// The barcode editor tests run on a started engine with a settings store of
// their own; barcodes come from a document on an HV-2100, as the editor's do.
#include "AppPreferences.h"
#include "Document/NGXDocument.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWBarcodeSets.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace bcd_test {

class Environment : public ::testing::Environment {
public:
    void SetUp() override {
        AppPreferences::setStoreFile(dir().filePath(QStringLiteral("prefs.ini")));
        NCWNgx::initializeNGX(1033, "Nuvex Test");
    }
    static QTemporaryDir& dir() {
        static QTemporaryDir d;
        return d;
    }
};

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
