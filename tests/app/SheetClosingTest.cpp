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
