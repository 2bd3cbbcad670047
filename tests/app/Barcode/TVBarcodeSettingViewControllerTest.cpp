// The Bar Code tab over a document: rows per protocol, the refresh, each
// control's edit checked in the saved label file, and the Edit button.
#include "BarcodeTestSupport.h"

#include "../Document/DocumentTestSupport.h"
#include "../../engine/bridge/PrintImageGrey.h"
#include "BarcodeTestImage.h"
#include "Barcode/EditBarcodeDataViewController.h"
#include "LabelObjectSettings/TVBarcodeSettingViewController.h"
#include "NotificationCenter.h"
#include "Print/Stepper/TVStepper.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using P = CoreBcdProtocol;
using S = EditBarcodeSidebarProperty;

namespace {

// Tests call this between changing the selection and reading the panel. The repeated passes leave
// room for events that queue further events.
void drain() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// QTest clicks the centre by default, which can miss when the box is stretched wider than its
// text; 4 pixels from the left lands on the indicator.
void clickBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2)); }

// A printer of the shipped list that prints coarser than the narrowest bars need.
std::optional<NCWPrinter> coarsePrinter() {
    // The search builds a document per printer, so its result is kept for the whole run. The first
    // printer at or below 225 dpi wins; if there is none the result is nullopt, which callers must
    // check.
    static const std::optional<NCWPrinter> found = [] {
        for (NCWPrinter p : NCWPrinter::values()) {
            NGXDocument probe;
            probe.changePrinter(p);
            if (probe.ngx().getCurrentPrinterDpi() <= 225) return std::optional<NCWPrinter>(p);
        }
        return std::optional<NCWPrinter>();
    }();
    return found;
}

// Modules a side of the one square symbol in a print image: its dark extent
// over the module size the top edge of its first finder pattern (7 modules) gives.
int modulesAcross(const nuvex::testing::GreyImage& g) {
    // For a version 5 symbol printed at 4 dots a module, the top edge of the finder pattern is 28
    // dots and the dark extent 148, so the result is 148 / (28 / 7) = 37. Anything else dark in
    // the image would widen the extent and spoil the count.
    int top = -1, left = g.width, right = -1;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (g.pixels[size_t(y) * g.width + x] < 128) {
                if (top < 0) top = y;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // A blank image has no run to measure; leaving here also avoids dividing by a module size of
    // zero.
    if (top < 0) return 0;
    int run = 0;
    for (int x = left; x < g.width && g.pixels[size_t(top) * g.width + x] < 128; ++x) ++run;
    const double module = run / 7.0;
    return static_cast<int>(std::lround((right - left + 1) / module));
}

// The narrowest dark run across the bars (a third down the dark extent,
// above any human-readable line).
int narrowestBar(const nuvex::testing::GreyImage& g) {
    // The first dark pixel of a row is enough to place top and bottom, so the scan leaves the row
    // there.
    int top = -1, bottom = -1;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (g.pixels[size_t(y) * g.width + x] < 128) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
    if (top < 0) return 0;
    const int y = top + (bottom - top) / 3;
    int narrowest = g.width, run = 0;
    // The loop goes one step past the last pixel so that a bar touching the right edge is closed
    // and counted too; the bounds test comes first, so no pixel is read there. A row of light,
    // dark, dark, light, dark gives runs of 2 and 1, and the result 1.
    for (int x = 0; x <= g.width; ++x) {
        if (x < g.width && g.pixels[size_t(y) * g.width + x] < 128) {
            ++run;
        } else if (run > 0) {
            narrowest = std::min(narrowest, run);
            run = 0;
        }
    }
    return narrowest;
}

}  // namespace

