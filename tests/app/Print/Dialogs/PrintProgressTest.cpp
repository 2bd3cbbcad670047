// The progress sheet against the printer emulator: what a printed label sends,
// the numbering advance after a success, the alert of a failure and the cancel
// image.
#include "../../AppTestSupport.h"
#include "../../Printer/EmulatorSupport.h"
#include "Document/NGXDocument.h"
#include "NotificationCenter.h"
#include "Print/Dialogs/PrintProgressViewController.h"
#include "RasterDecoder.h"

#include "NCWMedia.h"
#include "NCWPaper.h"
#include "NCWPrinter.h"
#include "Object/NCWText.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

namespace {

struct Closed : PrintProgressViewControllerDelegate {
    int count = 0;
    void printProgressViewControllerDidClose(PrintProgressViewController*) override { ++count; }
};

class ProgressTest : public printer_test::EmulatorTest {
protected:
    void SetUp() override {
        EmulatorTest::SetUp();
        AppPreferences::restoreDefaults();  // as the editor's launch does
        PrintProgressViewController::alertPresenter = [this](QWidget*, const QString& m) { alerts << m; };
        doc = std::make_unique<NGXDocument>();
        doc->changePrinter(NCWPrinter::HV_2120NWB);
        doc->ngx().sheet().paper().setMedia(NCWMedia::HV_62mm_100mm);
        AppPreferences::Printer::setPrinter(NCWPrinter::HV_2120NWB);
        // Made as an edit, so the undo history holds the label with it.
        doc->edit([this](NGXDocument& d) {
            number = d.createTextObject();
            number->setText("1");
            number->setSelection(0, 1);
            number->activateNumbering(true);
            return true;
        });
        AppPreferences::PrintSettings::setNumberingCount(3);
        AppPreferences::PrintSettings::setIsNumberingResetAfter(false);
    }
    void TearDown() override {
        PrintProgressViewController::alertPresenter = {};
        EmulatorTest::TearDown();
    }
    std::unique_ptr<PrintProgressViewController> start(Closed& closed) {
        auto sheet = std::make_unique<PrintProgressViewController>();
        sheet->setDocument(doc.get());
        sheet->setDelegate(&closed);
        sheet->viewDidLoad();
        sheet->show();
        return sheet;
    }
    // The labels a cancel's alert says went out of `of`, 0 without one.
    int labelsToldSent(int of) const {
        if (alerts.isEmpty()) return 0;
        const QRegularExpression told(
            QStringLiteral("^Printing was cancelled.\\n(\\d+) of %1 labels were sent to the printer.$").arg(of));
        const QRegularExpressionMatch m = told.match(alerts.last());
        EXPECT_TRUE(m.hasMatch()) << alerts.last().toStdString();
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    // The labels the printer took in whole, print command and all.
    int labelsReceivedWhole() const {
        const rasterdecode::Stream stream = rasterdecode::decode(printer.received());
        return int(
            std::count_if(stream.pages.begin(), stream.pages.end(), [](const auto& p) { return p.ended; }));
    }
    QStringList alerts;
    std::unique_ptr<NGXDocument> doc;
    std::shared_ptr<NCWText> number;
};

TEST_F(ProgressTest, ASuccessSendsOnePagePerImageAndMovesTheNumberingOnInOneUndoStep) {
    AppPreferences::Printer::setDriverName(identity());
    Closed closed;
    auto sheet = start(closed);
    EXPECT_EQ(sheet->statusLabel()->text(), QStringLiteral("Printing..."));
    keepScreenshot(sheet->grab().toImage(), QStringLiteral("PrintProgress"));
    ASSERT_TRUE(printer_test::waitUntil([&] { return closed.count > 0; }));
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(u'|').toStdString();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->labelCountLabel()->text(), QStringLiteral("Label 3 of 3"));

    const rasterdecode::Stream stream = rasterdecode::decode(printer.received());

