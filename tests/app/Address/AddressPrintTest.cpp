// Printing the picker's selection: one label per chosen card, in the picker's
// order, each as the engine draws the label showing that card.
#include "Address/AddressTableViewController.h"
#include "AddressTestSupport.h"
#include "Print/Images/PrintImageProvider.h"

#include "NCWPaper.h"
#include "NCWPaperOrientation.h"
#include "NCWPrinter.h"

namespace {

using address_test::AddressTest;
using Mode = AppPreferences::PrintSettings::DatabaseMode;

// The raster's bytes belong to the local raster, so the QImage built over them must be copied
// before this returns. The function has a return value, which rules out ASSERT macros, so a
// missing raster records a failure and yields a null image.
QImage engineRender(NGXDocument& document) {
    const auto raster = document.ngx().getPrintingImage(CorePrintingImageRegion::printableArea);
    EXPECT_TRUE(raster);
    if (!raster) return {};
    return QImage(raster->data.data(), raster->width, raster->height, raster->stride,
                  QImage::Format_ARGB32_Premultiplied)
        .copy();
}

class AddressPrintTest : public AddressTest {};

TEST_F(AddressPrintTest, TheSelectionPrintsOneLabelPerCardInThePickersOrder) {
    AppPreferences::PrintSettings::setMirrorPrint(false);
    const std::vector<VCardContact> cards = AddressBook::shared().contacts();
    ASSERT_EQ(cards.size(), 3u);
    const NCWContactType linked[] = {NCWContactType::Name, NCWContactType::Company, NCWContactType::Phone};

    // The twin goes through the same merges, so its frames are refitted alike.
    NGXDocument twin;
    for (NGXDocument* d : {doc, &twin}) {
        d->changePrinter(NCWPrinter::HV_620W);
        d->ngx().sheet().paper().setOrientation(NCWPaperOrientation::Landscape);  // printed unturned
        for (NCWContactType type : linked)
            d->ngx().sheet().contactManager().link(*d->createTextObject(), cards.front(), type);
    }

    AddressTableViewController pane;
    // The lambda holds the pane by reference while the document outlives this test body, so the
    // source is cleared at the end, before the pane is destroyed.
    doc->selectedContactsSource = [&pane] { return pane.currentSelectedContacts(); };
    pane.show();
    PeoplePickerView& picker = *pane.peoplePickerView;
    picker.peopleList->clearSelection();
    for (int row : {0, 1, 2}) picker.peopleList->item(row)->setSelected(true);
    twin.setCurrentContact(cards.front());

    const auto provider = PrintImageProvider::create();
    const auto made = provider->createPrintImageClosures(PrintImageProviderParameter(
        *doc, {Mode::Selected, false, false}, 1, 1, 1, CorePrintingImageRegion::printableArea));
    ASSERT_EQ(made.result, PrinterManagerError::success());
    ASSERT_EQ(made.closures.size(), cards.size());
    std::vector<QImage> printed;
    // Each round switches the twin from the first card to card i and back, so each expected image
    // is drawn from the same starting state and refitting for one card cannot carry over into the
    // next.
    for (size_t i = 0; i < cards.size(); ++i) {
        printed.push_back(QImage(made.closures[i](QString::number(i))));
        twin.setCurrentContact(cards[i]);
        EXPECT_TRUE(samePixels(printed.back(), engineRender(twin))) << cards[i].fullName;
        twin.setCurrentContact(cards.front());
    }
    // Without these checks, a print and a twin that both ignored the card would still match each
    // other in the loop.
    EXPECT_FALSE(samePixels(printed[0], printed[1]));
    EXPECT_FALSE(samePixels(printed[1], printed[2]));
    // The label shows the first chosen card again afterwards.
    EXPECT_EQ(doc->lastSelectedContact()->identifier, cards.front().identifier);
    // Dropped while the pane is still alive; TearDown handles this document after the pane has
    // gone.
    doc->selectedContactsSource = nullptr;
}

}  // namespace
