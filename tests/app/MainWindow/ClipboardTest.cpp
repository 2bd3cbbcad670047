// The Edit menu's clipboard commands over a real window and document: what
// Copy puts on the clipboard, Paste of objects, files and spreadsheet cells,
// and Delete and Select All as undo steps.
#include "WindowTestSupport.h"

#include "LabelRuler/LabelViewController.h"
#include "MainWindow/MainWindowController.h"
#include "NCWNgx.h"
#include "NGXView.h"
#include "LabelRuler/NGXViewTables.h"

#include "NCWPaper.h"
#include "NCWSheet.h"
#include "Object/NCWImage.h"
#include "Object/NCWRect.h"
#include "Object/NCWTable.h"
#include "Object/NCWTableCell.h"
#include "Object/NCWText.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTest>
#include <QTemporaryDir>
#include <QUrl>

#include <set>

#include <gtest/gtest.h>

namespace {

class ClipboardTest : public DocumentWindowTest {
protected:
    std::shared_ptr<NCWText> text(const std::string& content) {
        std::shared_ptr<NCWText> t;
        document->edit([&](NGXDocument& d) {
            t = d.createTextObject();
            t->setText(content);
            return true;
        });
        return t;
    }
    const QMimeData* clipboard() { return QGuiApplication::clipboard()->mimeData(); }
};

TEST_F(ClipboardTest, CopyPutsThePrivateTypeAndTheTextOfOneTextOnly) {
    auto a = text("hello");
    auto b = text("world");
    document->setSelectedObjects({a});
    window->copy(nullptr);
    ASSERT_TRUE(clipboard()->hasFormat(QString::fromLatin1(TVPasteboardTypeNCWObject)));
    EXPECT_FALSE(clipboard()->data(QString::fromLatin1(TVPasteboardTypeNCWObject)).isEmpty());
    EXPECT_EQ(clipboard()->text(), QStringLiteral("hello"));
    document->setSelectedObjects({a, b});
    window->copy(nullptr);
    EXPECT_TRUE(clipboard()->hasFormat(QString::fromLatin1(TVPasteboardTypeNCWObject)));
    EXPECT_FALSE(clipboard()->hasText());

    // Paste brings both back, selected, as one undo step.
    const int before = steps();
    window->paste(nullptr);
    EXPECT_EQ(document->allObjects(false).size(), 4u);
    EXPECT_EQ(document->selectedObjects().size(), 2u);
    EXPECT_EQ(steps(), before + 1);

    // Characters copied while a text is edited are plain text only: pasted
    // outside the editing they make a text of their own.
    NGXView* view = window->editingView();
    view->startTextEdit(a, 0, true);
    a->setSelection(0, 3);
    window->copy(nullptr);
    EXPECT_FALSE(clipboard()->hasFormat(QString::fromLatin1(TVPasteboardTypeNCWObject)));
    EXPECT_EQ(clipboard()->text(), QStringLiteral("hel"));
    view->stopTextEdit();
    window->paste(nullptr);
    EXPECT_EQ(document->allObjects(false).size(), 5u);
    ASSERT_EQ(document->selectedObjects().size(), 1u);
    auto pasted = std::dynamic_pointer_cast<NCWText>(document->selectedObjects().front());
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->text(), "hel");
}

// The label's texts break their lines with a carriage return; the plain
// text that goes to other programs breaks them with a line feed, the
// desktop's line end, whether a whole text or characters of one are copied.
// It once went out with the carriage returns, which plain-text programs do
// not read as line ends. Pasted back, the lines are the label's again.
TEST_F(ClipboardTest, CopiedTextGoesOutWithTheDesktopsLineEnds) {
    auto two = text("one\ntwo");
    ASSERT_EQ(two->text(), "one\rtwo");
    document->setSelectedObjects({two});
    window->copy(nullptr);
    EXPECT_EQ(clipboard()->text(), QStringLiteral("one\ntwo"));

    NGXView* view = window->editingView();
    view->startTextEdit(two, 0, true);
    two->setSelection(1, 6);
    window->copy(nullptr);
    EXPECT_EQ(clipboard()->text(), QStringLiteral("ne\ntw"));
    two->setSelection(8, 8);
    window->paste(nullptr);
    EXPECT_EQ(two->text(), "one\rtwone\rtw");
    view->stopTextEdit();
}

