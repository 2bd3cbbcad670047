// Selection, observers, scale, the printer's full-colour flag and print resolution.
#include "DocumentTestSupport.h"
#include "LabelColor/ColorSelectButton.h"

#include "Object/NCWRect.h"
#include "Object/NCWTable.h"
#include "Object/NCWTableCell.h"

#include <QColorDialog>
#include <QPointer>

using namespace doc_test;
using ObjectList = NGXDocument::ObjectList;

namespace {

// One notification, cut down to which call it was and the lengths of its three lists. Lengths are
// enough here because each step of the test changes the selection by a known number of objects.
struct Call {
    std::string what;
    size_t selected = 0, added = 0, removed = 0;
};

// Logs both calls into one list in order of arrival, so a "will" that came after its "did", or
// came alone, would show up as a wrong entry.
class Recorder : public QObject, public NGXDocumentDelegate {
public:
    std::vector<Call> calls;
    // Optional hook, run inside the did-change call after the entry is logged. It lets a test look
    // at the document's state at the moment observers hear of the change.
    std::function<void(NGXDocument&)> onDidChange;
    void ngxDocumentWillChangeSelectedObjects(NGXDocument& d, const ObjectList& s, const ObjectList& a,
                                              const ObjectList& r) override {
        // The list passed in is the selection as it stands during the call, so a "will" entry
        // holds the old count and a "did" entry the new one.
        EXPECT_EQ(d.selectedObjects().size(), s.size());  // still the old selection
        calls.push_back({"will", s.size(), a.size(), r.size()});
    }
    void ngxDocumentDidChangeSelectedObjects(NGXDocument& d, const ObjectList& s, const ObjectList& a,
                                             const ObjectList& r) override {
        EXPECT_EQ(d.selectedObjects().size(), s.size());
        calls.push_back({"did", s.size(), a.size(), r.size()});
        if (onDidChange) onDidChange(d);
    }
};

// Follows only the did-change requirement.
class DidOnly : public QObject, public NGXDocumentDelegate {
public:
    // The will-change call is left to the interface's own body, so this observer counts one per
    // change where Recorder logs two entries.
    int did = 0;
    void ngxDocumentDidChangeSelectedObjects(NGXDocument&, const ObjectList&, const ObjectList&, const ObjectList&) override {
        ++did;
    }
};

}  // namespace

class SelectionTest : public DocumentTest {};

TEST_F(SelectionTest, ObserversHearOfRealChangesOnlyWithTheAddedAndRemovedObjects) {
    NGXDocument doc;
    auto a = doc.createRectObject();
    auto b = doc.createRectObject();
    ASSERT_TRUE(a && b);
    Recorder rec;
    DidOnly didOnly;
    doc.addDelegate(&rec);
    doc.addDelegate(&rec);  // twice: still told once
    doc.addDelegate(&didOnly);
    {
        Recorder gone;
        // This observer lives on the stack and dies at the closing brace. If the document still
        // held it, the first selection below would call into a dead object.
        doc.addDelegate(&gone);
    }  // destroyed observers drop out

    // Creating the rectangles must have left the selection empty: the first expected entry is a
    // "will" with 0 selected and 1 added.
    doc.setSelectedObjects({a});
    doc.setSelectedObjects({a});  // the same list tells nobody
    doc.setSelectedObjects({a, b});
    doc.setSelectedObjects({b, a});  // a reordering: both calls, empty lists
    // A new wrapper of the same engine object is the same object.
    doc.setSelectedObjects({doc.allObjects(false)[0], doc.allObjects(false)[1]});

    // Going from {a} to {a, b} gives "will" 1, 1, 0 and then "did" 2, 1, 0: the selected count
    // moves between the two calls, while the added and removed counts stay the same. The
    // reordering gives 2, 0, 0 both times.
    const std::vector<std::tuple<std::string, size_t, size_t, size_t>> want = {
        {"will", 0, 1, 0}, {"did", 1, 1, 0}, {"will", 1, 1, 0}, {"did", 2, 1, 0}, {"will", 2, 0, 0}, {"did", 2, 0, 0}};
    // The table covers the first three real changes, two calls each. The size has to be checked
    // before the loop indexes into the log.
    ASSERT_GE(rec.calls.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const auto& [what, s, ad, r] = want[i];
        EXPECT_EQ(rec.calls[i].what, what) << i;
        EXPECT_EQ(rec.calls[i].selected, s) << i;
        EXPECT_EQ(rec.calls[i].added, ad) << i;
        EXPECT_EQ(rec.calls[i].removed, r) << i;
    }
    // Two log entries make one change, so six entries mean three did-change calls.
    EXPECT_EQ(didOnly.did, static_cast<int>(rec.calls.size() / 2));
}

