// Where objects land on labels of several sizes: every kind inserted one
// after the other lies inside the print area and, where the label has room,
// beside or below what is already there; objects copied on a long label and
// pasted into a window of another size are brought inside its print area,
// larger ones shrunk in their proportions, a design shrunk as a whole with
// its texts' sizes; a picture keeps its own size; a
// file that is no picture inserts nothing and says which file it was.
#include "WindowTestSupport.h"

#include "Document/DocumentAlerts.h"
#include "MainWindow/TagNumber.h"
#include "NCWPaper.h"
#include "NCWSheet.h"
#include "NGXView.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWDatetime.h"
#include "Object/NCWFrame.h"
#include "Object/NCWImage.h"
#include "Object/NCWRect.h"
#include "Object/NCWTableCell.h"
#include "Object/NCWText.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <QTemporaryDir>

#include <map>
#include <optional>

namespace placement_test {

struct Label {
    const char* name;
    NCWPrinter printer;
    NCWMedia media;
    double lengthMm;  // 0: the medium's own
    NCWPaperOrientation orientation;
};

const Label kLabels[] = {
    {"29 mm tape, portrait", NCWPrinter::HV_620W, NCWMedia::HV_29mm, 0, NCWPaperOrientation::Portrait},
    {"29 mm tape, landscape", NCWPrinter::HV_620W, NCWMedia::HV_29mm, 0, NCWPaperOrientation::Landscape},
    {"62 x 100 mm, portrait", NCWPrinter::HV_620W, NCWMedia::HV_62mm_100mm, 0, NCWPaperOrientation::Portrait},
    {"62 x 100 mm, landscape", NCWPrinter::HV_620W, NCWMedia::HV_62mm_100mm, 0, NCWPaperOrientation::Landscape},
    {"12 mm tape, portrait", NCWPrinter::NX_S140W, NCWMedia::NX_12mm, 0, NCWPaperOrientation::Portrait},
    {"12 mm tape, landscape", NCWPrinter::NX_S140W, NCWMedia::NX_12mm, 0, NCWPaperOrientation::Landscape},
    {"62 x 323 mm, portrait", NCWPrinter::HV_620W, NCWMedia::HV_62mm, 323, NCWPaperOrientation::Portrait},
    {"62 x 323 mm, landscape", NCWPrinter::HV_620W, NCWMedia::HV_62mm, 323, NCWPaperOrientation::Landscape},
};

void useLabel(NGXDocument& document, const Label& label) {
    for (const auto& o : document.allObjects(false)) document.ngx().sheet().objectManager().deleteObject(*o);
    document.changePrinter(label.printer);
    NCWPaper& paper = document.ngx().sheet().paper();
    paper.setMedia(label.media);
    if (label.lengthMm > 0) {
        paper.setAutoLength(false);
        paper.setPaperLength(NCWPaper::convertMMToPixel(label.lengthMm));
    }
    paper.setOrientation(label.orientation);
}

// The print area a box must keep to: along a label that grows with its
// contents only its start.
struct Area {
    DRect r;
    bool growsAcross = false, growsDown = false;
    explicit Area(NCWPaper& paper) : r(paper.printRect()) {
        if (paper.autoLength()) {
            growsAcross = paper.orientation().value() == NCWPaperOrientation::Landscape;
            growsDown = !growsAcross;
        }
    }
    bool holds(const DRect& b) const {
        const double slack = 1;  // engine units, 1/720 inch
        return b.origin.x >= r.origin.x - slack && b.origin.y >= r.origin.y - slack &&
               (growsAcross || b.origin.x + b.size.width <= r.origin.x + r.size.width + slack) &&
               (growsDown || b.origin.y + b.size.height <= r.origin.y + r.size.height + slack);
    }
};

std::string mm(const DRect& b) {
    auto v = [](double u) { return std::to_string(int(NCWPaper::convertPixelToMM(u) * 10 + 0.5) / 10.0).substr(0, 5); };
    return "(" + v(b.origin.x) + ", " + v(b.origin.y) + ", " + v(b.size.width) + " x " + v(b.size.height) + " mm)";
}

bool covers(const DRect& a, const DRect& b) {
    const double slack = 1;
    return a.origin.x < b.origin.x + b.size.width - slack && b.origin.x < a.origin.x + a.size.width - slack &&
           a.origin.y < b.origin.y + b.size.height - slack && b.origin.y < a.origin.y + a.size.height - slack;
}

// Whether a box of `size` had room in the area beside or below the earlier
// boxes (tried at the area's corner and the right and bottom edges of each).
bool hadRoom(const Area& area, const DSize& size, const std::vector<DRect>& earlier) {
    std::vector<double> xs{area.r.origin.x}, ys{area.r.origin.y};
    for (const DRect& e : earlier) {
        xs.push_back(e.origin.x + e.size.width);
        ys.push_back(e.origin.y + e.size.height);
    }
    for (double y : ys)
        for (double x : xs) {
            const DRect box(x, y, size.width, size.height);
            if (area.holds(box) && std::none_of(earlier.begin(), earlier.end(), [&](const DRect& e) { return covers(box, e); }))
                return true;
        }
    return false;
}

class PlacementTest : public DocumentWindowTest {
protected:
    void SetUp() override {
        DocumentWindowTest::SetUp();
        QImage picture(120, 80, QImage::Format_RGB32);
        picture.fill(Qt::red);
        smallPicture = dir.filePath(QStringLiteral("small.png"));
        ASSERT_TRUE(picture.save(smallPicture));
    }
    std::shared_ptr<NCWObject> selected() {
        return document->selectedObjects().empty() ? nullptr : document->selectedObjects().front();
    }
    // Every kind the Insert commands put on the label, by its command; the
    // text last, whose frame the label gives it as it is made.
    std::vector<std::pair<const char*, std::function<void()>>> inserts(MainWindowController& w) {
        return {
            {"rectangle", [&] { w.addRectObject(nullptr); }},
            {"table", [&] { w.addTable(tagged(400)); }},
            {"date", [&] { w.addTimestamp(tagged(300)); }},
            {"calendar", [&] { w.addNormal(nullptr); }},
            {"picture", [&] { w.addImage(smallPicture, InsertTargetMode::Label); }},
            {"barcode",
             [&] {
                 auto barcode = document->createBarcodeObject();
                 barcode->setBcdProtocol(7);
                 barcode->setData("AB128");
                 w.insertBarcode(barcode, InsertTargetMode::Label);
             }},
            {"symbol", [&] { w.addSymbol(TagNumber::Symbol::NX_Dingbats1, InsertTargetMode::Label); }},
            {"arranged text", [&] { w.insertArrangeText(QStringLiteral("Arc"), 0, InsertTargetMode::Label); }},
            {"ellipse", [&] { w.addEllipseObject(nullptr); }},
            {"frame", [&] { w.addFrameObject(nullptr); }},
            {"text",
             [&] {
                 w.addTextObject(nullptr);
                 if (auto text = std::dynamic_pointer_cast<NCWText>(selected())) text->setText("Hello");
                 w.editingView()->stopTextEdit();
             }},
        };
    }