TEST_F(ClipboardTest, CutAndDeleteAreOneUndoStepAndSelectAllTakesTheTopLevelObjects) {
    auto a = text("one");
    auto b = text("two");
    window->selectAll(nullptr);
    EXPECT_EQ(document->selectedObjects().size(), 2u);
    document->setSelectedObjects({a});
    const int before = steps();
    window->cut(nullptr);
    EXPECT_EQ(document->allObjects(false).size(), 1u);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(clipboard()->text(), QStringLiteral("one"));
    window->delete_(nullptr);  // nothing selected: no step
    EXPECT_EQ(steps(), before + 1);
    EXPECT_TRUE(window->perform(QStringLiteral("selectAll:"), nullptr));
    EXPECT_TRUE(window->perform(QStringLiteral("delete:"), nullptr));
    EXPECT_TRUE(document->allObjects(false).empty());
    EXPECT_EQ(steps(), before + 2);
}

TEST_F(ClipboardTest, PastedFilesBecomeImagesAndTextsAsOneStepTheLastSelected) {
    QList<QUrl> urls;
    for (const char* name : {"a.png", "b.png"}) {
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(dir.filePath(QString::fromLatin1(name))));
        urls << QUrl::fromLocalFile(dir.filePath(QString::fromLatin1(name)));
    }
    QFile note(dir.filePath(QStringLiteral("note.txt")));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("not a picture");
    note.close();
    urls << QUrl::fromLocalFile(note.fileName());
    auto* data = new QMimeData;
    data->setUrls(urls);
    QGuiApplication::clipboard()->setMimeData(data);
    const int before = steps();
    window->paste(nullptr);
    // The engine keeps its own drawing order, so the objects are found by kind.
    std::set<std::string> imageNames;
    std::shared_ptr<NCWText> third;
    for (const auto& o : document->allObjects(false)) {
        if (auto image = std::dynamic_pointer_cast<NCWImage>(o)) imageNames.insert(image->imageName());
        if (auto t = std::dynamic_pointer_cast<NCWText>(o)) third = t;
    }
    EXPECT_EQ(imageNames, (std::set<std::string>{"a.png", "b.png"}));
    ASSERT_TRUE(third);
    EXPECT_EQ(QString::fromStdString(third->text()), note.fileName());
    // Each pasted object in turn becomes the only one selected: the last stays.
    ASSERT_EQ(document->selectedObjects().size(), 1u);
    EXPECT_TRUE(*document->selectedObjects().front() == *third);
    EXPECT_EQ(steps(), before + 1);

    // A link copied from a web page names no file: its text is what pastes.
    auto* link = new QMimeData;
    link->setUrls({QUrl(QStringLiteral("https://example.com/a.png"))});
    link->setText(QStringLiteral("https://example.com/a.png"));
    QGuiApplication::clipboard()->setMimeData(link);
    window->paste(nullptr);
    ASSERT_EQ(document->selectedObjects().size(), 1u);
    auto linkText = std::dynamic_pointer_cast<NCWText>(document->selectedObjects().front());
    ASSERT_TRUE(linkText);
    EXPECT_EQ(linkText->text(), "https://example.com/a.png");
    EXPECT_EQ(steps(), before + 2);
}

// Data under the editor's own type from which no object can be made (another
// program's, or cut short) pastes nothing: no step is recorded and the
// selection stays. It once recorded a step that changed nothing and left
// nothing selected.
TEST_F(ClipboardTest, OwnDataThatMakesNoObjectPastesNothing) {
    auto kept = text("kept");
    document->setSelectedObjects({kept});
    window->copy(nullptr);
    const QByteArray copied = clipboard()->data(QString::fromLatin1(TVPasteboardTypeNCWObject));
    ASSERT_FALSE(copied.isEmpty());
    for (const QByteArray& broken : {QByteArray("<<<not a label"), copied.left(copied.size() / 2)}) {
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(TVPasteboardTypeNCWObject), broken);
        QGuiApplication::clipboard()->setMimeData(data);
        const int before = steps();
        window->paste(nullptr);
        EXPECT_EQ(steps(), before) << broken.left(20).constData();
        EXPECT_EQ(document->allObjects(false).size(), 1u);
        ASSERT_EQ(document->selectedObjects().size(), 1u);
        EXPECT_TRUE(*document->selectedObjects().front() == *kept);
    }
}

