// The insert popovers of the window: the clip-art, symbol and frame
// galleries and the timestamp, calendar and table choosers, each made fresh
// for a showing and hung from a strip across the top of the label view; a
// pick comes back through the delegates below.
#include "MainWindowController.h"

#include "LabelObjectSettings/CalendarFormatMenuItem.h"
#include "LabelObjectSettings/Popover.h"
#include "LabelRuler/LabelViewController.h"

#include "Object/NCWCalendar.h"
#include "Object/NCWClipart.h"
#include "Object/NCWFrame.h"
#include "Object/NCWSymbol.h"

#include <QAction>
#include <QPushButton>

// Falls back to the central widget while there is no label view. The cast gives both branches of
// the conditional the type QWidget*.
QWidget* MainWindowController::popoverAnchorView() const {
    return labelViewController ? static_cast<QWidget*>(labelViewController) : centralWidget();
}

// A strip one pixel high in the view's own coordinates: a view 800 wide gives (0, 0, 800, 1).
// Without a view the rectangle is null. It has to be used with popoverAnchorView(), since the
// coordinates mean nothing in another widget.
QRect MainWindowController::popoverAnchor() const {
    QWidget* view = popoverAnchorView();
    return view ? QRect(0, 0, view->width(), 1) : QRect();
}

// Finds the chooser by comparing titles, not pointers, because the sender may be a separate
// QAction from the toolbar item. A sender that is no QAction is ignored.
void MainWindowController::showPopoverView(QObject* sender) {
    auto* action = qobject_cast<QAction*>(sender);
    if (!action) return;
    // A toolbar item or its menu form: both carry the item's title.
    const QString title = action->text().remove(u'&');
    // The mnemonic mark is removed on both sides, so "&Frame" matches "Frame". text() returns a
    // copy, so the actions keep their own text. A toolbar item that does not exist is null and
    // does not match.
    auto is = [&](QAction* item) { return item && item->text().remove(u'&') == title; };
    QWidget* content = nullptr;
    // The first toolbar item whose title the sender carries, in this order.
    if (is(frameToolbarButton)) {
        // Each branch makes a new view and sets this window as its delegate before it is shown, so
        // a pick comes back to one of the insert methods below.
        auto* gallery = new InsertFrameObjectViewController(currentNgxDocument());
        gallery->setObjectName(QStringLiteral("InsertFrame"));
        gallery->setDelegate(this);
        content = gallery;
    } else if (is(clipArtToolbarButton)) {
        auto* gallery = new InsertClipArtObjectViewController(currentNgxDocument());
        gallery->setObjectName(QStringLiteral("InsertClipArt"));
        gallery->setDelegate(this);
        content = gallery;
    } else if (is(symbolToolbarButton)) {
        auto* gallery = new InsertSymbolObjectViewController(currentNgxDocument());
        gallery->setObjectName(QStringLiteral("InsertSymbol"));
        gallery->setDelegate(this);
        content = gallery;
    } else if (is(calenderToolbarButton)) {
        auto* chooser = new InsertCalendarObjectViewController(currentNgxDocument());
        chooser->setDelegate(this);
        content = chooser;
    } else if (is(tableToolbarButton)) {
        auto* chooser = new InsertTableObjectViewController;
        chooser->setDelegate(this);
        // The chooser goes before the sheet comes, so the two never overlap.
        QPushButton* manual = chooser->manualButton;
        // The click comes from inside the chooser, so the captured pointers are valid when the
        // lambda starts. After dismiss() they should not be used any more: openManuallSettingView
        // ignores its argument, which is why passing the button is harmless. If that method ever
        // starts reading its sender, this call has to change.
        connect(manual, &QPushButton::clicked, this, [this, chooser, manual] {
            chooser->dismiss();
            openManuallSettingView(manual);
        });
        content = chooser;
    } else if (is(timestampToolbarButton)) {
        auto* chooser = new InsertTimestampObjectViewController;
        chooser->setDelegate(this);
        content = chooser;
    }
    // A title that matches no toolbar item leaves the content null, and nothing is shown.
    if (content) Popover::present(content, popoverAnchorView(), popoverAnchor());
}