    QTemporaryDir dir;
    QString smallPicture;
};

// The barcode on a portrait 29 mm tape once stood 8 mm past the tape's edge,
// and on a die-cut label the table, date and calendar each took the whole
// print area over what was there.
TEST_F(PlacementTest, EveryKindInsertedLiesInsideThePrintAreaAndInFreeSpaceWhereThereIsRoom) {
    for (const Label& label : kLabels) {
        SCOPED_TRACE(label.name);
        useLabel(*document, label);
        const Area area(document->ngx().sheet().paper());
        std::vector<DRect> earlier;
        for (auto& [kind, insert] : inserts(*window)) {
            SCOPED_TRACE(kind);
            const size_t before = document->allObjects(false).size();
            insert();
            ASSERT_EQ(document->allObjects(false).size(), before + 1);
            std::shared_ptr<NCWObject> made = selected();
            ASSERT_TRUE(made);
            const DRect box = made->objRect();
            // A text's frame follows the tape's own width (its font fills
            // it), so only its start is held to the print area.
            const DRect held = std::string(kind) == "text" ? DRect(box.origin.x, box.origin.y, 0, 0) : box;
            EXPECT_TRUE(area.holds(held)) << mm(box) << " in " << mm(area.r);
            if (std::dynamic_pointer_cast<NCWFrame>(made)) continue;
            for (const DRect& e : earlier) {
                if (covers(box, e)) {
                    EXPECT_FALSE(hadRoom(area, box.size, earlier))
                        << mm(box) << " covers " << mm(e) << " though there was room";
                }
            }
            if (std::dynamic_pointer_cast<NCWImage>(made)) {
                // 120 x 80 pixels without a resolution: 120 x 80 points.
                EXPECT_LE(box.size.width, 1200 + 1) << mm(box);
                EXPECT_LE(box.size.height, 800 + 1) << mm(box);
                EXPECT_NEAR(box.size.width / box.size.height, 1.5, 0.02) << mm(box);
            }
            earlier.push_back(box);
        }
    }
}

// On a die-cut label, or a tape of fixed length, a new text is given a fixed
// frame as large as the print area (in landscape) or five lines high, its
// lines laid out in the middle. What is inserted after it once took the
// whole print area over the text.
TEST_F(PlacementTest, ObjectsInsertedAfterATextInAFixedFrameLeaveItsLinesAndEachOtherFree) {
    const std::vector<std::string> after{"barcode", "table", "date", "calendar", "picture"};
    for (const Label& label : {kLabels[2], kLabels[3], kLabels[6], kLabels[7]}) {
        SCOPED_TRACE(label.name);
        useLabel(*document, label);
        const Area area(document->ngx().sheet().paper());
        auto all = inserts(*window);
        auto by = [&](const std::string& kind) {
            return std::find_if(all.begin(), all.end(), [&](const auto& i) { return kind == i.first; })->second;
        };
        by("text")();
        auto text = std::dynamic_pointer_cast<NCWText>(selected());
        ASSERT_TRUE(text);
        std::vector<std::pair<std::string, DRect>> taken{{"the text's lines", text->innerRect()}};
        for (const std::string& kind : after) {
            SCOPED_TRACE(kind);
            by(kind)();
            std::shared_ptr<NCWObject> made = selected();
            ASSERT_TRUE(made && !(*made == *text));
            const DRect box = made->objRect();
            EXPECT_TRUE(area.holds(box)) << mm(box) << " in " << mm(area.r);
            for (const auto& [what, t] : taken) EXPECT_FALSE(covers(box, t)) << mm(box) << " covers " << what << " " << mm(t);
            taken.emplace_back(kind, box);
        }
    }
}

// A text copied at about 7 inches along a 12.7 inch label once stood at 7
// inches on a 2.4 inch label too, off it; and what was pasted landed on what
// had been pasted before it though the label had room.
TEST_F(PlacementTest, ObjectsCopiedAlongALongLabelArePastedInsideALabelOfAnotherSize) {
    useLabel(*document, {"long", NCWPrinter::HV_620W, NCWMedia::HV_62mm, 323, NCWPaperOrientation::Landscape});
    const double far = NCWPaper::convertInchToPixel(7);
    struct Copied {
        const char* kind;
        std::shared_ptr<NCWObject> object;
    };
    std::vector<Copied> copied;
    for (auto& [kind, insert] : inserts(*window)) {
        if (std::string(kind) == "frame") continue;
        insert();
        std::shared_ptr<NCWObject> made = selected();
        ASSERT_TRUE(made) << kind;
        const DRect box = made->objRect();
        made->moveByDistance({far - box.origin.x, 0});
        copied.push_back({kind, made});
    }
    // One table as long as the label: larger than every other label.
    window->addTable(tagged(400));
    auto long_ = selected();
    long_->setObjRect(DRect(long_->objRect().origin.x, long_->objRect().origin.y, NCWPaper::convertInchToPixel(12),
                            long_->objRect().size.height));
    copied.push_back({"label-long table", long_});

    MainWindowController second;
    NGXDocument* other = DocumentController::shared().newDocument();
    second.setDocument(other);
    for (const Label& label : kLabels) {
        SCOPED_TRACE(label.name);
        useLabel(*other, label);
        const Area area(other->ngx().sheet().paper());
        std::vector<DRect> earlier;
        for (const Copied& c : copied) {
            SCOPED_TRACE(c.kind);
            const DRect was = c.object->objRect();
            document->setSelectedObjects({c.object});
            window->copy(nullptr);
            const size_t before = other->allObjects(false).size();
            second.paste(nullptr);
            ASSERT_EQ(other->allObjects(false).size(), before + 1);
            ASSERT_EQ(other->selectedObjects().size(), 1u);
            const DRect box = other->selectedObjects().front()->objRect();
            EXPECT_TRUE(area.holds(box)) << mm(box) << " in " << mm(area.r);
            // Off what was pasted before it, where the label has room; a
            // text keeps the frame the label gives it, and what it takes is
            // where its lines lie.
            const auto text = std::dynamic_pointer_cast<NCWText>(other->selectedObjects().front());
            if (!text) {
                for (const DRect& e : earlier) {
                    if (covers(box, e)) {
                        EXPECT_FALSE(hadRoom(area, box.size, earlier))
                            << mm(box) << " covers " << mm(e) << " though there was room";
                    }
                }
            }
            earlier.push_back(text ? text->innerRect() : box);
            // Shrunk where larger, in its proportions; a text keeps its
            // font and so its own frame, a barcode its modules, and a
            // table grows no thinner than its rows can be.
            const std::string kind = c.kind;
            if (kind != "text" && kind != "barcode" && kind.find("table") == std::string::npos) {
                EXPECT_NEAR(box.size.width / box.size.height, was.size.width / was.size.height,
                            0.03 * was.size.width / was.size.height)
                    << mm(was) << " became " << mm(box);
            }
        }
    }
    second.setDocument(nullptr);
    DocumentController::shared().removeDocument(*other);
}

// A design of every kind with a text of four lines, copied from a 62 x 100
// mm label and pasted on a 1.1 x 1.6 inch one, is shrunk as a whole: its
// texts (and a table cell's) once kept their sizes in the smaller frames,
// and in every frame mode but the two whose frame follows the text their
// lines ran past the frame over what stood beside it.
TEST_F(PlacementTest, ADesignPastedOnASmallerLabelIsTheSameDesignSmaller) {
    MainWindowController second;
    NGXDocument* other = DocumentController::shared().newDocument();
    second.setDocument(other);
    const Label small{"1.1 x 1.6 in", NCWPrinter::HV_620W, NCWMedia::HV_29mm_42mm, 0,
                      NCWPaperOrientation::Landscape};
    for (NCWTextControl mode : {NCWTextControl::FIXEDFRAME, NCWTextControl::LONGTEXT, NCWTextControl::AUTOLEN,
                                NCWTextControl::FREE, NCWTextControl::LONGTEXTFIXED}) {
        SCOPED_TRACE("frame mode " + std::to_string(mode.rawValue()));
        useLabel(*document, kLabels[3]);
        auto all = inserts(*window);
        auto by = [&](const std::string& kind) {
            return std::find_if(all.begin(), all.end(), [&](const auto& i) { return kind == i.first; })
                ->second;
        };
        // Each at a place of its own on the larger label, none covering another.
        const std::vector<std::pair<std::string, DRect>> design{
            {"text", {100, 60, 1300, 840}},           {"table", {1450, 60, 1250, 840}},
            {"date", {100, 950, 800, 350}},           {"calendar", {950, 950, 750, 750}},
            {"picture", {1750, 950, 450, 300}},       {"barcode", {1750, 1330, 0, 0}},
            {"arranged text", {2250, 950, 450, 450}}, {"rectangle", {100, 1350, 800, 350}}};
        std::map<std::string, std::shared_ptr<NCWObject>> made;
        for (const auto& [kind, at] : design) {
            by(kind)();
            auto o = selected();
            ASSERT_TRUE(o) << kind;
            if (auto text = std::dynamic_pointer_cast<NCWText>(o)) {
                text->setText("First line of text\nSecond line here\nThird line\nFourth");
                text->setFontSize(12);
                text->setControl(mode);
            }
            const DRect r = o->objRect();
            // A barcode keeps its modules, a text whose frame follows it its size.
            const bool follows = mode == NCWTextControl::FREE || mode == NCWTextControl::AUTOLEN;
            if (kind == "barcode" || (kind == "text" && follows))
                o->moveByDistance({at.origin.x - r.origin.x, at.origin.y - r.origin.y});
            else
                o->setObjRect(at);
            made[kind] = o;
        }
        auto table = std::dynamic_pointer_cast<NCWTable>(made["table"]);
        ASSERT_TRUE(table);
        auto cellText = document->createTextObject([](const std::shared_ptr<NCWObject>&, NCWNgx&) {});
        cellText->setText("Cell");
        table->cell(1, 1, true)->assignObject(*cellText);
        table->updateSize();
        // What shows a text's size: the height of its lines.
        auto linesOf = [](NCWTable* t, const std::shared_ptr<NCWObject>& o) -> std::shared_ptr<NCWText> {
            if (t) return std::dynamic_pointer_cast<NCWText>(t->cell(1, 1, true)->object());
            return std::dynamic_pointer_cast<NCWText>(o);
        };
        const double textLines = linesOf(nullptr, made["text"])->innerRect().size.height;
        const double cellLines = linesOf(table.get(), nullptr)->innerRect().size.height;
        const int64_t dateSize =
            std::dynamic_pointer_cast<NCWDatetime>(made["date"])->fontProperty().fontSize;
        const double rectangleWidth = made["rectangle"]->objRect().size.width;

        document->setSelectedObjects(document->allObjects(false));
        window->copy(nullptr);
        useLabel(*other, small);
        second.paste(nullptr);
        ASSERT_EQ(other->allObjects(false).size(), design.size());
        std::map<std::string, std::shared_ptr<NCWObject>> pasted;
        for (const auto& o : other->allObjects(false)) {
            if (std::dynamic_pointer_cast<NCWRect>(o))
                pasted["rectangle"] = o;
            else if (std::dynamic_pointer_cast<NCWText>(o))
                pasted["text"] = o;
            else if (std::dynamic_pointer_cast<NCWTable>(o))
                pasted["table"] = o;
            else if (std::dynamic_pointer_cast<NCWDatetime>(o))
                pasted["date"] = o;
        }
        ASSERT_EQ(pasted.size(), 4u);
        const double s = pasted["rectangle"]->objRect().size.width / rectangleWidth;
        ASSERT_LT(s, 0.5);
        auto pastedText = linesOf(nullptr, pasted["text"]);
        auto pastedCell = linesOf(std::dynamic_pointer_cast<NCWTable>(pasted["table"]).get(), nullptr);
        ASSERT_TRUE(pastedText && pastedCell);
        EXPECT_NEAR(pastedText->innerRect().size.height / textLines, s, 0.05 * s);
        EXPECT_NEAR(pastedCell->innerRect().size.height / cellLines, s, 0.05 * s);
        EXPECT_NEAR(double(std::dynamic_pointer_cast<NCWDatetime>(pasted["date"])->fontProperty().fontSize) /
                        dateSize,
                    s, 0.05 * s);
        // The lines stay inside the text's frame.
        const DRect frame = pastedText->objRect(), lines = pastedText->innerRect();
        EXPECT_LE(lines.size.width, frame.size.width + 1) << mm(lines) << " in " << mm(frame);
        EXPECT_LE(lines.size.height, frame.size.height + 1) << mm(lines) << " in " << mm(frame);
    }
    second.setDocument(nullptr);
    DocumentController::shared().removeDocument(*other);
}

// A wide picture dropped from another program, file or picture data, again
// and again: each lies inside the print area, off the ones before it.
TEST_F(PlacementTest, ADroppedPictureLiesInsideThePrintAreaInItsProportions) {
    QImage wide(2400, 300, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    const QString path = dir.filePath(QStringLiteral("wide.png"));
    ASSERT_TRUE(wide.save(path));
    for (const Label& label : kLabels) {
        SCOPED_TRACE(label.name);
        useLabel(*document, label);
        const Area area(document->ngx().sheet().paper());
        QMimeData asFile, asPicture;
        asFile.setUrls({QUrl::fromLocalFile(path)});
        asPicture.setImageData(wide);
        std::vector<DRect> earlier;
        for (QMimeData* data : {&asFile, &asPicture, &asFile}) {
            ASSERT_TRUE(window->editingView()->performDrop(data));
            ASSERT_EQ(document->selectedObjects().size(), 1u);
            const DRect box = document->selectedObjects().front()->objRect();
            EXPECT_TRUE(area.holds(box)) << mm(box) << " in " << mm(area.r);
            EXPECT_NEAR(box.size.width / box.size.height, 8.0, 0.25) << mm(box);
            // Off the pictures dropped before it where the label has room.
            for (const DRect& e : earlier) {
                if (covers(box, e)) {
                    EXPECT_FALSE(hadRoom(area, box.size, earlier)) << mm(box) << " covers " << mm(e);
                }
            }
            earlier.push_back(box);
        }
    }
}

TEST_F(PlacementTest, AFileThatIsNoPictureInsertsNothingAndNamesTheFile) {
    QStringList told;
    DocumentAlerts::setPresenter([&](QWidget*, const QString& text) { told << text; });
    const QString fake = dir.filePath(QStringLiteral("notes.png"));
    QFile file(fake);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("these are words, not a picture\n");
    file.close();
    const int before = steps();
    for (InsertTargetMode mode : {InsertTargetMode::Label, InsertTargetMode::TableCell}) {
        if (mode == InsertTargetMode::TableCell) tableWithCells(2);
        const size_t objects = document->allObjects(true).size();
        const int stepsBefore = steps();
        told.clear();
        window->addImage(fake, mode);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        EXPECT_EQ(document->allObjects(true).size(), objects);
        EXPECT_EQ(steps(), stepsBefore);
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told.front().contains(QStringLiteral("notes.png"))) << told.front().toStdString();
    }
    // A real picture says nothing.
    told.clear();
    window->addImage(smallPicture, InsertTargetMode::Label);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(told.isEmpty());
    EXPECT_GT(steps(), before);
    DocumentAlerts::setPresenter({});
}

}  // namespace placement_test