// Shows the panel over the base fixture's document. Tests select a barcode, drive the real
// controls, then compare the model, the undo count and the saved file. The panel is a member of
// this class and the document of its base, so the panel is destroyed first.
class PanelTest : public bcd_test::BarcodeTest {
protected:
    void SetUp() override {
        BarcodeTest::SetUp();
        panel.loadViewIfNeeded();
        panel.setRepresentedObject(QVariant::fromValue(doc.get()));
        panel.resize(300, 900);
        panel.show();
    }
    void TearDown() override {
        // Detaching and then draining lets queued refreshes run while both the panel and the
        // document still exist.
        panel.setRepresentedObject({});
        drain();
    }
    // A barcode on the label, selected, the panel refreshed.
    std::shared_ptr<NCWBarcode> select(int64_t protocol, const char* data) {
        // The test's data is set after initBarcodeInfo(), so whatever that call fills in can't
        // replace it. The new barcode joins those already on the label, but only it is selected.
        auto b = make(protocol);
        // As the data sheet leaves a new barcode.
        EditBarcodeDataInput in;
        in.setBarcode(b);
        in.initBarcodeInfo();
        b->setData(data);
        NGXDocument::addObject(b, doc->ngx());
        doc->setSelectedObjects({b});
        drain();
        // Cleared last, after the refresh, so that steps() counts only what the test does from
        // here on.
        doc->clearUndoPoint();
        return b;
    }
    int steps() { return doc->undoManager().stack.count(); }
    template <class W>
    W* child(const char* name) {
        // Searches the whole widget tree. Both name and type must match, otherwise the result is
        // null, and most callers use it unchecked.
        return panel.findChild<W*>(QString::fromLatin1(name));
    }
    bool shown(const char* name) {
        // Visibility is asked relative to the panel, so it doesn't depend on the panel's own
        // window. A missing widget is reported as a failure; otherwise a misspelt name would pass
        // for a hidden row.
        auto* w = child<QWidget>(name);
        EXPECT_TRUE(w) << name;
        return w && w->isVisibleTo(&panel);
    }
    QString saveLabel() {
        // The counter gives each save its own file, so a test can keep an early state and read it
        // together with later ones.
        const QString file = tmp.filePath(QStringLiteral("label%1.ngx").arg(++saves));
        EXPECT_TRUE(doc->saveNGX(file));
        return file;
    }
    // Per saved label, each attribute of its barcode styles in label order
    // (one interpreter for all the packages).
    std::vector<std::map<std::string, std::vector<QString>>> attributes(const QStringList& files,
                                                                        std::initializer_list<const char*> names) {
        std::vector<std::map<std::string, std::vector<QString>>> out;
        for (const QString& xml : doc_test::extractLabelXml(files)) {
            auto& m = out.emplace_back();
            // local-name() finds the element whatever its namespace prefix.
            const int count = doc_test::xpath(xml, QStringLiteral("count(//*[local-name()='barcodeStyle'])")).toInt();
            // XPath counts from 1. The parentheses make [i] pick the i-th style of the whole
            // document; without them it would mean the i-th within each parent. A missing
            // attribute reads as an empty string, so the lists stay as long as the number of
            // styles.
            for (const char* name : names)
                for (int i = 1; i <= count; ++i)
                    m[name].push_back(doc_test::xpath(
                        xml, QStringLiteral("string((//*[local-name()='barcodeStyle'])[%1]/@%2)").arg(i).arg(QString::fromLatin1(name))));
        }
        return out;
    }
    // Counts the message boxes the panel owns, open ones included: a warning must not block, since
    // tests go on right after the click that raised it.
    int alerts() { return static_cast<int>(panel.findChildren<QMessageBox*>().size()); }
    void closeAlerts() {
        // Deleted at once, not with deleteLater(), so the next alerts() starts from zero.
        // findChildren() returns its own list, which the deletions don't disturb.
        for (QMessageBox* box : panel.findChildren<QMessageBox*>()) delete box;
    }

    TVBarcodeSettingViewController panel;
    QTemporaryDir tmp;
    int saves = 0;
};