    ASSERT_TRUE(stream.ok()) << stream.error;
    ASSERT_EQ(stream.pages.size(), 3u);
    EXPECT_GT(stream.pages[0].height(), 0);
    // Numbers 1, 2, 3 were printed: three different pages.
    EXPECT_NE(stream.pages[0].rows, stream.pages[1].rows);
    EXPECT_NE(stream.pages[1].rows, stream.pages[2].rows);

    EXPECT_EQ(number->text(), "4");
    const int steps = doc->undoManager().stack.count();
    doc->undoManager().undo();
    const auto& objects = doc->ngx().sheet().objectManager().objectList();
    ASSERT_EQ(objects.size(), 1u);
    auto text = std::dynamic_pointer_cast<NCWText>(objects[0]);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "1");
    EXPECT_EQ(doc->undoManager().stack.index(), steps - 1);
}

TEST_F(ProgressTest, AnOpenCoverShowsOneAlertThenCloses) {
    AppPreferences::Printer::setDriverName(identity());
    auto s = loaded();
    s.errorByte2 = 0x10;
    printer.setStatus(s);
    Closed closed;
    auto sheet = start(closed);
    ASSERT_TRUE(printer_test::waitUntil([&] { return closed.count > 0; }));
    EXPECT_EQ(alerts, QStringList{QStringLiteral("Cover open.")});
    EXPECT_EQ(number->text(), "1");
    EXPECT_EQ(doc->undoManager().stack.count(), 1);
}

// A printer the engine knows no model of is stored without one; its failures
// are told all the same, in the texts of the label's own series.
TEST_F(ProgressTest, AFailureIsToldAlsoWhileNoPrinterModelIsStored) {
    AppPreferences::Printer::setPrinter(std::nullopt);
    AppPreferences::Printer::setDriverName(identity());
    struct Case {
        uint8_t byte1, byte2;
        const char* alert;
    };
    for (const Case& c :
         {Case{0x00, 0x10, "Cover open."}, Case{0x01, 0x00, "A roll of labels or tape is not installed."}}) {
        alerts.clear();
        auto s = loaded();
        s.errorByte1 = c.byte1;
        s.errorByte2 = c.byte2;
        printer.setStatus(s);
        Closed closed;
        auto sheet = start(closed);
        ASSERT_TRUE(printer_test::waitUntil([&] { return closed.count > 0; }));
        EXPECT_EQ(alerts, QStringList{QString::fromUtf8(c.alert)});
        EXPECT_EQ(number->text(), "1");
    }
}

// Records printed as chosen with none chosen, or a stored range past the
// records: nothing would print, so the sheet says so rather than end as a
// print.
TEST_F(ProgressTest, APrintOfNoLabelSaysSoAndSendsNothing) {
    using Mode = AppPreferences::PrintSettings::DatabaseMode;
    AppPreferences::Printer::setDriverName(identity());
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const struct {
        const char* name;
        Mode mode;
    } cases[] = {{"none selected", Mode::Selected}, {"a range past the records", Mode::Range}};
    AppPreferences::PrintSettings::setDatabaseRecordStart(5);
    AppPreferences::PrintSettings::setDatabaseRecordEnd(9);
    for (const auto& c : cases) {
        alerts.clear();
        QFile csv(tmp.filePath(QString::fromUtf8(c.name) + ".csv"));
        ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
        csv.write("Name\nAnn\nBob\n");
        csv.close();
        ASSERT_TRUE(doc->createDatabase(csv.fileName(), true)) << c.name;
        doc->setDatabaseField({});
        doc->ngx().sheet().databaseManager().link(*doc->createTextObject(), "Name");
        doc->databaseSelectedRecords.clear();
        AppPreferences::PrintSettings::setDatabaseMode(c.mode);
        Closed closed;
        auto sheet = start(closed);
        ASSERT_TRUE(printer_test::waitUntil([&] { return closed.count > 0; }, 3000)) << c.name;
        EXPECT_EQ(alerts, QStringList{QStringLiteral("There is no label to print.")}) << c.name;
        EXPECT_TRUE(printer.received().empty()) << c.name;
        EXPECT_EQ(number->text(), "1") << c.name;
    }
}