// A PDF file copied in the file manager pastes as the picture of its first
// page, as the same file dropped on the label or inserted as an image does,
// on the label and into each chosen cell; it once pasted as a text holding
// the file's path.
TEST_F(ClipboardTest, APastedPdfFileIsThePictureOfItsFirstPage) {
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    {
        QPdfWriter writer(path);
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(40, 20), QPageSize::Millimeter));
        QPainter p(&writer);
        p.fillRect(QRect(10, 10, 40, 20), Qt::black);
    }
    auto copyFile = [&] {
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(path)});
        QGuiApplication::clipboard()->setMimeData(data);
    };
    auto isPage = [](const std::shared_ptr<NCWObject>& o) {
        auto image = std::dynamic_pointer_cast<NCWImage>(o);
        return image && image->imageName() == "page.pdf";
    };
    copyFile();
    window->paste(nullptr);
    ASSERT_EQ(document->allObjects(false).size(), 1u);
    EXPECT_TRUE(isPage(document->allObjects(false).front()));

    auto table = tableWithCells(2);
    ASSERT_TRUE(table);
    window->labelViewController->ngxView->setEditMode(NGXView::SelectTableCells{});
    const auto chosen = table->selectedCells;
    copyFile();
    window->paste(nullptr);
    for (const auto& cell : chosen) EXPECT_TRUE(isPage(cell->object()));
}

TEST_F(ClipboardTest, SpreadsheetCellsBecomeAQuotedCsvThatPythonReadsBack) {
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(HasiWorkPasteboardDataType), QByteArray("x"));
    data->setHtml(QStringLiteral("<table><tr><td>a,b</td><td>c</td></tr><tr><td>d</td><td>e</td></tr></table>\n"));
    data->setText(QStringLiteral("a,b\tc\nd\te\n"));
    QGuiApplication::clipboard()->setMimeData(data);
    window->addRectObject(nullptr);
    window->paste(nullptr);
    // The cells are the label's database now, with no header row. Linking
    // it starts the history anew, as a file dropped on the label does: no
    // Undo is left that would change nothing.
    ASSERT_TRUE(document->database);
    EXPECT_FALSE(document->undoManager().canUndo());
    const QString linked = QString::fromStdString(document->ngx().sheet().databaseManager().filePath());
    ASSERT_FALSE(linked.isEmpty());
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv,sys\nfor r in csv.reader(open(sys.argv[1], newline='', encoding='utf-8-sig')): "
                                 "print('|'.join(r))"),
                  linked});
    ASSERT_TRUE(python.waitForFinished(20000));
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()), QStringLiteral("a,b|c\nd|e\n"));

    // A second paste asks before the link is given up; declining keeps it.
    QStringList asked;
    MainWindowController::alertPresenter = [&](const QString& message, const QStringList&) {
        asked << message;
        return 1;
    };
    auto* again = new QMimeData;
    again->setData(QString::fromLatin1(HasiWorkPasteboardDataType), QByteArray("x"));
    again->setHtml(QStringLiteral("<table><tr><td>z</td></tr></table>\n"));
    again->setText(QStringLiteral("z\n"));
    QGuiApplication::clipboard()->setMimeData(again);
    window->paste(nullptr);
    MainWindowController::alertPresenter = {};
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(QString::fromStdString(document->ngx().sheet().databaseManager().filePath()), linked);
}

