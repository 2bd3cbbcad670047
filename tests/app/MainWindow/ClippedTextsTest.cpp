// No caption of the document window's panes is cut off: the printer pane and
// the object panes of a text and of a table show every button's title whole.
#include "MainWindow/MainWindowController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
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