// Selects one protocol after another on the same panel, so a row left over from the previous
// protocol is caught as well as a missing one.
TEST_F(PanelTest, RowsAndSeparatorsFollowTheProtocol) {
    using L = TVBarcodeSetting::SeparatorUpperLines;
    // The views of each row and the line above it.
    const std::vector<std::tuple<S, std::vector<const char*>, std::optional<L>>> rows = {
        {S::eccLevelPDF, {"eccLevelAutoStackView", "eccLevelSlider", "eccLevelNameField"}, L::EccLevel},
        {S::width, {"widthStackView", "widthSlider", "widthNameField", "widthLabel"}, L::Width},
        {S::ratio, {"ratioNameField", "ratioSegments"}, L::Ratio},
        {S::equalizeLength, {"equalizeBarButton"}, std::nullopt},
        {S::horizontalSymbols, {"horizontalSymbolNameField", "horizontalSymbolField", "horizontalSymbolStepper"},
         L::HorizonSymbol},
        {S::colsAndRows, {"colsNameField", "colsValueField", "rowsAutoButton", "rowsStepper"}, L::ColsRows},
        {S::cellSize, {"cellSizeNameField", "cellSizePopUpButton"}, L::CellSize},
        {S::qrCodeVersion, {"qrVersionNameField", "qrVersionField", "qrVersionAuto"}, L::QrVersion},
        {S::showCharacters, {"showCharacterButton"}, L::ShowCharacters},
        {S::addBearerBars, {"addBearerBarButton"}, std::nullopt},
        {S::addMargins, {"addMarginsButton"}, std::nullopt},
        {S::macros, {"macroNameField", "macroPopUpButton"}, L::Macro},
    };
    const auto line = [&](L id) {
        // Looks only at the panel's direct children. An unknown identifier is a failure, not a
        // hidden line.
        for (QObject* c : panel.children())
            if (auto* f = qobject_cast<QFrame*>(c); f && f->objectName() == id.storyboardIdentifier())
                return f->isVisibleTo(&panel);
        ADD_FAILURE() << id.rawValue().toStdString();
        return false;
    };
    // QR then CODE39: the shared bearer-bar line comes back with the margins
    // row alone; EAN-13 (fixed length) then CODE128 brings alignment back.
    for (int64_t protocol : {P::CODE39, P::ITF25, P::QRCODE, P::CODE39, P::EAN13, P::CODE128, P::POSTNET, P::RSS,
                             P::PDF417, P::DATAMATRIX, P::IMB, P::MAXICODE}) {
        auto b = make(protocol);
        doc->setSelectedObjects({b});
        drain();
        // The expected rows come from the function that the RowsPerProtocol test pins, so this
        // loop checks only that the views follow it.
        const auto offered = BarcodeSidebar::editableSidebarProperty(protocol);
        for (const auto& [property, views, sep] : rows) {
            const bool visible = offered.count(property) != 0;
            for (const char* v : views) EXPECT_EQ(shown(v), visible) << protocol << " " << v;
            if (sep) {
                EXPECT_EQ(line(*sep), visible) << protocol << " line " << sep->rawValue().toStdString();
            }
        }
        // One line serves two rows: ITF25 offers both, CODE39 only the margins, and QRCODE
        // neither, so the line is hidden for QRCODE alone of these three.
        EXPECT_EQ(line(L::AddBearerBar), offered.count(S::addBearerBars) || offered.count(S::addMargins)) << protocol;
        EXPECT_TRUE(shown("protocolNameField") && shown("dataField") && shown("editButton"));
        keepScreenshot(panel.grab().toImage(),
                       QStringLiteral("barcode-panel-") + CoreBcdProtocol(protocol).displayName().toLower());
        if (offered.count(S::showCharacters)) {
            // The segments offer a choice only where the number of digits can vary; with equal
            // ends of the range they are hidden although the row itself is shown.
            const auto [lo, hi] = CoreBcdProtocol(protocol).numberOfDigitsRange();
            EXPECT_EQ(shown("showCharacterSegments"), lo != hi)
                << protocol;
        }
    }
}

