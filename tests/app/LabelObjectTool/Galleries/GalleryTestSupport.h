#pragma once
// A document over the engine for the gallery tests, and the delegates that
// record what a gallery hands over.
#include "../../AppTestSupport.h"
#include "Document/DocumentController.h"
#include "Document/NGXDocument.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

class GalleryTest : public testing::Test {
protected:
    void SetUp() override {
        AppPreferences::setStoreFile(dir.filePath(QStringLiteral("prefs.ini")));
        AppPreferences::initializeAtFirstLaunching();
        NCWNgx::initializeNGX(1033, "Nuvex Test");
        document = DocumentController::shared().newDocument();
        ASSERT_TRUE(document);
    }
    void TearDown() override {
        QCoreApplication::processEvents();
        DocumentController::shared().removeDocument(*document);
    }
    // Nothing on the label and no undo point: the galleries only hand over.
    bool labelUntouched() {
        return !document->ngx().sheet().objectManager().getObjectsRect() && document->undoManager().stack.index() == 0;
    }

    QTemporaryDir dir;
    NGXDocument* document = nullptr;
};
