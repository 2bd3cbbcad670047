#pragma once
// A new document over the started engine, a host that plays the popover,
// and the calendar preview the engine itself draws.
#include "Document/DocumentController.h"
#include "Document/NGXDocument.h"
#include "LabelObjectSettings/Popover.h"
#include "Print/ImageTurns.h"

#include "NCWNgx.h"
#include "NCWObjectManager.h"
#include "NCWSheet.h"
#include "Object/NCWCalendar.h"

#include <QApplication>
#include <QDate>
#include <QPointer>

#include <gtest/gtest.h>

inline void drainEvents() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

class DialogsTest : public testing::Test {
protected:
    void SetUp() override {
        document = DocumentController::shared().newDocument();
        ASSERT_TRUE(document);
        anchor.resize(400, 300);
        anchor.show();
    }
    void TearDown() override {
        if (Popover* open = Popover::current()) open->close();
        drainEvents();
        DocumentController::shared().removeDocument(*document);
    }
    // Shows `content` the way the window does; the popover is the content's window.
    QPointer<Popover> present(QWidget* content) {
        QPointer<Popover> popover = Popover::present(content, &anchor, QRect(0, 0, anchor.width(), 1));
        drainEvents();
        return popover;
    }
    bool labelUntouched() const {
        return !document->ngx().sheet().objectManager().getObjectsRect() &&
               document->undoManager().stack.index() == 0;
    }

    NGXDocument* document = nullptr;
    QWidget anchor;
};

// This month's calendar in `format`, drawn at `size` by a fresh engine
// object with nothing else set, as the popover's previews must look.
inline QImage engineCalendar(NGXDocument& document, NCWCalendarFormat format, const QSize& size) {
    auto calendar = std::dynamic_pointer_cast<NCWCalendar>(
        document.ngx().sheet().objectManager().newObject(NCWObjectType::CALENDAR));
    if (!calendar) return {};
    const QDate today = QDate::currentDate();
    calendar->setStartingYear(today.year());
    calendar->setStartingMonth(*NCWCalendarMonth::init(today.month()));
    calendar->setTimePeriod(1);
    calendar->setFormat(format);
    const auto image = calendar->getObjectImage(DSize{double(size.width()), double(size.height())});
    return image ? imageOfRaster(*image) : QImage();
}