TEST_F(PanelTest, RefreshShowsRangesTicksAndLocaleTexts) {
    auto* slider = child<QSlider>("widthSlider");
    auto b = select(P::CODE39, "AB1");
    EXPECT_EQ(slider->maximum(), 3);  // HV-2100 prints the narrowest width
    EXPECT_EQ(slider->tickPosition(), QSlider::TicksBelow);
    EXPECT_EQ(child<QLabel>("widthLabel")->text(), QStringLiteral("Medium"));
    const int at = slider->value();
    const auto coarse = coarsePrinter();
    ASSERT_TRUE(coarse);
    doc->changePrinter(*coarse);
    // Posted after the change so that a handler reads the new printer. The checks follow without
    // drain(), so the refresh has to be finished when post() returns.
    NotificationCenter::defaultCenter().post(QStringLiteral("PrinterChangedNotification"), nullptr);
    EXPECT_EQ(slider->maximum(), 2);
    // The top drops from 3 to 2 while the position stays, so it must have been 2 or lower before.
    EXPECT_EQ(slider->value(), at);

    // PDF417 sized by hand: each dimension bounds the other.
    auto pdf = make(P::PDF417);
    pdf->setData("PDF");
    pdf->PDF417()->setModel(NCWPDF417Model::Standard);  // new barcodes take the last one's settings
    pdf->PDF417()->setAutoRow(false);
    pdf->PDF417()->setAutoColumn(false);
    pdf->PDF417()->setRow(40);
    pdf->PDF417()->setColumn(11);
    doc->setSelectedObjects({pdf});
    drain();
    // The stepper follows pdf417ColumnRange(): 928 codewords / 40 rows leaves 23 columns.
    EXPECT_EQ(child<TVStepper>("colsStepper")->maximum(), 23);
    EXPECT_EQ(child<QLineEdit>("rowsValueField")->text(), QStringLiteral("40"));
    EXPECT_TRUE(child<QLineEdit>("colsValueField")->isEnabled());

    // Micro: rows fixed on, level forced to Auto as one undo step.
    pdf->PDF417()->setEccLevel(NCWPDF417ECCLevel::Level3);
    pdf->PDF417()->setModel(NCWPDF417Model::Micro);
    doc->clearUndoPoint();
    panel.reflectSelectedObjectsInfo({pdf});
    EXPECT_TRUE(pdf->PDF417()->eccLevel() == NCWPDF417ECCLevel::Auto);
    EXPECT_EQ(steps(), 1);
    // The box shows rows as automatic although setAutoRow(false) was called above: for Micro the
    // display follows the model, not the stored flag.
    EXPECT_FALSE(child<QCheckBox>("rowsAutoButton")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>("rowsAutoButton")->isChecked());
    EXPECT_FALSE(child<QLineEdit>("rowsValueField")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>("eccLevelAutoButton")->isEnabled());

    for (auto [model, hi] : {std::pair{NCWQRCodeModel::MicroQRCode, 4}, std::pair{NCWQRCodeModel::Model1, 14},
                             std::pair{NCWQRCodeModel::Model2, 40}}) {
        auto qr = make(P::QRCODE);
        qr->QRCode()->setModel(model);
        panel.reflectSelectedObjectsInfo({qr});
        EXPECT_EQ(child<TVStepper>("qrVersionStepper")->minimum(), 1);
        EXPECT_EQ(child<TVStepper>("qrVersionStepper")->maximum(), hi);
    }

    // A barcode in a table cell keeps the label's width and cell size.
    panel.setTargetObjectMode(TargetObjectMode::CellObject);
    // reflectSelectedObjectsInfo() refreshes directly, so no selection change or drain() is needed
    // before reading the controls.
    panel.reflectSelectedObjectsInfo({make(P::QRCODE)});
    EXPECT_FALSE(child<QComboBox>("cellSizePopUpButton")->isEnabled());
    panel.reflectSelectedObjectsInfo({b});
    EXPECT_FALSE(slider->isEnabled());
    panel.setTargetObjectMode(TargetObjectMode::LabelObject);

    // A default-constructed QLocale copies the current default, so it has to be taken before
    // setDefault(). The default is shared by the whole process, and other tests compare English
    // texts, so it is put back as soon as both Japanese texts are read.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    panel.reflectSelectedObjectsInfo({make(P::EAN13)});
    const QString ean13 = child<QCheckBox>("equalizeBarButton")->text();
    keepScreenshot(panel.grab().toImage(), QStringLiteral("barcode-panel-ean13-ja"));
    panel.reflectSelectedObjectsInfo({make(P::EAN8)});
    const QString ean8 = child<QCheckBox>("equalizeBarButton")->text();
    QLocale::setDefault(before);
    // The same check box serves both protocols; only EAN-13 gets the note in parentheses.
    EXPECT_TRUE(ean13.endsWith(QString::fromUtf8(" (書籍コードのみ)")));
    EXPECT_FALSE(ean8.contains(u'('));
}

