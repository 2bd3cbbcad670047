#pragma once
// The document window of the sidebar tests with the layout panels in place.
#include "SidebarTestSupport.h"

#include "MainWindow/MainWindowTablePanel.h"

#include <QTabWidget>

class PanelWindow : public SidebarWindowTest {
protected:
    void registerPanels() override {
        registerLayoutPanelsOfWindow();
        AppPreferences::Label::setLabelUnit(LabelDisplayUnit::millimeter);
    }
    void select(const NGXDocument::ObjectList& objects) {
        document->setSelectedObjects(objects);
        settle();
    }
    // Lets every deferred refresh run, also those queued by a refresh.
    static void settle() {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    // Brings the tab's page to the front; its panel refreshes on appearing.
    template <class Panel>
    Panel* show(SidebarTabItem tab) {
        auto* panel = dynamic_cast<Panel*>(sidebar->panel(tab));
        if (!panel) return nullptr;
        QTabWidget* tabs = sidebar->tabView();
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i) == panel || tabs->widget(i)->isAncestorOf(panel)) tabs->setCurrentIndex(i);
        settle();
        return panel;
    }
    static double mm(double value) { return value / 25.4 * 720; }
};
