#pragma once
// The print sheets as the path meets them. Kept apart from the window's
// headers: the sheets' own delegate references come from a header of their own.
#include <QStringList>

class QAbstractButton;
class QDialog;
class QPushButton;

namespace acceptance {

// Alerts of the print start and of the progress sheet land in `alerts`
// instead of on screen; none puts the presenters back.
void catchPrintAlerts(QStringList* alerts);

// The print settings sheet on screen, if any.
QDialog* settingsSheet();
QPushButton* showDetailButton(QDialog* sheet);
QPushButton* printButton(QDialog* sheet);
// The row of the records choice ("All Records" is row 0).
QAbstractButton* recordsButton(QDialog* sheet, int row);
// The progress sheet the settings sheet opened, while it is there.
QDialog* progressSheet(QDialog* sheet);
bool isProgressSheetShown();

// The advanced panel on screen and its halftone rows ("For logo and text" is row 0).
QDialog* detailPanel();
QAbstractButton* halftoneButton(QDialog* panel, int row);

}  // namespace acceptance