TEST_F(PanelTest, WidthRatioAndMarginsEditTheSavedLabel) {
    auto b = select(P::CODE39, "AB1");
    auto* slider = child<QSlider>("widthSlider");
    // triggerAction() moves the slider as a user's key would and also emits actionTriggered, which
    // setValue() doesn't.
    slider->triggerAction(QAbstractSlider::SliderToMinimum);
    drain();
    EXPECT_EQ(child<QLabel>("widthLabel")->text(), QStringLiteral("Minimum"));
    // Saved now, while the label holds only this barcode at its narrowest; its attributes are read
    // at the end with those of the second file.
    const QString minimum = saveLabel();
    EXPECT_EQ(steps(), 1);
    slider->triggerAction(QAbstractSlider::SliderToMinimum);  // the same width again
    EXPECT_EQ(steps(), 1);

    // The narrow element of the print image is the width of code 0, and the
    // symbol still reads.
    const auto image = doc->ngx().getPrintingImage(0);
    ASSERT_TRUE(image);
    const auto grey = bridge_test::ToGrey(*image);
    // 0.6pt at 300 dpi is 0.6 / 72 * 300 = 2.5 dots, and the print image is expected to have 2
    // whole ones.
    EXPECT_EQ(narrowestBar(grey), 2);  // the narrowest width prints 2 dots at 300 dpi
    const auto decoded = nuvex::testing::Decode(grey, {});
    EXPECT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.text, "AB1");

    // Ratio 2:1 on a narrow width warns and still applies.
    slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // Small
    // The enumerator and the panel's wording don't line up: this step is stored as Medium and
    // saved as 0.8pt, the width the panel calls Small on a coarse printer.
    EXPECT_TRUE(b->width() == NCWBarcodeWidth::Medium);
    EXPECT_EQ(alerts(), 0);
    QTest::mouseClick(child<QButtonGroup>("ratioSegmentedControl")->button(0), Qt::LeftButton);
    EXPECT_EQ(alerts(), 1);
    // The alert is a warning only, so the new ratio is in the model while the box is still open.
    EXPECT_TRUE(b->ratio().value() == NCWBarcodeRatio::Ratio2);
    closeAlerts();

    // Margins off: warned, bearer bars disabled (ITF has them).
    auto itf = select(P::ITF25, "12");
    auto* margins = child<QCheckBox>("addMarginsButton");
    // A click toggles, so the box has to start checked for the next line to turn margins off.
    ASSERT_TRUE(margins->isChecked());
    clickBox(margins);
    EXPECT_EQ(alerts(), 1);
    EXPECT_FALSE(child<QCheckBox>("addBearerBarButton")->isEnabled());
    // select() cleared the undo stack, so the earlier width and ratio edits aren't counted here.
    EXPECT_EQ(steps(), 1);
    closeAlerts();
    // CODE39 then ITF in the file.
    auto files = attributes({minimum, saveLabel()}, {"barWidth", "barRatio", "margin"});
    // Comparing the whole list also proves that the first file holds one barcode. In the second,
    // index 0 is CODE39 and index 1 the ITF added after it.
    EXPECT_EQ(files[0]["barWidth"], std::vector{QStringLiteral("0.6pt")});
    EXPECT_EQ(files[1]["barWidth"][0], QStringLiteral("0.8pt"));
    EXPECT_EQ(files[1]["barRatio"][0], QStringLiteral("1:2"));
    EXPECT_EQ(files[1]["margin"], (std::vector{QStringLiteral("true"), QStringLiteral("false")}));
}

TEST_F(PanelTest, WidthStepsOnACoarsePrinter) {
    const auto coarse = coarsePrinter();
    ASSERT_TRUE(coarse);
    // Changed before the selection, so the first refresh for the barcode already uses the coarse
    // printer.
    doc->changePrinter(*coarse);
    select(P::CODE39, "AB1");
    auto* slider = child<QSlider>("widthSlider");
    EXPECT_EQ(slider->maximum(), 2);
    slider->triggerAction(QAbstractSlider::SliderToMinimum);
    // The lowest position is a different width here: Small at 0.8pt, where the finer printer of
    // the previous test has Minimum at 0.6pt.
    EXPECT_EQ(child<QLabel>("widthLabel")->text(), QStringLiteral("Small"));
    EXPECT_EQ(attributes({saveLabel()}, {"barWidth"})[0]["barWidth"], std::vector{QStringLiteral("0.8pt")});
}

