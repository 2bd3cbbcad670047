// The insert popovers of the window: the clip-art, symbol and frame
// galleries, each made fresh for a showing and hung from a strip across the
// top of the label view; a pick comes back through the delegates below.
#include "MainWindowController.h"

#include "LabelObjectSettings/Popover.h"
#include "LabelRuler/LabelViewController.h"

#include "Object/NCWClipart.h"
#include "Object/NCWFrame.h"
#include "Object/NCWSymbol.h"

#include <QAction>

QWidget* MainWindowController::popoverAnchorView() const {
    return labelViewController ? static_cast<QWidget*>(labelViewController) : centralWidget();
}

QRect MainWindowController::popoverAnchor() const {
    QWidget* view = popoverAnchorView();
    return view ? QRect(0, 0, view->width(), 1) : QRect();
}

void MainWindowController::showPopoverView(QObject* sender) {
    auto* action = qobject_cast<QAction*>(sender);
    if (!action) return;
    // A toolbar item or its menu form: both carry the item's title.
    const QString title = action->text().remove(u'&');
    auto is = [&](QAction* item) { return item && item->text().remove(u'&') == title; };
    QWidget* content = nullptr;
    if (is(clipArtToolbarButton)) {
        auto* gallery = new InsertClipArtObjectViewController(currentNgxDocument());
        gallery->setObjectName(QStringLiteral("InsertClipArt"));
        gallery->setDelegate(this);
        content = gallery;
    } else if (is(symbolToolbarButton)) {
        auto* gallery = new InsertSymbolObjectViewController(currentNgxDocument());
        gallery->setObjectName(QStringLiteral("InsertSymbol"));
        gallery->setDelegate(this);
        content = gallery;
    } else if (is(frameToolbarButton)) {
        auto* gallery = new InsertFrameObjectViewController(currentNgxDocument());
        gallery->setObjectName(QStringLiteral("InsertFrame"));
        gallery->setDelegate(this);
        content = gallery;
    }
    if (content) Popover::present(content, popoverAnchorView(), popoverAnchor());
}

void MainWindowController::insertClipArtObjectViewController(InsertClipArtObjectViewController&,
                                                             const std::string& category, int64_t clipartIndex) {
    NGXDocument* document = currentNgxDocument();
    addObject(NCWObjectType::CLIPART, [&]() -> std::shared_ptr<NCWObject> {
        if (!document) return nullptr;
        return document->createClipArtObject(category, clipartIndex);
    });
}

void MainWindowController::insertSymbolObjectViewController(InsertSymbolObjectViewController&,
                                                            const std::string& symbolFontName, int64_t symbolIndex) {
    NGXDocument* document = currentNgxDocument();
    addObject(NCWObjectType::SYMBOL, [&]() -> std::shared_ptr<NCWObject> {
        if (!document) return nullptr;
        return document->createSymbolObject(symbolFontName, symbolIndex);
    });
}

void MainWindowController::insertFrameObjectViewController(InsertFrameObjectViewController&, NCWFrameCategory category,
                                                           int64_t frameStyle) {
    NGXDocument* document = currentNgxDocument();
    addObject(NCWObjectType::FRAME, [&]() -> std::shared_ptr<NCWObject> {
        if (!document) return nullptr;
        return document->createFrameObject(category, frameStyle);
    });
}