TEST_F(SelectionTest, DeselectingATableEmptiesItsCellSelectionBeforeObserversHear) {
    NGXDocument doc;
    auto table = doc.createTableObject(2, 2);
    auto other = doc.createTableObject(1, 2);
    ASSERT_TRUE(table && other);
    table->selectedCells = table->allCells();
    other->selectedCells = other->allCells();
    doc.setSelectedObjects({table, other});
    Recorder rec;
    // A 2 by 2 table has at most four cells to select, so 99 can only remain if the hook never
    // ran, and the check then fails.
    size_t cellsSeen = 99;
    rec.onDidChange = [&](NGXDocument&) { cellsSeen = table->selectedCells.size(); };
    // Added after both tables are selected, so the hook runs for the deselection and not for the
    // set-up.
    doc.addDelegate(&rec);
    doc.setSelectedObjects({other});
    EXPECT_EQ(cellsSeen, 0u);
    EXPECT_FALSE(other->selectedCells.empty());  // still selected, keeps its cells
}

TEST_F(SelectionTest, ScaleKeepsTheHandlesOneSizeOnScreen) {
    NGXDocument doc;
    // Scale times side is 48 in each pair: 2.0 * 24, 0.5 * 96 and 1.0 * 48. The handle shrinks in
    // label units as the view is enlarged. These factors are powers of two, so exact comparison of
    // the doubles holds.
    for (const auto& [scale, side] : std::vector<std::pair<double, double>>{{2.0, 24}, {0.5, 96}, {1.0, 48}}) {
        doc.setScale(scale);
        EXPECT_EQ(doc.ngx().handleSize().width, side) << scale;
        EXPECT_EQ(doc.ngx().handleSize().height, side) << scale;
    }
}

TEST_F(SelectionTest, HandleAndObjectFrameColoursAreTheDocumentsConstants) {
    struct Case {
        const char* name;
        const NCWColor& colour;
        int red, green, blue;
    };
    const Case cases[] = {
        {"HandleFrameColor", NGXDocument::HandleFrameColor, 255, 255, 255},
        {"HandleFillColor", NGXDocument::HandleFillColor, 64, 112, 245},
        {"ObjectFrameColor", NGXDocument::ObjectFrameColor, 230, 230, 230},
    };
    for (const Case& c : cases) {
        const auto rgb = c.colour.rgbIntValue();
        EXPECT_EQ(rgb.red, c.red) << c.name;
        EXPECT_EQ(rgb.green, c.green) << c.name;
        EXPECT_EQ(rgb.blue, c.blue) << c.name;
    }
    // Goes through NCWColor's own equality as well, which the three channel numbers above do not
    // exercise.
    EXPECT_TRUE(NGXDocument::HandleFrameColor == NCWColor::named(NCWColor::WHITE));
}

TEST_F(SelectionTest, OnlyTheFullColourModelIsAirprint) {
    NGXDocument doc;
    // One document goes through all the printers, so the flag must follow each change and drop
    // again for a model that comes after XU_300W.
    for (NCWPrinter p : NCWPrinter::values()) {
        doc.changePrinter(p);
        EXPECT_EQ(doc.isAirprint(), p == NCWPrinter::XU_300W) << p.modelName();
    }
}