TEST_F(ProgressTest, TheCancelImageShowsCancelAndClosesOnceTheJobHasStopped) {
    AppPreferences::Printer::setDriverName(identity());
    Closed closed;
    auto sheet = start(closed);
    MouseTrackingImageView* cancel = sheet->cancelImageView();
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(cancel, &enter);
    EXPECT_EQ(sheet->progressLabel()->text(), QStringLiteral("Cancel"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(cancel, &leave);
    EXPECT_EQ(sheet->progressLabel()->text(), QString());
    QTest::mousePress(cancel, Qt::LeftButton);
    EXPECT_EQ(closed.count, 0);  // a press alone does nothing
    QTest::mouseRelease(cancel, Qt::LeftButton);
    // It stays until the job has stopped, so that it can say what went out.
    EXPECT_EQ(sheet->statusLabel()->text(), QStringLiteral("Cancelling..."));
    ASSERT_TRUE(printer_test::waitUntil([&] { return closed.count > 0; }, 3000));
    EXPECT_FALSE(sheet->isVisible());
    QTest::qWait(300);
    EXPECT_EQ(closed.count, 1);
    EXPECT_LE(alerts.size(), 1) << alerts.join(u'|').toStdString();
    ASSERT_TRUE(printer.waitUntilConnectionsClosed(10000));
    EXPECT_EQ(labelsToldSent(3), labelsReceivedWhole());
}

// Escape or the window's close button would take the sheet away with the job
// still running: the user lost Cancel, and the settings sheet under it took
// a second Print at once.
TEST_F(ProgressTest, EscapeAndTheCloseButtonLeaveTheSheetUntilTheJobEnds) {
    AppPreferences::Printer::setDriverName(identity());
    Closed closed;
    auto sheet = start(closed);
    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    EXPECT_TRUE(sheet->isVisible());
    static_cast<QWidget*>(sheet.get())->close();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(closed.count, 0);
    ASSERT_TRUE(printer_test::waitUntil([&] { return closed.count > 0; }));
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(closed.count, 1);
    EXPECT_EQ(rasterdecode::decode(printer.received()).pages.size(), 3u);
}

// The window goes with the sheet open mid-print (the application quitting):
// the other windows get their minimize buttons back, as when the sheet
// closes, and the print stops without the sheet.
TEST_F(ProgressTest, ASheetThatGoesOpenGivesTheMinimizeButtonsBack) {
    AppPreferences::Printer::setDriverName(identity());
    QStringList told;
    std::vector<ScopedObserver> observers;
    for (const char* name : {"disableMiniaturizeButtonNotification", "enableMiniaturizeButtonNotification"})
        observers.emplace_back(QString::fromLatin1(name), nullptr,
                               [&told](const Notification& n) { told << n.name; });
    Closed closed;
    auto sheet = start(closed);
    ASSERT_EQ(told.join(u' ').toStdString(), "disableMiniaturizeButtonNotification");
    sheet.reset();
    EXPECT_EQ(told.join(u' ').toStdString(),
              "disableMiniaturizeButtonNotification enableMiniaturizeButtonNotification");
    EXPECT_TRUE(printer.waitUntilConnectionsClosed(10000));
}

// A printer switched off mid-print: the sheet says that it does not answer
// while the job waits, Cancel cuts the wait short, and the next print,
// queued behind the cancelled one, prints.
TEST_F(ProgressTest, APrinterThatStopsAnsweringIsNamedAndCancelEndsTheWait) {
    // The design's time-outs in real seconds: minutes of status reads.
    QSIClock::install(nullptr);
    QSISettings::update([this](QSISettings& s) {
        s = QSISettings();
        s.snmpPort = printer.snmpPort();
        s.tcpPort = printer.printPort();
    });
    AppPreferences::Printer::setDriverName(identity());
    Closed closed;
    // Silent from the job's first byte on: three small pages can otherwise be
    // sent and their end read before the test gets to turn the printer off.
    printer.setSilentAfter(1);
    auto sheet = start(closed);
    const QString waiting = QStringLiteral("The printer does not answer...");
    ASSERT_TRUE(printer_test::waitUntil([&] { return sheet->statusLabel()->text() == waiting; }))
        << sheet->statusLabel()->text().toStdString();
    keepScreenshot(sheet->grab().toImage(), QStringLiteral("PrintProgressPrinterNotAnswering"));
    QElapsedTimer cancelling;
    cancelling.start();
    QTest::mouseClick(sheet->cancelImageView(), Qt::LeftButton);
    // The status read is cut short, not waited out.
    ASSERT_TRUE(printer_test::waitUntil([&] { return closed.count > 0; }, 5000));
    EXPECT_LT(cancelling.elapsed(), 3000);
    EXPECT_FALSE(sheet->isVisible());

    printer.setSilent(false);
    ASSERT_TRUE(printer.waitUntilConnectionsClosed(10000));
    EXPECT_EQ(labelsToldSent(3), labelsReceivedWhole());
    alerts.clear();
    printer.clearReceived();
    Closed next;
    QElapsedTimer timer;
    timer.start();
    auto second = start(next);
    ASSERT_TRUE(printer_test::waitUntil([&] { return next.count > 0; }, 60000));
    EXPECT_LT(timer.elapsed(), 10000) << "the next print waited behind the cancelled one";
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(u'|').toStdString();
    EXPECT_EQ(rasterdecode::decode(printer.received()).pages.size(), 3u);
}

// A printer pulled away in the middle of a 50-label print: the sheet counts
// the labels as they go, ends with the error once one status read has gone
// unanswered for its whole budget (not after three of them), or as soon as
// the job stops on Cancel, and says how many labels went out either way.
class PulledPrinter : public ProgressTest {
protected:
    static constexpr double kBudget = 5.0;
    void SetUp() override {
        ProgressTest::SetUp();
        QSIClock::install(nullptr);
        QSISettings::update([this](QSISettings& s) {
            s = QSISettings();
            s.snmpPort = printer.snmpPort();
            s.tcpPort = printer.printPort();
            s.mibTimeout = kBudget;
            s.snmpReceiveWait = 1.0;
            s.networkWriteTimeout = kBudget;
            s.networkReadTimeout = kBudget;
        });
        AppPreferences::PrintSettings::setNumberingCount(50);
        AppPreferences::Printer::setDriverName(identity());
    }
    // Prints until the sheet shows the 7th label or a later one, then pulls
    // the printer away (it stops answering and taking data in). The label
    // number shown once nothing moves any more.
    int printUntilPulled(Closed& closed, std::unique_ptr<PrintProgressViewController>& sheet) {
        sheet = start(closed);
        const QRegularExpression counted(QStringLiteral("^Label (\\d+) of 50$"));
        auto shown = [&] {
            const QRegularExpressionMatch m = counted.match(sheet->labelCountLabel()->text());
            return m.hasMatch() ? m.captured(1).toInt() : 0;
        };
        EXPECT_TRUE(printer_test::waitUntil([&] { return shown() >= 7 || closed.count > 0; }))
            << sheet->labelCountLabel()->text().toStdString();
        printer.setSilent(true);
        printer.setStall(true);
        EXPECT_TRUE(printer_test::waitUntil([&] { return sheet->statusLabel()->text() == waiting; }))
            << sheet->statusLabel()->text().toStdString();
        return shown();
    }
    void TearDown() override {
        printer.setStall(false);
        printer.setSilent(false);
        ProgressTest::TearDown();
    }
    const QString waiting = QStringLiteral("The printer does not answer...");
};

TEST_F(PulledPrinter, ThePrintEndsWithTheErrorWhenTheBudgetRunsOutAndSaysHowManyLabelsWentOut) {
    Closed closed;
    std::unique_ptr<PrintProgressViewController> sheet;
    QElapsedTimer sinceTold;
    const int shown = printUntilPulled(closed, sheet);
    sinceTold.start();
    ASSERT_GE(shown, 7);
    ASSERT_LT(shown, 50);
    ASSERT_TRUE(printer_test::waitUntil([&] { return closed.count > 0; }, 60000));
    // One budget, the attempt under way and the unanswered write; three
    // budgets would be 15 s.
    EXPECT_LT(sinceTold.elapsed(), 2 * kBudget * 1000) << "the print waited past the status read's budget";
    EXPECT_EQ(alerts, QStringList{QStringLiteral("Communication error\nCannot communicate with the device.\n%1 of 50 "
                                                 "labels were sent to the printer.")
                                      .arg(shown - 1)});
    EXPECT_EQ(number->text(), "1");
}

TEST_F(PulledPrinter, CancelWhileThePrinterDoesNotAnswerSaysHowManyLabelsWentOut) {
    Closed closed;
    std::unique_ptr<PrintProgressViewController> sheet;
    const int shown = printUntilPulled(closed, sheet);
    ASSERT_GE(shown, 7);
    QTest::mouseClick(sheet->cancelImageView(), Qt::LeftButton);
    ASSERT_TRUE(printer_test::waitUntil([&] { return closed.count > 0; }, int(2 * kBudget * 1000)));
    EXPECT_FALSE(sheet->isVisible());
    // The label under way when the printer stopped counts when it had gone
    // out whole (compared with what the printer took in by the test above).
    ASSERT_EQ(alerts.size(), 1);
    const int sent = labelsToldSent(50);
    EXPECT_TRUE(sent == shown - 1 || sent == shown) << alerts[0].toStdString() << " at label " << shown;
    QTest::qWait(300);
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_EQ(closed.count, 1);
}

// Cancel at several points of a 50-label print: the count the alert gives is
// that of the labels the printer received whole, so a print taken up again at
// the next label prints none twice.
TEST_F(PulledPrinter, CancelCountsTheLabelsThePrinterReceivedWhole) {
    const QRegularExpression counted(QStringLiteral("^Label (\\d+) of 50$"));
    // lastLabel: the printer goes silent as soon as it holds the last label
    // whole, so that label's print-end check is the one cancelled. midLabel:
    // it is pulled away half way through label 13, found in the bytes of the
    // print before (each print sends the same labels, 1 to 50).
    enum class Cue { none, silent, pulled, lastLabel, midLabel };
    const struct {
        const char* name;
        int atLabel;
        Cue cue;
    } cases[] = {
        {"as the first labels go out", 2, Cue::none},
        {"further on", 12, Cue::none},
        {"while the printer takes the labels in but does not answer", 5, Cue::silent},
        {"while the printer neither takes anything in nor answers", 8, Cue::pulled},
        {"once the last label is in but not yet answered for", 50, Cue::lastLabel},
        {"while the printer has taken half a label in", 12, Cue::midLabel},
    };
    std::vector<std::uint8_t> before;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.cue == Cue::midLabel) {
            // The shortest beginnings of the print before that hold 12 and
            // 13 whole labels.
            const auto holding = [&](int labels) {
                std::size_t low = 0, high = before.size();
                while (low < high) {
                    const std::size_t mid = (low + high) / 2;
                    const rasterdecode::Stream s =
                        rasterdecode::decode(std::vector<std::uint8_t>(before.begin(), before.begin() + mid));
                    if (std::count_if(s.pages.begin(), s.pages.end(),
                                      [](const auto& p) { return p.ended; }) >= labels)
                        high = mid;
                    else
                        low = mid + 1;
                }
                return low;
            };
            const std::size_t twelve = holding(12), thirteen = holding(13);
            ASSERT_LT(twelve + 2, thirteen);
            printer.setPulledAfter((twelve + thirteen) / 2);
        }
        printer.clearReceived();
        alerts.clear();
        if (c.cue == Cue::lastLabel)
            // Called on the print port's thread before a status read waiting
            // behind the data is answered.
            printer.setResponder([this](const std::uint8_t*, std::size_t) {
                if (labelsReceivedWhole() == 50) printer.setSilent(true);
                return std::vector<std::uint8_t>();
            });
        Closed closed;
        auto sheet = start(closed);
        auto shown = [&] {
            const QRegularExpressionMatch m = counted.match(sheet->labelCountLabel()->text());
            return m.hasMatch() ? m.captured(1).toInt() : 0;
        };
        ASSERT_TRUE(printer_test::waitUntil([&] { return shown() >= c.atLabel || closed.count > 0; }));
        ASSERT_EQ(closed.count, 0);
        if (c.cue == Cue::lastLabel || c.cue == Cue::midLabel) {
            ASSERT_TRUE(printer_test::waitUntil([&] { return sheet->statusLabel()->text() == waiting; }));
            if (c.cue == Cue::midLabel) {
                EXPECT_EQ(labelsReceivedWhole(), 12);
            }
        } else if (c.cue != Cue::none) {
            printer.setSilent(true);
            printer.setStall(c.cue == Cue::pulled);
            ASSERT_TRUE(printer_test::waitUntil([&] { return sheet->statusLabel()->text() == waiting; }));
        }
        QTest::mouseClick(sheet->cancelImageView(), Qt::LeftButton);
        ASSERT_TRUE(printer_test::waitUntil([&] { return closed.count > 0; }, int(2 * kBudget * 1000)));
        printer.setResponder({});
        printer.setPulledAfter(0);
        printer.setStall(false);
        printer.setSilent(false);
        ASSERT_TRUE(printer.waitUntilConnectionsClosed(10000));
        // The responder may have been answering the last bytes of the print as
        // it was taken away, and silenced the printer after the line above;
        // with the connection closed, nothing answers any more.
        printer.setSilent(false);
        // Told even when every label went out.
        ASSERT_EQ(alerts.size(), 1) << alerts.join(u'|').toStdString();
        const int sent = labelsToldSent(50);
        EXPECT_EQ(sent, labelsReceivedWhole()) << "shown: label " << shown();
        EXPECT_GE(sent, c.atLabel - 1);
        EXPECT_EQ(number->text(), "1");
        before = printer.received();
    }
}

