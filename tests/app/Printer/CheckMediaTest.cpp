/*
 * Drives the media check of a print panel against the emulated printer and follows the result into
 * the document, the preferences and the panel's controls. The emulator's status is set first, then
 * the panel is given its document, and the push starts a check that finishes while waitUntil runs
 * the GUI events. Observers record the notifications on the way, so their order is tested along
 * with the outcome.
 */
#include "AppPreferences.h"
#include "Document/NGXDocument.h"
#include "EmulatorSupport.h"
#include "Printer/CheckMediaProgressViewController.h"
#include "Printer/PrintViewController.h"

#include "Resources/NuvexResources.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using printer_test::waitUntil;

class CheckMedia : public printer_test::EmulatorTest {};

TEST_F(CheckMedia, TheLoadedRollBecomesTheDocumentsMediumInOneEdit) {
    // Starts from the 62 x 100 mm labels; with the type changed and length 0 the same 62 mm width
    // must come back as HV_62mm.
    auto s = loaded();
    s.mediaType = 0x0A;  // continuous roll
    s.mediaLength = 0;
    printer.setStatus(s);
    const QString name = identity();
    ASSERT_FALSE(name.isEmpty());
    AppPreferences::Printer::setPrinter(NCWPrinter::HV_2120NWB);
    AppPreferences::Printer::setDriverName(name);
    NGXDocument doc;
    doc.changePrinter(NCWPrinter::HV_2120NWB);
    PrintViewController panel;
    panel.setRepresentedObject(&doc);
    // The panel is never shown here, so isVisible() would be false whatever the button's own
    // state.
    EXPECT_TRUE(panel.checkButton()->isVisibleTo(&panel));
    ASSERT_TRUE(panel.printerIcon()->pixmap().toImage() == nuvexImage("TVPrinterImage_HV-2120NWB", panel.printerIcon()->size()).toImage());
    // Two null images compare equal, so the comparison above proves an icon only together with
    // this.
    EXPECT_FALSE(panel.printerIcon()->pixmap().isNull());
    // If the document already had this medium, the equality after the check would prove nothing.
    ASSERT_NE(doc.ngx().sheet().paper().media(), NCWMedia(NCWMedia::HV_62mm));
    // Counted after changePrinter, so only edits made from here on show up in the difference.
    const int before = doc.undoManager().stack.count();

    // Declared before the observers, which hold a reference to it and so are destroyed first.
    QStringList posted;
    std::vector<ScopedObserver> observers;
    for (const QString& n : {QStringLiteral("openPrintDialogNotification"), PrintViewController::disableCheckMediaNotification,
                             SearchPrinterMenu::disablePrinterMenuNotification,
                             CheckMediaProgressViewController::checkMediaFinishNotification,
                             PrintViewController::enableCheckMediaNotification,
                             SearchPrinterMenu::enablePrinterMenuNotification,
                             QStringLiteral("closePrintDialogNotification")})
        observers.emplace_back(n, nullptr, [&posted](const Notification& note) { posted << note.name; });

    panel.pushCheckMediaInfo();
    // Looked at before waitUntil runs events, since the end of the check enables the button again.
    EXPECT_FALSE(panel.checkButton()->isEnabled());
    EXPECT_FALSE(panel.mediaSizePopUpButton()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return posted.size() >= 7; }));
    EXPECT_EQ(posted, (QStringList{"openPrintDialogNotification", "disableCHeckMediaNotification",
                                   "disablePrinterMenuNotification", "CheckMediaFinishNotification",
                                   "enableCheckMediaNotification", "enablePrinterMenuNotification",
                                   "closePrintDialogNotification"}));
    EXPECT_EQ(doc.ngx().sheet().paper().media(), NCWMedia(NCWMedia::HV_62mm));
    EXPECT_EQ(doc.undoManager().stack.count(), before + 1);
    EXPECT_EQ(AppPreferences::Label::media(), NCWMedia(NCWMedia::HV_62mm));
    EXPECT_TRUE(panel.checkButton()->isEnabled());
    EXPECT_EQ(panel.mediaSizePopUpButton()->currentText(),
              QString::fromStdString(NCWMedia(NCWMedia::HV_62mm).mediaName(false)));
}