TEST_F(SelectionTest, PrintResolutionFollowsTheShapeOfEachModelsEntries) {
    NGXDocument doc;
    for (NCWPrinter p : NCWPrinter::values()) {
        doc.changePrinter(p);
        // Read again after each change of printer, because the entries belong to the current
        // model.
        const std::vector<DSize> list = doc.ngx().getCurrentPrinterResolutionList();
        for (PrintResolution c : {PrintResolution::Low, PrintResolution::Normal, PrintResolution::High}) {
            // Kept because a model may have no entry of the wanted shape, and setting that case
            // must then leave the paper's resolution as it was.
            const DSize before = doc.ngx().sheet().paper().resolution();
            const std::optional<DSize> v = c.value(doc.ngx());
            doc.setPrintResolution(c);
            const DSize after = doc.ngx().sheet().paper().resolution();
            if (!v) {
                EXPECT_EQ(after, before) << p.modelName();
                continue;
            }
            // Low stands for an entry wider than high, High for one higher than wide, and Normal
            // for a square one. An entry of 300 by 600, for example, would be High. If several
            // entries share a shape, the first in the list counts.
            EXPECT_EQ(after, *v) << p.modelName();
            // The first entry of its shape, read back as the same case.
            const auto first = std::find_if(list.begin(), list.end(), [&](const DSize& r) {
                return c == PrintResolution::Low ? r.width > r.height
                       : c == PrintResolution::High ? r.height > r.width
                                                    : r.width == r.height;
            });
            // Must hold before the iterator is dereferenced on the next line.
            ASSERT_NE(first, list.end());
            EXPECT_EQ(*first, *v);
            EXPECT_TRUE(doc.printResolution() == c) << p.modelName();
        }
    }
}

TEST_F(SelectionTest, APrintResolutionIsTheDocumentsOwn) {
    // Two windows on one model: the advanced settings of one set its own
    // print resolution, not the other's.
    NGXDocument chosen, other;
    chosen.changePrinter(NCWPrinter::NX_S160W);
    other.changePrinter(NCWPrinter::NX_S160W);
    // Without a High entry the setter would change nothing and the checks below would say nothing
    // about sharing, so the test stops here in that case.
    ASSERT_TRUE(PrintResolution(PrintResolution::High).value(chosen.ngx()));
    chosen.setPrintResolution(PrintResolution::High);
    EXPECT_TRUE(other.printResolution() == PrintResolution::Normal);
    EXPECT_TRUE(chosen.printResolution() == PrintResolution::High);
    // The document above existed before the change; this one is made after it, so the choice must
    // not carry over to new documents either.
    NGXDocument later;
    later.changePrinter(NCWPrinter::NX_S160W);
    EXPECT_TRUE(later.printResolution() == PrintResolution::Normal);
}

TEST_F(SelectionTest, AChangedSelectionLeavesTheColourPanelWithoutATarget) {
    NGXDocument doc;
    auto a = doc.createRectObject();
    auto b = doc.createRectObject();
    ColorSelectButton swatch;
    int applied = 0;
    swatch.applyColorProc = [&](const QColor&) { ++applied; };
    doc.setSelectedObjects({a});
    swatch.colorPaletteViewControllerDidLaunchColorPanel(nullptr);
    ASSERT_EQ(ColorSelectButton::colorPanelTarget(), &swatch);
    // Hiding the panel does not release its target: the check after the repeated selection still
    // finds the swatch there.
    ColorSelectButton::sharedColorPanel()->hide();

    // The same selection again changes nothing.
    doc.setSelectedObjects({a});
    EXPECT_EQ(ColorSelectButton::colorPanelTarget(), &swatch);
    doc.setSelectedObjects({b});
    EXPECT_EQ(ColorSelectButton::colorPanelTarget(), nullptr);
    // A colour picked now reaches no swatch of the previous selection.
    emit ColorSelectButton::sharedColorPanel()->currentColorChanged(Qt::red);
    EXPECT_EQ(applied, 0);
}
