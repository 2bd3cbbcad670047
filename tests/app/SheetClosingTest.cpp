// Sheets close themselves: a window-modal dialog over its window ends; a
// view in an ordinary window leaves that window open.
#include "AppTestSupport.h"
#include "SheetClosing.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

TEST(SheetClosing, OnlyASheetOverItsWindowIsClosed) {
    QMainWindow window;
    window.show();
    auto* sheet = new QDialog(&window);
    sheet->setWindowModality(Qt::WindowModal);
    auto* button = new QPushButton(QStringLiteral("Cancel"), sheet);
    (new QVBoxLayout(sheet))->addWidget(button);
    sheet->show();
    QApplication::processEvents();
    ASSERT_TRUE(isShownAsSheet(button));

    closeSheet(button);
    QApplication::processEvents();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    EXPECT_TRUE(window.isVisible());

    // A view in an ordinary window, a hidden sheet and no view at all: nothing closes.
    auto* label = new QLabel(QStringLiteral("Label"));
    window.setCentralWidget(label);
    closeSheet(label);
    closeSheet(button);
    closeSheet(nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
    QWidget plain;
    plain.show();
    closeSheet(&plain);
    QApplication::processEvents();
    EXPECT_TRUE(plain.isVisible());
}

// An alert over a sheet over a window, ended one after the other in one go (a
// print that ends with an error): no window is left active by the platform,
// and the keys must reach the window again without a click.
TEST(SheetClosing, TheWindowUnderSheetsThatWentIsActiveAgain) {
    static bool installed = false;
    if (!installed) returnActivationAfterSheets(*qApp);
    installed = true;
    QMainWindow window;
    window.show();
    window.activateWindow();
    auto* sheet = new QDialog(&window);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->show();
    auto* alert = new QDialog(sheet);
    alert->setWindowModality(Qt::WindowModal);
    alert->show();
    alert->activateWindow();
    QApplication::processEvents();

    alert->hide();
    sheet->hide();
    // What a window manager that gives the focus to nobody leaves.
    QApplication::setActiveWindow(nullptr);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &window);

    // With a sheet still shown, the sheet takes the keys, not the window under it.
    sheet->show();
    alert->show();
    QApplication::processEvents();
    alert->hide();
    QApplication::setActiveWindow(nullptr);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), sheet);

    // Another window the user went to keeps the keys.
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    sheet->hide();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &other);
}
