/*
 * Titles two buttons with the current date and time as ICU formats them, and turns a click into a
 * delegate call followed by closing the popover. The constructor formats both texts once, through
 * getCurrentDateTime. The click slots hand the delegate the controller, not a text or a moment, so
 * the titles are a preview and not the data of the new stamp.
 */
#include "InsertTimestampObjectViewController.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPointer>
#include <QPushButton>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include <memory>

namespace {

icu::Locale userLocale() {
    // QLocale's default follows the user's settings (and what a test sets).
    return icu::Locale(QLocale().name().toStdString().c_str());
}

QString toQString(const icu::UnicodeString& s) {
    // ICU's buffer need not end in a NUL, so the length goes along. Both sides hold UTF-16 units,
    // and QString copies them, so the result outlives s.
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

}  // namespace

InsertTimestampObjectViewController::DateTimeTexts InsertTimestampObjectViewController::getCurrentDateTime() {
    // One formatter in the user's locale, with that locale's calendar and the
    // system's time zone, for both; the moment is read anew for each.
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(icu::UnicodeString::fromUTF8(defaultDateFormat.formatValue()),
                                    userLocale(), status);
    // Both texts stay empty if ICU cannot build the formatter, and the buttons then show no title.
    if (U_FAILURE(status)) return {};
    DateTimeTexts texts;
    icu::UnicodeString date;
    formatter.format(icu::Calendar::getNow(), date);
    texts.data = toQString(date);
    formatter.applyPattern(icu::UnicodeString::fromUTF8(defaultTimeFormat.formatValue()));
    icu::UnicodeString time;
    formatter.format(icu::Calendar::getNow(), time);
    texts.time = toQString(time);
    return texts;
}

InsertTimestampObjectViewController::InsertTimestampObjectViewController(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("InsertTimestamp"));
    auto* layout = new QHBoxLayout(this);
    dateButton = new QPushButton(this);
    dateButton->setObjectName(QStringLiteral("dateButton"));
    timeButton = new QPushButton(this);
    timeButton->setObjectName(QStringLiteral("timeButton"));
    for (QPushButton* b : {dateButton, timeButton}) {
        b->setMinimumSize(120, 36);
        b->setAutoDefault(false);
        layout->addWidget(b);
    }
    connect(dateButton, &QPushButton::clicked, this, &InsertTimestampObjectViewController::insertDate);
    connect(timeButton, &QPushButton::clicked, this, &InsertTimestampObjectViewController::insertTime);
    // The titles show the moment the popover opened and stay so.
    const DateTimeTexts now = getCurrentDateTime();
    dateButton->setText(now.data);
    timeButton->setText(now.time);
}

void InsertTimestampObjectViewController::insertDate() {
    // The delegate may delete this controller during the call; the QPointer then turns null and
    // dismiss() is not run on a dead object.
    QPointer<InsertTimestampObjectViewController> self(this);
    if (auto* d = delegate()) d->insertTimestampObjectViewControllerDidSelectDate(*this);
    if (self) dismiss();
}

void InsertTimestampObjectViewController::insertTime() {
    QPointer<InsertTimestampObjectViewController> self(this);
    if (auto* d = delegate()) d->insertTimestampObjectViewControllerDidSelectTime(*this);
    if (self) dismiss();
}

void InsertTimestampObjectViewController::dismiss() {
    QWidget* host = window();
    // Embedded in a popover, window() is the enclosing top-level widget; shown on its own, the
    // controller is its own window.
    if (host != this)
        host->close();
    else
        close();
}