TEST_F(PanelTest, NumberFieldsClampRestoreAndCountOneStep) {
    // setText() neither emits editingFinished nor applies the field's validator, so the signal is
    // sent by hand and text such as "12a" reaches the handler. The result is the text after the
    // panel has corrected it.
    const auto type = [&](const char* field, const char* text) {
        auto* f = child<QLineEdit>(field);
        f->setText(QString::fromUtf8(text));
        emit f->editingFinished();
        return f->text();
    };
    auto qr = select(P::QRCODE, "QR");
    clickBox(child<QCheckBox>("qrVersionAuto"));
    EXPECT_FALSE(qr->QRCode()->autoVersion());
    EXPECT_EQ(type("qrVersionField", "50"), QStringLiteral("40"));
    EXPECT_EQ(qr->QRCode()->version(), 40);
    // Text that isn't a number restores the stored version and adds no undo step.
    EXPECT_EQ(type("qrVersionField", "12a"), QStringLiteral("40"));
    // Only digits reach the field as the user types.
    auto* version = child<QLineEdit>("qrVersionField");
    version->setFocus();
    version->clear();
    // Real key presses go through the field's input check, which drops the x. Nothing is committed
    // yet, so this adds no undo step either.
    QTest::keyClicks(version, QStringLiteral("1x2"));
    EXPECT_EQ(version->text(), QStringLiteral("12"));
    EXPECT_EQ(type("qrVersionField", "5"), QStringLiteral("5"));
    EXPECT_EQ(steps(), 3);  // auto off, 40, 5
    // Committing the value already stored must not add a step.
    type("qrVersionField", "5");
    EXPECT_EQ(steps(), 3);
    const auto image = doc->ngx().getPrintingImage(0);
    ASSERT_TRUE(image);
    const auto decoded = nuvex::testing::Decode(bridge_test::ToGrey(*image), {});
    EXPECT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.text, "QR");
    // A QR symbol has 17 + 4 * version modules a side, so version 5 gives 37; the typed version
    // has really reached the print.
    EXPECT_EQ(modulesAcross(bridge_test::ToGrey(*image)), 37);  // version 5

    auto bar = make(P::RSS);
    bar->setData("1234567890123");
    bar->DataBar()->setModel(NCWDatabarModel::ExpandedStacked);
    NGXDocument::addObject(bar, doc->ngx());
    doc->setSelectedObjects({bar});
    drain();
    EXPECT_TRUE(child<QLineEdit>("horizontalSymbolField")->isEnabled());
    // The largest count the field parses is odd: it still clamps to the top.
    for (auto [typed, stored] :
         {std::pair{"7", 8}, std::pair{"1", 2}, std::pair{"25", 20}, std::pair{"9223372036854775807", 20}}) {
        // Odd counts go up to the next even one, 7 to 8 and 1 to 2, within 2 to 20. The last input
        // is the largest int64_t, where adding 1 to make it even would overflow, so the limit has
        // to be applied without that sum.
        EXPECT_EQ(type("horizontalSymbolField", typed), QString::number(stored));
        EXPECT_EQ(bar->DataBar()->expColum(), stored) << typed;
    }

    auto pdf = select(P::PDF417, "PDF");
    // New barcodes take over the last settings, so the auto boxes may start either way; only those
    // that are on are clicked.
    for (const char* name : {"rowsAutoButton", "colsAutoButton"})
        if (child<QCheckBox>(name)->isChecked()) clickBox(child<QCheckBox>(name));
    ASSERT_FALSE(pdf->PDF417()->autoRow() || pdf->PDF417()->autoColumn());
    // Rows go first because they set the limit for columns: 40 rows allow 23, so 30 is cut to 23.
    type("rowsValueField", "40");
    EXPECT_EQ(type("colsValueField", "30"), QStringLiteral("23"));
    EXPECT_EQ(pdf->PDF417()->column(), 23);
    const int before = steps();
    auto* cols = child<QLineEdit>("colsValueField");
    // Left in the field without editingFinished, so the click on the auto box meets an uncommitted
    // text. As it isn't a number, it is dropped: the column stays 23 and only the auto flag makes
    // a step.
    cols->setText(QStringLiteral("abc"));
    clickBox(child<QCheckBox>("colsAutoButton"));
    EXPECT_TRUE(pdf->PDF417()->autoColumn());
    EXPECT_EQ(pdf->PDF417()->column(), 23);
    EXPECT_EQ(steps(), before + 1);
    clickBox(child<QCheckBox>("colsAutoButton"));  // off again
    // This pending text is valid, so the click stores 5 and turns auto on in one step. The three
    // steps are auto on, auto off, then 5 together with auto on.
    cols->setText(QStringLiteral("5"));
    clickBox(child<QCheckBox>("colsAutoButton"));
    EXPECT_EQ(pdf->PDF417()->column(), 5);
    EXPECT_EQ(steps(), before + 3);


    auto dm = select(P::DATAMATRIX, "DM");
    auto* macro = child<QComboBox>("macroPopUpButton");
    EXPECT_EQ(macro->itemText(0), QStringLiteral("None"));
    // setCurrentIndex() doesn't emit activated, which Qt keeps for choices made by the user, so
    // the signal is sent by hand.
    macro->setCurrentIndex(2);
    emit macro->activated(2);
    EXPECT_TRUE(dm->DataMatrix()->macro() == NCWDataMatrixMacro::Macro06);
    EXPECT_EQ(steps(), 1);
}