// Objects copied together come back as they were copied: each over the ones
// it covered, and each where it lay beside the others, when they are cut and
// pasted back and when they are pasted into a label of a second window.
TEST_F(ClipboardTest, PastedObjectsKeepTheirStackingAndArrangement) {
    // Pictures cover what lies under them.
    auto filled = [&](const DRect& at, Qt::GlobalColor color) {
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(color);
        std::shared_ptr<NCWImage> image;
        document->edit([&](NGXDocument& d) {
            image = d.createImageObject(picture);
            if (image) image->setObjRect(at);
            return image != nullptr;
        });
        return image;
    };
    auto print = [](NGXDocument& d) {
        const auto image = d.ngx().getPrintingImage(0);
        return image ? image->data : decltype(image->data){};
    };
    struct Case {
        const char* name;
        double x, y;  // where the white picture lies on the black one, in shares of the print area
        bool secondWindow;
    };
    const Case cases[] = {
        {"cut and pasted back, a corner shared", 0, 0, false},
        {"cut and pasted back, apart", 0.3, 0.2, false},
        {"pasted in a second window, a corner shared", 0, 0, true},
        {"pasted in a second window, apart", 0.3, 0.2, true},
    };
    for (const Case& c : cases) {
        document->deleteObjects(document->allObjects(false));
        const DRect room = document->ngx().sheet().paper().printRect();
        filled(DRect(room.origin.x, room.origin.y, room.size.width * 0.8, room.size.height * 0.8), Qt::black);
        const auto alone = print(*document);
        filled(DRect(room.origin.x + room.size.width * c.x, room.origin.y + room.size.height * c.y,
                     room.size.width * 0.3, room.size.height * 0.3),
               Qt::white);
        const auto made = print(*document);
        ASSERT_FALSE(made.empty()) << c.name;
        ASSERT_TRUE(made != alone) << c.name << ": the white picture does not show";
        window->selectAll(nullptr);
        if (!c.secondWindow) {
            window->cut(nullptr);
            ASSERT_TRUE(document->allObjects(false).empty()) << c.name;
            window->paste(nullptr);
            EXPECT_EQ(document->allObjects(false).size(), 2u) << c.name;
            EXPECT_TRUE(print(*document) == made) << c.name;
            continue;
        }
        window->copy(nullptr);
        NGXDocument* other = DocumentController::shared().newDocument();
        {
            MainWindowController second;
            second.setDocument(other);
            second.paste(nullptr);
            EXPECT_EQ(other->allObjects(false).size(), 2u) << c.name;
            EXPECT_TRUE(print(*other) == made) << c.name;
        }
        DocumentController::shared().removeDocument(*other);
    }
}

// Cells dropped on the canvas go the same way as pasted ones.
TEST_F(ClipboardTest, TheWindowTakesCellsDroppedOnTheCanvas) {
    NGXView* view = window->editingView();
    ASSERT_TRUE(view->delegate);
    QMimeData data;
    data.setData(QString::fromLatin1(HasiWorkPasteboardDataType), QByteArray("x"));
    data.setHtml(QStringLiteral("<table><tr><td>q</td><td>r</td></tr><tr><td>s</td><td>t</td></tr></table>\n"));
    data.setText(QStringLiteral("q\tr\ns\tt\n"));
    EXPECT_TRUE(view->performDrop(&data));
    EXPECT_TRUE(document->database);
}

}  // namespace

// With cells chosen, every source of Paste fills each chosen cell and adds
// nothing to the label; what a cell cannot hold stays out.
TEST_F(ClipboardTest, PasteFillsEachChosenCellFromEverySource) {
    auto table = tableWithCells(2);
    ASSERT_TRUE(table);
    window->labelViewController->ngxView->setEditMode(NGXView::SelectTableCells{});
    const auto chosen = table->selectedCells;
    auto rect = document->createRectObject();
    const std::string rectExport = document->ngx().sheet().objectManager().exportObjects({rect});
    document->deleteObjects({rect});
    document->setSelectedObjects({table});
    table->selectedCells = chosen;
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::black);
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("cell.png"))));

    auto plain = [](const char* text) {
        auto* data = new QMimeData;
        data->setText(QString::fromLatin1(text));
        return data;
    };
    auto file = [&] {
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(dir.filePath(QStringLiteral("cell.png")))});
        return data;
    };
    auto objects = [&](const std::string& exported) {
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(TVPasteboardTypeNCWObject), QByteArray::fromStdString(exported));
        return data;
    };
    struct Source {
        const char* name;
        std::function<QMimeData*()> data;
        std::function<bool(NCWObject*)> held;
    };
    const Source sources[] = {
        {"plain text", [&] { return plain("42"); },
         [](NCWObject* o) { auto* t = dynamic_cast<NCWText*>(o); return t && t->text() == "42"; }},
        {"a picture file", file,
         [](NCWObject* o) { auto* i = dynamic_cast<NCWImage*>(o); return i && i->imageName() == "cell.png"; }},
        {"a copied rectangle", [&] { return objects(rectExport); },
         [](NCWObject* o) { return dynamic_cast<NCWImage*>(o) != nullptr; }},
    };
    for (const Source& source : sources) {
        QGuiApplication::clipboard()->setMimeData(source.data());
        const int before = steps();
        window->paste(nullptr);
        EXPECT_EQ(steps(), before + 1) << source.name;
        EXPECT_EQ(document->allObjects(false).size(), 1u) << source.name;
        EXPECT_EQ(document->selectedObjects().front(), table) << source.name;
        for (const auto& cell : chosen) {
            auto held = cell->object();
            EXPECT_TRUE(held && source.held(held.get())) << source.name;
            if (held) {
                const DRect c = cell->size(), o = held->objRect();
                EXPECT_TRUE(o.origin.x >= c.origin.x && o.origin.x + o.size.width <= c.origin.x + c.size.width + 1)
                    << source.name;
            }
        }
        table->selectedCells = chosen;
    }
}