void MainWindowController::insertClipArtObjectViewController(InsertClipArtObjectViewController&,
                                                             const std::string& category, int64_t clipartIndex) {
    // The document is tested inside the factory, not before addObject, so addObject is called even
    // without a document and then gets null, meaning nothing to add. The symbol, frame and
    // calendar methods below follow the same pattern.
    NGXDocument* document = currentNgxDocument();
    addObject(NCWObjectType::CLIPART, [&]() -> std::shared_ptr<NCWObject> {
        if (!document) return nullptr;
        return document->createClipArtObject(category, clipartIndex);
    });
}

// The gallery supplies both font and index, whereas the menu command addSymbol starts from index 0
// of a font.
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
    addFrame(category, frameStyle);
}

// Shared by the frame gallery, which passes the picked style, and by the menu commands below.
void MainWindowController::addFrame(NCWFrameCategory category, int64_t style) {
    NGXDocument* document = currentNgxDocument();
    addObject(NCWObjectType::FRAME, [&]() -> std::shared_ptr<NCWObject> {
        if (!document) return nullptr;
        return document->createFrameObject(category, style);
    });
}

// The six menu commands name a category and use style 0; another style in the same category is
// reached through the gallery.
void MainWindowController::insert_Frame_Simple(QObject*) { addFrame(NCWFrameCategory::Basic, 0); }
void MainWindowController::insert_Frame_ThinFrames(QObject*) { addFrame(NCWFrameCategory::Thin, 0); }
void MainWindowController::insert_Frame_ThickFrames(QObject*) { addFrame(NCWFrameCategory::Thick, 0); }
void MainWindowController::insert_Frame_Special(QObject*) { addFrame(NCWFrameCategory::Special, 0); }
void MainWindowController::insert_Frame_Special2(QObject*) { addFrame(NCWFrameCategory::Special2, 0); }
void MainWindowController::insert_Frame_Special3(QObject*) { addFrame(NCWFrameCategory::Special3, 0); }

// The popover puts its timestamp on the label, so the mode is fixed here; the time choice below
// does the same.
void MainWindowController::insertTimestampObjectViewControllerDidSelectDate(InsertTimestampObjectViewController&) {
    addTimestamp(TagNumber::Timestamp::Date, InsertTargetMode::Label);
}

void MainWindowController::insertTimestampObjectViewControllerDidSelectTime(InsertTimestampObjectViewController&) {
    addTimestamp(TagNumber::Timestamp::Time, InsertTargetMode::Label);
}

void MainWindowController::insertCalendarObjectViewController(InsertCalendarObjectViewController&,
                                                              NCWCalendarFormat format) {
    addCalendar(format);
}

// Common end of the calendar popover and the two menu commands below; the format is handed to the
// document unchanged.
void MainWindowController::addCalendar(NCWCalendarFormat format) {
    NGXDocument* document = currentNgxDocument();
    addObject(NCWObjectType::CALENDAR, [&]() -> std::shared_ptr<NCWObject> {
        if (!document) return nullptr;
        return document->createCalendarObject(format);
    });
}

// The menu item object is a temporary used only to turn its kind into the engine's calendar format
// through getNgxUnit(), so the menu and the engine share one mapping. addSingleLine does the same
// with its own kind.
void MainWindowController::addNormal(QObject*) {
    addCalendar(CalendarFormatMenuItem(CalendarFormatMenuItem::Normal).getNgxUnit());
}

void MainWindowController::addSingleLine(QObject*) {
    addCalendar(CalendarFormatMenuItem(CalendarFormatMenuItem::SingleLine).getNgxUnit());
}

// Rows come first and columns second in addTable; swapping them would still compile, as both are
// cast to int. The popover's table goes onto the label, not into a cell.
void MainWindowController::insertTableObjectViewController(QWidget&, InsertTableSize size) {
    addTable(int(size.row), int(size.column), InsertTargetMode::Label);
}
