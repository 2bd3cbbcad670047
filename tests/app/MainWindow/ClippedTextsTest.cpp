// The document window's layout as a user meets it: no caption of its panes is
// cut off, and the database pane leaves the label its room.
#include "MainWindow/MainWindowController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QSplitter>
#include <QPushButton>
#include <QTest>

#include "WindowTestSupport.h"

#include <gtest/gtest.h>

namespace {

class ClippedTexts : public DocumentWindowTest {
protected:
    // The titles of visible buttons in `pane` that need more room than they have.
    static QStringList clipped(QWidget* pane) {
        QStringList out;
        for (QAbstractButton* b : pane->findChildren<QAbstractButton*>()) {
            if (!b->isVisibleTo(pane) || b->text().isEmpty() || b->width() <= 0) continue;
            const bool box = qobject_cast<QCheckBox*>(b) != nullptr;
            // A push button keeps its frame's padding, a check box its box.
            int room = b->width() - (box ? 22 : 8);
            // What an enclosing widget cuts off is not shown either.
            for (QWidget* a = b->parentWidget(); a && a != pane->parentWidget(); a = a->parentWidget()) {
                const QRect r(b->mapTo(a, QPoint(0, 0)), b->size());
                room -= std::max(0, r.right() - a->rect().right());
            }
            for (const QString& line : b->text().split(u'\n'))
                if (b->fontMetrics().horizontalAdvance(QString(line).remove(u'&')) > room) {
                    out << b->text();
                    break;
                }
        }
        return out;
    }
    void showWindow() {
        window->resize(1200, 850);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QTest::qWait(50);
    }
};

}  // namespace

TEST_F(ClippedTexts, PanesShowEveryButtonTitleWhole) {
    showWindow();
    window->addTextObject(nullptr);
    QTest::qWait(50);
    EXPECT_EQ(clipped(window->centralWidget()).join(u'|').toStdString(), "") << "with a text";
    tableWithCells(1);
    QTest::qWait(50);
    EXPECT_EQ(clipped(window->centralWidget()).join(u'|').toStdString(), "") << "with a table cell";
}

// The database pane below the label, drop pane or record grid, leaves the
// label most of the height, also after the window grows.
TEST_F(ClippedTexts, TheDatabasePaneLeavesTheLabelMostOfTheHeight) {
    showWindow();
    const QString csv = dir.filePath(QStringLiteral("records.csv"));
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray rows = "Name,Code\n";
        for (int i = 0; i < 40; ++i) rows += "Name" + QByteArray::number(i) + "," + QByteArray::number(1000 + i) + "\n";
        f.write(rows);
    }
    for (bool linked : {false, true}) {
        if (linked) {
            ASSERT_TRUE(document->createDatabase(csv, true));
        }
        window->insertDatabaseView(linked);
        for (QSize size : {QSize(1200, 850), QSize(1250, 1000)}) {
            window->resize(size);
            QTest::qWait(50);
            QSplitter* split = window->splitViewController;
            ASSERT_EQ(split->count(), 2);
            EXPECT_GE(split->widget(0)->height(), split->height() * 6 / 10) << linked << " " << size.height();
            EXPECT_GT(split->widget(1)->height(), 40) << linked;
        }
    }
}
