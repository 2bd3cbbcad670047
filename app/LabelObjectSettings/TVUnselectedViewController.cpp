/*
 * Makes two centred labels once and decides on each appearance what they say and whether they
 * show. ViewController runs viewDidLoad() before viewWillAppear(), so the labels exist when
 * setString() fills them. Nothing here updates the page between appearances.
 */
#include "LabelObjectSettings/TVUnselectedViewController.h"

#include "Document/DocumentController.h"

#include <QLabel>
#include <QVBoxLayout>

TVUnselectedViewController::TVUnselectedViewController(QWidget* parent) : TVSettingViewController(parent) {}

void TVUnselectedViewController::viewDidLoad() {
    TVSettingViewController::viewDidLoad();
    auto* layout = new QVBoxLayout(this);
    unselectedTextField = new QLabel(this);
    unselectedTextField->setObjectName(QStringLiteral("unselectedTextField"));
    unselectedTextField->setAlignment(Qt::AlignCenter);
    addObjectTextField = new QLabel(this);
    addObjectTextField->setObjectName(QStringLiteral("addObjectTextField"));
    addObjectTextField->setAlignment(Qt::AlignCenter);
    addObjectTextField->setWordWrap(true);
    // Spare height is split 1 to 2, so the labels sit above the middle: 90 spare pixels give 30
    // above and 60 below.
    layout->addStretch(1);
    layout->addWidget(unselectedTextField);
    layout->addWidget(addObjectTextField);
    layout->addStretch(2);
}

void TVUnselectedViewController::viewWillAppear() {
    TVSettingViewController::viewWillAppear();
    setString();
}

void TVUnselectedViewController::setString() {
    // The bound document speaks of this window's label; the current one is
    // only the fallback of a page that was never bound.
    NGXDocument* doc = document();
    if (!doc) doc = DocumentController::shared().currentDocument();
    // Without a document or the labels, the page stays as it was.
    if (!doc || !unselectedTextField || !addObjectTextField) return;
    if (targetObjectMode() == TargetObjectMode::CellObject) {
        unselectedTextField->hide();
        addObjectTextField->hide();
        return;
    }
    unselectedTextField->setText(sidebarString(QStringLiteral("Not Selected")));
    // Shown explicitly because an earlier pass in cell mode may have hidden it; setVisible() below
    // does the same for the second label.
    unselectedTextField->show();
    addObjectTextField->setText(sidebarString(QStringLiteral("None Object")));
    addObjectTextField->setVisible(doc->allObjects(false).empty());
}
