// The header's field drag: the field's name as plain text with a dotted
// outline of the column title, from its own grid's document.
#include "GridTestSupport.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QTest>

TEST_F(RecordGridTest, FieldDragCarriesTheFieldNameAndADottedOutline) {
    auto doc = linkedDocument("Surname,Given\na,b\nc,d\n");
    DatabaseTableViewController grid(doc.get());
    grid.resize(400, 300);
    grid.show();
    DatabaseTableHeaderView& header = *grid.tableHeaderView;
    EXPECT_EQ(header.makeFieldDrag(0), nullptr);
    EXPECT_EQ(header.makeFieldDrag(3), nullptr);
    std::unique_ptr<QDrag> drag(header.makeFieldDrag(2));
    ASSERT_TRUE(drag);
    // The name for any drop target, and again under the field format the canvas knows.
    QStringList formats = drag->mimeData()->formats();
    formats.sort();
    EXPECT_EQ(formats, (QStringList{QString::fromLatin1(DatabaseTableHeaderView::fieldMimeType), QStringLiteral("text/plain")}));
    EXPECT_EQ(drag->mimeData()->text(), QStringLiteral("Given"));
    EXPECT_EQ(drag->mimeData()->data(QString::fromLatin1(DatabaseTableHeaderView::fieldMimeType)), QByteArray("Given"));
    const QImage image = drag->pixmap().toImage();
    EXPECT_EQ(image.size(), QSize(header.sectionSize(2), header.height()));
    // Dots along the edge, nothing inside.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(image.pixel(1, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 0);
}

TEST_F(RecordGridTest, DragGesturesStartAFieldDragOrResizeFromTheOwnGridsDocument) {
    auto doc = linkedDocument("Surname,Given\na,b\nc,d\n");
    auto other = linkedDocument("Other,Names\nx,y\nz,w\n", QStringLiteral("o.csv"));
    DatabaseTableViewController grid(doc.get());
    DatabaseTableViewController otherGrid(other.get());
    grid.resize(400, 300);
    grid.show();
    otherGrid.show();
    otherGrid.activateWindow();  // the other window is the current one

    QStringList dragged;
    auto saved = DatabaseTableHeaderView::runDrag;
    DatabaseTableHeaderView::runDrag = [&](QDrag& d) {
        dragged << d.mimeData()->text();
        EXPECT_EQ(d.source(), grid.tableHeaderView);
        return Qt::IgnoreAction;
    };
    QWidget* header = grid.tableHeaderView->viewport();
    const auto& h = *grid.tableHeaderView;
    const int y = h.height() / 2;
    auto drag = [&](int x) {
        QTest::mousePress(header, Qt::LeftButton, {}, QPoint(x, y));
        QMouseEvent move(QEvent::MouseMove, QPointF(x + 5, y), header->mapToGlobal(QPointF(x + 5, y)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(header, &move);
        QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(x + 5, y));
    };
    doc->setHighlightFiled(std::string("Given"));
    drag(h.sectionViewportPosition(1) + 10);
    EXPECT_EQ(dragged, QStringList{QStringLiteral("Surname")});
    EXPECT_FALSE(doc->highlightFiled());
    EXPECT_TRUE(grid.sortDescriptors().isEmpty());  // a drag is no click

    dragged.clear();
    doc->setHighlightFiled(std::string("Given"));
    drag(h.sectionViewportPosition(0) + 5);  // the record-number title
    EXPECT_TRUE(dragged.isEmpty());
    EXPECT_FALSE(doc->highlightFiled());

    const int width = h.sectionSize(1);
    drag(h.sectionViewportPosition(2) - 1);  // on the divider after Surname
    EXPECT_TRUE(dragged.isEmpty());
    EXPECT_EQ(h.sectionSize(1), width + 5);
    DatabaseTableHeaderView::runDrag = saved;
}