// Text from another program longer than a text object holds pastes as its
// leading characters, onto the label and into chosen cells alike: the engine
// refuses a longer text whole, and the paste once left an empty text.
TEST_F(ClipboardTest, TextLongerThanATextHoldsPastesItsLeadingCharacters) {
    // Two-character clusters at the end tell characters from code units.
    const QString words = QString(QLatin1Char('x')).repeated(NCWText::MAX_TEXT_LENGTH - 2) +
                          QString::fromUtf8("e\u0301\u00e9") + QStringLiteral("tail past the end");
    const std::string kept = words.left(NCWText::MAX_TEXT_LENGTH + 1).toStdString();
    auto* data = new QMimeData;
    data->setText(words);
    QGuiApplication::clipboard()->setMimeData(data);
    window->paste(nullptr);
    ASSERT_EQ(document->selectedObjects().size(), 1u);
    auto pasted = std::dynamic_pointer_cast<NCWText>(document->selectedObjects().front());
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->text(), kept);

    document->deleteObjects(document->allObjects(false));
    auto table = tableWithCells(2);
    ASSERT_TRUE(table);
    window->labelViewController->ngxView->setEditMode(NGXView::SelectTableCells{});
    const auto chosen = table->selectedCells;
    auto* again = new QMimeData;
    again->setText(words);
    QGuiApplication::clipboard()->setMimeData(again);
    window->paste(nullptr);
    for (const auto& cell : chosen) {
        auto held = std::dynamic_pointer_cast<NCWText>(cell->object());
        ASSERT_TRUE(held);
        EXPECT_EQ(held->text(), kept);
    }
}

namespace {

class ParameterListener : public QObject, public NGXDocumentDelegate {
public:
    int heard = 0;
    void ngxDocumentDidChangeSelectedObjectsParameter(NGXDocument&, const ObjectList&) override { ++heard; }
};

// Text pasted into the text of a table cell being edited is fitted to the
// cell as the same text typed is; it once kept its size and ran out of the
// cell, and the panels went on showing the size from before the paste.
TEST_F(ClipboardTest, TextPastedIntoACellBeingEditedIsFittedAsTypedText) {
    const QString lines = QStringLiteral("line one\nline two\nline three\nline four");
    NGXView& view = *window->editingView();
    auto cellText = [&] {
        auto table = tableWithCells(1);
        if (!table) return std::shared_ptr<NCWText>();
        ngxview::fillTextObjectIfEmpty(table->selectedCells, *document);
        view.setEditMode(NGXView::SelectTableCells{});
        auto t = std::dynamic_pointer_cast<NCWText>(table->selectedCells.front()->object());
        if (t) view.startTextEdit(t, 0);
        return t;
    };
    auto typed = cellText();
    ASSERT_TRUE(typed);
    for (const QString& line : lines.split('\n')) {
        if (line != lines.section('\n', 0, 0)) QTest::keyClick(&view, Qt::Key_Return);
        QTest::keyClicks(&view, line);
    }
    view.stopTextEdit();

    auto pasted = cellText();
    ASSERT_TRUE(pasted);
    auto* m = new QMimeData;
    m->setText(lines);
    QGuiApplication::clipboard()->setMimeData(m);
    ParameterListener listener;
    document->addDelegate(&listener);
    window->paste(nullptr);
    EXPECT_GT(listener.heard, 0) << "the panels hear of the paste";
    view.stopTextEdit();
    EXPECT_EQ(pasted->text(), typed->text());
    EXPECT_EQ(pasted->fontSize(), typed->fontSize());
}

}  // namespace