// A symbol holds at most 30 columns and 90 rows, however few the other
// dimension has: the fields show the count the symbol is printed with.
TEST_F(PanelTest, PdfColumnsAndRowsStopAtTheSymbolsLimits) {
    const auto type = [&](const char* field, const char* text) {
        auto* f = child<QLineEdit>(field);
        f->setText(QString::fromUtf8(text));
        emit f->editingFinished();
        return f->text();
    };
    auto pdf = select(P::PDF417, "PDF");
    for (const char* name : {"rowsAutoButton", "colsAutoButton"})
        if (child<QCheckBox>(name)->isChecked()) clickBox(child<QCheckBox>(name));
    type("rowsValueField", "3");
    // With 3 rows the codeword budget would allow 928 / 3 = 309 columns, so the symbol's own limit
    // of 30 decides.
    EXPECT_EQ(type("colsValueField", "100"), QStringLiteral("30"));
    EXPECT_EQ(pdf->PDF417()->column(), 30);
    EXPECT_EQ(child<TVStepper>("colsStepper")->maximum(), 30);
    // Decoding the print shows that 30 columns by 3 rows is a readable symbol, not just a number
    // the field accepts.
    const auto decoded = nuvex::testing::Decode(bridge_test::ToGrey(*doc->ngx().getPrintingImage(0)), {});
    EXPECT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.text, "PDF");
    // Columns go down to 1 first: at 30 columns the rows would stop at 928 / 30 = 30 and never
    // reach their own limit of 90.
    type("colsValueField", "1");
    EXPECT_EQ(type("rowsValueField", "500"), QStringLiteral("90"));
    EXPECT_EQ(pdf->PDF417()->row(), 90);
}

TEST_F(PanelTest, EditOpensTheDataSheetOnTheFirstTarget) {
    // The layout is registered before the button can open the sheet that uses it.
    EditBarcodeDataViewController::registerLayout();
    QPushButton* edit = child<QPushButton>("editButton");
    QTest::mouseClick(edit, Qt::LeftButton);  // nothing selected
    EXPECT_TRUE(panel.findChildren<QDialog*>().isEmpty());

    auto b = select(P::CODE128, "AB");
    // The click returns with the sheet still open, so the dialog can't run its own blocking loop;
    // the test then works on it as a child of the panel.
    QTest::mouseClick(edit, Qt::LeftButton);
    const auto dialogs = panel.findChildren<QDialog*>();
    ASSERT_EQ(dialogs.size(), 1);
    auto* sheet = dialogs[0]->findChild<EditBarcodeDataViewController*>();
    ASSERT_TRUE(sheet);
    // At the sheet's size, as wide as its title needs where that is wider.
    EXPECT_EQ(dialogs[0]->size(), sheet->sizeHint().expandedTo(dialogs[0]->minimumSize()));
    auto* field = sheet->findChild<QPlainTextEdit*>(QStringLiteral("inputField"));
    EXPECT_EQ(field->toPlainText(), QStringLiteral("AB"));
    field->setFocus();
    // The cursor is moved to the end first, so that the typed C is appended rather than put in
    // wherever the cursor stood.
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, QStringLiteral("C"));
    EXPECT_EQ(field->toPlainText(), QStringLiteral("ABC"));
    QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("doneButton")), Qt::LeftButton);
    // After Done, the new data has to be in the barcode as a single undo step and in the panel's
    // dataField, without selecting the barcode again.
    drain();
    EXPECT_EQ(b->data(), "ABC");
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(child<QLabel>("dataField")->text(), QStringLiteral("ABC"));
}
