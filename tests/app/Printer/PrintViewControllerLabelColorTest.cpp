// The printer panel's label colour rows: the appearance pop-up of the tape
// printers and the paper colour swatch of the XU printers.
#include "../AppTestSupport.h"
#include "Document/NGXDocument.h"
#include "LabelColor/ColorSelectButton.h"
#include "LabelColor/LabelAppearance.h"
#include "NCWObjectManager.h"
#include "Object/NCWBackground.h"
#include "Printer/PrintViewController.h"
#include "PrinterTestSupport.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QStandardItemModel>

namespace {

// Runs pending events in five rounds, because handling one event can post another, as when a
// change leads to a queued refresh of the panel. It does not wait for timers that are not yet due.
void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// Fixture for both colour rows. It builds documents whose printer and medium decide which row the
// panel offers, and counts undo steps so a test can tell one edit from several or none.
class LabelColorRows : public printer_test::PrefsTest {
protected:
    // The printer is stored before the document is made, and the document is then switched to the
    // same one, so preferences and label agree. The show mode is updated last because it has to
    // reflect the medium just set; the XU test relies on it being FullColor.
    std::unique_ptr<NGXDocument> document(NCWPrinter printer, NCWMedia media) {
        AppPreferences::Printer::setPrinter(printer);
        auto doc = std::make_unique<NGXDocument>();
        doc->changePrinter(printer);
        doc->ngx().sheet().paper().setMedia(media);
        doc->updateLabelShowMode();
        return doc;
    }
    int steps(NGXDocument& doc) { return doc.undoManager().stack.count(); }
};

}  // namespace

TEST_F(LabelColorRows, AnAppearanceChoiceRecoloursTheLabelInOneStep) {
    auto doc = document(NCWPrinter::NX_R230BT, NCWMedia::NX_12mm);
    PrintViewController panel;
    panel.setRepresentedObject(doc.get());
    settle();
    QComboBox* popUp = panel.colorPopUpButton();
    const std::vector<LabelAppearance> offered = LabelAppearance::list(NCWMedia::NX_12mm);
    // Separators and category headers take rows of their own, so a row number in the pop-up is not
    // an index into the offered list.
    ASSERT_GT(popUp->count(), int(offered.size()));
    // Whether a single row is enabled can be read from the item model only, not from QComboBox
    // itself. A QComboBox uses a QStandardItemModel unless given another, and the assertion guards
    // the uses below.
    auto* model = qobject_cast<QStandardItemModel*>(popUp->model());
    ASSERT_NE(model, nullptr);
    // A separator, then a disabled header, then the first category's appearances.
    EXPECT_FALSE(model->item(1)->isEnabled());
    EXPECT_EQ(popUp->itemText(1), offered[0].category().categoryTitle());
    EXPECT_TRUE(model->item(2)->isEnabled());
    EXPECT_EQ(popUp->itemText(2), offered[0].displayName());
    EXPECT_EQ(popUp->iconSize(), QSize(50, 20));

    int target = -1;
    // The row is found by its title, since headers and separators shift the positions. If no title
    // matches, target stays -1 and the assertion stops the test.
    for (int i = 0; i < popUp->count(); ++i)
        if (popUp->itemText(i) == LabelAppearance(LabelAppearance::WhiteOnBlue).displayName()) target = i;
    ASSERT_GE(target, 0);
    const int before = steps(*doc);
    // QComboBox emits activated only when a user picks an entry, not on setCurrentIndex, so the
    // signal is sent by hand to stand for the pick.
    popUp->setCurrentIndex(target);
    emit popUp->activated(target);
    settle();
    EXPECT_EQ(steps(*doc), before + 1);
    EXPECT_TRUE(LabelAppearanceMenuManager::getLabelAppearance(*doc) == LabelAppearance::WhiteOnBlue);
    EXPECT_EQ(popUp->currentIndex(), target) << "the refresh selects the document's appearance";
    // Choosing what the label already shows adds no step.
    emit popUp->activated(target);
    settle();
    EXPECT_EQ(steps(*doc), before + 1);

    panel.resize(260, 420);
    popUp->showPopup();
    settle();
    // The open list lives in a window of its own, so a grab of the panel would not contain it.
    keepScreenshot(popUp->view()->window()->grab().toImage(), QStringLiteral("PrinterPanel_AppearanceMenu"));
    popUp->hidePopup();

    // An HV document has no label appearance, and the lookup says so with an empty optional rather
    // than a default one.
    auto hv = document(NCWPrinter::HV_620W, NCWMedia::HV_62mm);
    EXPECT_FALSE(LabelAppearanceMenuManager::getLabelAppearance(*hv).has_value());
}

TEST_F(LabelColorRows, APalettePickOnTheXuSwatchRecoloursTheLabelInOneStep) {
    auto doc = document(NCWPrinter::XU_300W, NCWMedia::XU_12mm);
    ASSERT_TRUE(doc->ngx().showMode() == NCWShowMode::FullColor);
    PrintViewController panel;
    panel.resize(260, 420);
    panel.show();
    panel.setRepresentedObject(doc.get());
    settle();
    // Visibility is asked relative to the panel, so the answer depends on the row's own state and
    // not on the window system.
    ASSERT_TRUE(panel.labelColorStackView()->isVisibleTo(&panel));
    ColorSelectButton* swatch = panel.colorButton();
    EXPECT_EQ(swatch->buttonColor(), QColor(Qt::white));

    const int before = steps(*doc);
    // The palette is fetched after the pop-up call and checked before use, because the pick below
    // goes through its pointer.
    swatch->popUpColorPalette();
    ASSERT_NE(swatch->colorPalette(), nullptr);
    swatch->colorPalette()->didSelectItem(25);  // pure blue
    settle();
    EXPECT_EQ(steps(*doc), before + 1);
    std::shared_ptr<NCWBackground> background = doc->ngx().sheet().objectManager().background();
    // The label colour is kept in the sheet's background object, as a pattern fill with a brush
    // colour. The swatch must show the same blue afterwards, which proves it was refreshed from
    // the pick.
    ASSERT_TRUE(background);
    EXPECT_TRUE(background->fillMethod() == NCWFillType::Pattern);
    EXPECT_EQ(background->brushColor().rgbIntValue(), (NCWColor::RGBInt{0, 0, 255}));
    EXPECT_EQ(swatch->buttonColor(), QColor(Qt::blue));
    swatch->colorPalette()->close();
    keepScreenshot(panel.grab().toImage(), QStringLiteral("PrinterPanel_XUColorRow"));
}
