#pragma once
// A real document window over a new document, for the command tests.
#include "AppPreferences.h"
#include "Document/DocumentController.h"
#include "MainWindow/MainWindowController.h"
#include "NCWNgx.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class DocumentWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppPreferences::setStoreFile(dir.filePath(QStringLiteral("prefs.ini")));
        NCWNgx::initializeNGX(1033, "Nuvex Test");
        window = std::make_unique<MainWindowController>();
        document = DocumentController::shared().newDocument();
        window->setDocument(document);
        ASSERT_TRUE(window->editingView());
    }
    void TearDown() override {
        window.reset();
        DocumentController::shared().removeDocument(*document);
    }
    int steps() { return document->undoManager().stack.index(); }

    QTemporaryDir dir;
    std::unique_ptr<MainWindowController> window;
    NGXDocument* document = nullptr;
};