TEST_F(ProgressTest, AJobThatCannotStartSaysSoAndCloses) {
    // No printer stored: no job starts, no byte is sent.
    AppPreferences::Printer::setDriverName(std::nullopt);
    Closed closed;
    auto sheet = start(closed);
    ASSERT_TRUE(printer_test::waitUntil([&] { return closed.count > 0; }, 3000));
    EXPECT_EQ(alerts, QStringList{QStringLiteral("Error of unknown cause occurred.")});
    EXPECT_TRUE(printer.received().empty());
    // Contacts printed by range are refused before any job.
    alerts.clear();
    AppPreferences::Printer::setDriverName(identity());
    AppPreferences::PrintSettings::setDatabaseMode(AppPreferences::PrintSettings::DatabaseMode::Range);
    VCardContact c;
    c.identifier = "a";
    c.fullName = c.givenName = "Ann";
    doc->ngx().sheet().contactManager().link(*doc->createTextObject(), c, NCWContactType::Name);
    Closed again;
    auto second = start(again);
    ASSERT_TRUE(printer_test::waitUntil([&] { return again.count > 0; }, 3000));
    EXPECT_EQ(alerts, QStringList{QStringLiteral("Error of unknown cause occurred.")});
    EXPECT_EQ(number->text(), "1");
}

}  // namespace

