/*
 * Lays out two picture buttons with captions, fills them with engine-drawn previews of the current
 * month, and turns a click into one delegate call followed by closing the window. Previews and
 * inserts both take their format from CalendarFormatMenuItem, so a button inserts the layout it
 * shows. The previews are drawn once, during construction, and are not redrawn if the month
 * changes while the widget lives.
 */
#include "InsertCalendarObjectViewController.h"

#include "LabelObjectSettings/CalendarFormatMenuItem.h"
#include "Print/ImageTurns.h"

#include "NCWNgx.h"
#include "NCWObjectManager.h"
#include "NCWSheet.h"
#include "Object/NCWCalendar.h"

#include <QCoreApplication>
#include <QDate>
#include <QGridLayout>
#include <QLabel>

InsertCalendarObjectViewController::InsertCalendarObjectViewController(NGXDocument* document, QWidget* parent)
    : QWidget(parent), document_(document) {
    setObjectName(QStringLiteral("InsertCalender"));
    auto* layout = new QGridLayout(this);
    normalCalendarButton = new ImageButton(this);
    normalCalendarButton->setObjectName(QStringLiteral("normalCalendarButton"));
    normalCalendarButton->setFixedSize(normalButtonSize);
    lineCalendarButton = new ImageButton(this);
    lineCalendarButton->setObjectName(QStringLiteral("lineCalendarButton"));
    lineCalendarButton->setFixedSize(lineButtonSize);
    normalCalendarText = new QLabel(this);
    lineCalendarText = new QLabel(this);
    for (QLabel* caption : {normalCalendarText, lineCalendarText}) caption->setAlignment(Qt::AlignHCenter);
    layout->addWidget(normalCalendarButton, 0, 0, Qt::AlignHCenter);
    layout->addWidget(normalCalendarText, 1, 0);
    layout->addWidget(lineCalendarButton, 2, 0, Qt::AlignHCenter);
    layout->addWidget(lineCalendarText, 3, 0);
    connect(normalCalendarButton, &QToolButton::clicked, this,
            &InsertCalendarObjectViewController::insertNormalCalendar);
    connect(lineCalendarButton, &QToolButton::clicked, this,
            &InsertCalendarObjectViewController::insertLineCalendar);

    // Must come after the setFixedSize calls: the preview size is computed from the buttons, and
    // ImageButton fits a picture to the size it has at that moment.
    setCalendarImage();
    normalCalendarText->setText(QCoreApplication::translate("Localizable", "Normal"));
    lineCalendarText->setText(QCoreApplication::translate("Localizable", "Single Line"));
}

void InsertCalendarObjectViewController::setCalendarImage() {
    // Drawn at twice the buttons' size, so they stay sharp on a dense screen.
    const QSize line = lineCalendarButton->size() * 2;
    // The normal button of 168 x 132 asks for 336 x 264. If the engine returns that size,
    // ImageButton takes its face as 160 x 124 and sets a pixel ratio of min(336/160, 264/124) =
    // 2.1.
    const QSize normal = normalCalendarButton->size() * 2;
    lineCalendarButton->setImage(
        getCalendarImage(CalendarFormatMenuItem(CalendarFormatMenuItem::SingleLine).getNgxUnit(), line));
    normalCalendarButton->setImage(
        getCalendarImage(CalendarFormatMenuItem(CalendarFormatMenuItem::Normal).getNgxUnit(), normal));
}

QImage InsertCalendarObjectViewController::getCalendarImage(NCWCalendarFormat format,
                                                            const QSize& size) const {
    // The engine counts years in the Gregorian calendar, whatever calendar
    // the user's locale keeps; QDate is Gregorian.
    const QDate today = QDate::currentDate();
    // A null image makes setImage clear the icon, so a missing document or a failed cast costs the
    // button only its picture.
    if (!document_) return {};
    auto calendar = std::dynamic_pointer_cast<NCWCalendar>(
        document_->ngx().sheet().objectManager().newObject(NCWObjectType::CALENDAR));
    if (!calendar) return {};
    calendar->setStartingYear(today.year());
    // QDate counts months from 1 to 12; January stands in if the conversion yields nothing.
    calendar->setStartingMonth(NCWCalendarMonth::init(today.month()).value_or(NCWCalendarMonth::January));
    calendar->setTimePeriod(1);
    calendar->setFormat(format);
    const auto image = calendar->getObjectImage(DSize{double(size.width()), double(size.height())});
    return image ? imageOfRaster(*image) : QImage();
}

void InsertCalendarObjectViewController::insertNormalCalendar() {
    // The delegate's work may destroy this controller, so the guard is checked before dismiss uses
    // it. Without a delegate nothing is inserted, but the window still closes.
    QPointer<InsertCalendarObjectViewController> self(this);
    if (auto* d = delegate())
        d->insertCalendarObjectViewController(
            *this, CalendarFormatMenuItem(CalendarFormatMenuItem::Normal).getNgxUnit());
    if (self) dismiss();
}

void InsertCalendarObjectViewController::insertLineCalendar() {
    QPointer<InsertCalendarObjectViewController> self(this);
    if (auto* d = delegate())
        d->insertCalendarObjectViewController(
            *this, CalendarFormatMenuItem(CalendarFormatMenuItem::SingleLine).getNgxUnit());
    if (self) dismiss();
}

// window() gives the enclosing top-level window, or this widget itself when it is shown on its
// own, so whichever window holds the buttons is the one closed.
void InsertCalendarObjectViewController::dismiss() {
    QWidget* host = window();
    if (host != this)
        host->close();
    else
        close();
}
