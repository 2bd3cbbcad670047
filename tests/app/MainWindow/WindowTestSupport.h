#pragma once
// A real document window over a new document, for the command tests.
#include "../PrefsFolder.h"
#include "Document/DocumentController.h"
#include "MainWindow/MainWindowController.h"
#include "NCWNgx.h"
#include "Object/NCWTable.h"
#include "Object/NCWTableCell.h"

#include <QAction>

#include <gtest/gtest.h>

#include <memory>

class DocumentWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.holdStore();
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
    // A sender of the insert commands carrying `tag`.
    QAction* tagged(int tag) {
        auto* a = new QAction(window.get());
        a->setData(tag);
        return a;
    }
    // A selected 2 x 2 table with its first `selected` cells (row by row) selected.
    std::shared_ptr<NCWTable> tableWithCells(int selected) {
        window->addTable(tagged(400));
        auto table = window->editTargetTableObject();
        EXPECT_TRUE(table);
        if (!table) return nullptr;
        table->selectedCells.clear();
        for (int i = 0; i < selected; ++i) table->selectedCells.push_back(table->cell(1 + i / 2, 1 + i % 2, true));
        return table;
    }

    PrefsFolder dir;
    std::unique_ptr<MainWindowController> window;
    NGXDocument* document = nullptr;
};
