#pragma once
// A new document over the engine, a counting stand-in panel and the stand-ins
// registered under every scene the sidebar asks for.
#include "../AppTestSupport.h"
#include "Document/DocumentController.h"
#include "Document/NGXDocument.h"
#include "LabelObjectSettings/LayoutRegistry.h"
#include "LabelObjectSettings/SidebarTabItem.h"
#include "LabelObjectSettings/SidebarViewController.h"
#include "LabelObjectSettings/TVSettingViewController.h"

#include "MainWindow/MainWindowController.h"
#include "NCWNgx.h"
#include "Object/NCWTable.h"
#include "Object/NCWText.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QStringList>

#include <gtest/gtest.h>

// Remembers every refresh it was given.
class CountingPanel : public TVSettingViewController {
public:
    int loads = 0;
    std::vector<ObjectList> shown;
    void reflectSelectedObjectsInfo(const ObjectList& objects) override { shown.push_back(objects); }

protected:
    void viewDidLoad() override { ++loads; }
};

inline void registerStubPanels() {
    for (SidebarTabItem tab : SidebarTab::values())
        LayoutRegistry::registerScene<CountingPanel>(SidebarTab::layoutName(tab), SidebarTab::sceneName(tab));
}

inline void drainEvents() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// The read-only fields of a panel, each with "(Tab)" after its text when Tab
// would stop on it: a heading is passed by.
inline QStringList readOnlyFields(const QWidget& panel) {
    QStringList out;
    for (QLineEdit* field : panel.findChildren<QLineEdit*>())
        if (field->isReadOnly())
            out << field->text() + ((field->focusPolicy() & Qt::TabFocus) ? QStringLiteral(" (Tab)") : QString());
    return out;
}

class DocumentTest : public testing::Test {
protected:
    void SetUp() override {
        dir.holdStore();
        AppPreferences::initializeAtFirstLaunching();
        NCWNgx::initializeNGX(1033, "Nuvex Test");
        document = DocumentController::shared().newDocument();
        ASSERT_TRUE(document);
    }
    void TearDown() override {
        drainEvents();
        DocumentController::shared().removeDocument(*document);
    }
    int steps() { return document->undoManager().stack.index(); }
    std::shared_ptr<NCWText> text(const char* content = "a") {
        auto t = document->createTextObject();
        t->setText(content);
        return t;
    }
    // A table whose first row's cells are selected, each holding a text.
    std::shared_ptr<NCWTable> tableWithTexts(std::initializer_list<const char*> contents) {
        auto table = document->createTableObject(2, static_cast<int64_t>(contents.size()));
        int column = 1;
        for (const char* content : contents) {
            auto t = std::dynamic_pointer_cast<NCWText>(
                document->ngx().sheet().objectManager().newObject(NCWObjectType::TEXT));
            t->setText(content);
            EXPECT_TRUE(table->cell(1, column)->assignObject(*t));
            table->selectedCells.push_back(table->cell(1, column));
            ++column;
        }
        return table;
    }

    PrefsFolder dir;
    NGXDocument* document = nullptr;
};

// A document window, shown, over the test's document, with its sidebar.
// registerPanels() puts the scenes the test wants in place first (every
// test of the program shares the registry).
class SidebarWindowTest : public DocumentTest {
protected:
    virtual void registerPanels() { registerStubPanels(); }
    void SetUp() override {
        DocumentTest::SetUp();
        registerPanels();
        window = std::make_unique<MainWindowController>();
        window->setDocument(document);
        window->show();
        drainEvents();
        sidebar = window->sidebarViewController->findChild<SidebarViewController*>();
        ASSERT_TRUE(sidebar);
    }
    void TearDown() override {
        window.reset();
        DocumentTest::TearDown();
    }
    void select(const NGXDocument::ObjectList& objects) {
        document->setSelectedObjects(objects);
        drainEvents();
    }

    std::unique_ptr<MainWindowController> window;
    SidebarViewController* sidebar = nullptr;
};
