/*
 * Exercises the printer pop-up and the manual connection sheet through what they show, what they
 * store in AppPreferences::Printer and which notifications they post. The menu tests hand made-up
 * devices or queue names to SearchPrinterMenu, let its queued rebuild run and then read the QMenu,
 * the button and the preferences. The sheet tests type into the address field and, where they
 * connect, search on loopback addresses, with the emulated printer at 127.0.0.1. The lists of
 * found printers are static and outlive a menu, so they carry over until a test or a set-up clears
 * them.
 */
#include "../AppTestSupport.h"
#include "EmulatorSupport.h"
#include "Printer/ConnectManuallyViewController.h"
#include "Printer/SearchPrinterMenu.h"
#include "PrinterTestSupport.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>

using printer_test::FixedDevice;
using printer_test::waitUntil;

namespace {

// The condition never holds, so the event loop simply runs for a short while. Menu changes are
// applied by a queued rebuild, so this has to come between a change and reading the entries or the
// button.
void settleSearchPrinterMenu() { waitUntil([] { return false; }, 50); }

// Title (or "-" for a separator), visible and, for entries, enabled, one line each.
std::string describe(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-|%1").arg(a->isVisible() ? "shown" : "hidden")
                                 : QStringLiteral("%1|%2|%3")
                                       .arg(a->text())
                                       .arg(a->isVisible() ? "shown" : "hidden")
                                       .arg(a->isEnabled() ? "on" : "off"));
    return out.join(QLatin1Char('\n')).toStdString();
}

// Collects the names of the four menu notifications in the order they are posted, starting at its
// construction. The observers capture this, so a Recorder must not be copied or moved.
struct Recorder {
    // Declared before observers and so destroyed after them: the list outlives the callbacks that
    // write to it.
    QStringList names;
    std::vector<ScopedObserver> observers;
    Recorder() {
        for (const QString& name :
             {SearchPrinterMenu::enablePrinterMenuNotification, SearchPrinterMenu::disablePrinterMenuNotification,
              SearchPrinterMenu::printerChangedNotification, SearchPrinterMenu::refreshOtherWindowMenuNotification})
            observers.emplace_back(name, nullptr, [this](const Notification& n) { names << n.name; });
    }
};

}  // namespace

class PrinterMenu : public printer_test::PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        // The list is static and would bring in printers from an earlier test. The list of system
        // queues is not cleared here, so a test that fills it empties it again itself.
        SearchPrinterMenu::sdkPrintPrinters().clear();
        // QPushButton::setMenu takes no ownership; the parent given to the QMenu is what deletes
        // it along with the button.
        button.setMenu(new QMenu(&button));
    }
    QPushButton button;
};

TEST_F(PrinterMenu, NothingFoundNothingStored) {
    SearchPrinterMenu menu;
    menu.setMenu(&button);
    settleSearchPrinterMenu();
    EXPECT_EQ(describe(button.menu()),
              QStringList({"Select Printer|shown|on", "Searching|shown|off", "-|hidden", "-|hidden", "-|shown",
                           "IP Address\u2026|shown|on", "-|shown", "Add Printer\u2026|shown|on"})
                  .join(QLatin1Char('\n'))
                  .toStdString());
    ASSERT_TRUE(menu.selectedItem());
    EXPECT_EQ(menu.selectedItem()->text(), QStringLiteral("Select Printer"));
    EXPECT_EQ(button.text(), QStringLiteral("Select Printer"));
    // Drawn without opening it: opening would start the searches beyond the loopback printer.
    button.menu()->adjustSize();
    keepScreenshot(button.menu()->grab().toImage(), QStringLiteral("PrinterMenu_Open"));

    // Only the display name is stored, with no driver name and no found printer behind it.
    AppPreferences::Printer::setDisplayName(QStringLiteral("Shelf"));
    menu.refreshMenu();
    settleSearchPrinterMenu();
    // Index 2 is the first of the two separators that were hidden in the list above; a stored name
    // is enough to bring it out.
    EXPECT_TRUE(button.menu()->actions()[2]->isVisible());
}

// "Add Printer…" where the machine has nothing that adds one: the alert names
// what to open instead; where the desktop opens the page, no alert.
TEST_F(PrinterMenu, AddPrinterWithNothingToOpenSaysWhatToOpen) {
    QStringList alerts;
    SearchPrinterMenu::alertPresenter = [&](QWidget*, const QString& m) { alerts << m; };
    // Saved because the environment belongs to the whole process and later tests need it as it
    // was.
    const QByteArray path = qgetenv("PATH");
    const QByteArray browser = qgetenv("BROWSER");
    // BROWSER can name a program that opens pages, which would let a page open regardless of the
    // search path set up below.
    qunsetenv("BROWSER");
    const struct {
        const char* name;
        // Programs on the search path: name and the status it ends with.
        std::vector<std::pair<QString, int>> programs;
        bool alert;
    } cases[] = {
        {"neither printer settings nor a page opener", {}, true},
        {"a page opener that finds no browser", {{QStringLiteral("xdg-open"), 3}}, true},
        {"a page opener that opens the page", {{QStringLiteral("xdg-open"), 0}}, false},
        {"the desktop's printer settings", {{QStringLiteral("system-config-printer"), 0}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir bin;
        for (const auto& [name, status] : c.programs) {
            // Closed at the end of the loop body, which writes the script out before anything
            // tries to run it.
            QFile program(bin.filePath(name));
            ASSERT_TRUE(program.open(QIODevice::WriteOnly));
            // The script does nothing but end with the given status: 3 plays an xdg-open that
            // failed, 0 one that succeeded.
            program.write("#!/bin/sh\nexit " + QByteArray::number(status) + "\n");
            program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // sh itself stays reachable for the stand-ins.
        qputenv("PATH", bin.path().toLocal8Bit());
        alerts.clear();
        SearchPrinterMenu menu;
        menu.setMenu(&button);
        settleSearchPrinterMenu();
        QAction* add = nullptr;
        for (QAction* a : button.menu()->actions())
            if (a->text() == QStringLiteral("Add Printer…")) add = a;
        ASSERT_TRUE(add);
        add->trigger();
        // Ends early when an alert comes. In the cases without one it runs its full time, so a
        // late alert would still be caught.
        waitUntil([&] { return !alerts.isEmpty(); }, 2000);
        // Put back before the checks, because a failing ASSERT leaves the test at once.
        qputenv("PATH", path);
        if (c.alert) {
            ASSERT_EQ(alerts.size(), 1);
            EXPECT_TRUE(alerts[0].contains(QStringLiteral("printer settings"))) << alerts[0].toStdString();
            EXPECT_TRUE(alerts[0].contains(QStringLiteral("http://localhost:631/admin"))) << alerts[0].toStdString();
        } else {
            EXPECT_TRUE(alerts.isEmpty()) << alerts.join(u'|').toStdString();
        }
    }
    // A null array means the variable was not set at all, and then it stays unset.
    if (!browser.isNull()) qputenv("BROWSER", browser);
    // The presenter holds a reference to the local alerts, so it must not stay installed after the
    // test.
    SearchPrinterMenu::alertPresenter = {};
}

TEST_F(PrinterMenu, AFoundPrinterIsListedOnceAndShownWhenStored) {
    // The title is made of the model name and the interface in the identity, here NX-R230BT and
    // USB. It matches the stored display name below.
    const std::string identity = R"({"ModelInterface":"USB","Serial":"1"})";
    AppPreferences::Printer::setDriverName(QString::fromStdString(identity));
    AppPreferences::Printer::setDisplayName(QStringLiteral("NX-R230BT(USB)"));
    SearchPrinterMenu menu;
    menu.setMenu(&button);
    auto device = std::make_shared<FixedDevice>(ZDElementModelNameNumberNX_R230BT, identity);
    SearchPrinterMenu::addFoundPrinter(std::make_shared<SDKPrinter>(device), &menu);
    // The same printer reported a second time must add neither a list element nor a menu entry.
    SearchPrinterMenu::addFoundPrinter(std::make_shared<SDKPrinter>(device), &menu);
    settleSearchPrinterMenu();
    ASSERT_EQ(SearchPrinterMenu::sdkPrintPrinters().size(), 1u);
    int entries = 0;
    for (QAction* a : button.menu()->actions())
        if (a->text() == QStringLiteral("NX-R230BT(USB)")) {
            ++entries;
            // An entry's data is the index of its printer in sdkPrintPrinters().
            EXPECT_EQ(a->data().toInt(), 0);
            EXPECT_TRUE(a->isChecked());
        }
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(button.text(), QStringLiteral("NX-R230BT(USB)"));
}

// Two printers of one model on one transport share their title: the stored
// one's own entry is the pop-up's choice, so a menu opened and closed without
// a choice keeps that printer rather than taking the other.
TEST_F(PrinterMenu, OfTwoPrintersOfOneTitleTheStoredOneStaysChosen) {
    const std::string first = R"({"ModelInterface":"USB","Serial":"1"})";
    const std::string second = R"({"ModelInterface":"USB","Serial":"2"})";
    AppPreferences::Printer::setPrinter(NCWPrinter::NX_R230BT);
    // The stored driver name is the identity of the second printer. The display name fits both, so
    // only the identity can tell them apart.
    AppPreferences::Printer::setDriverName(QString::fromStdString(second));
    AppPreferences::Printer::setDisplayName(QStringLiteral("NX-R230BT(USB)"));
    SearchPrinterMenu menu;
    menu.setMenu(&button);
    // Opening starts the list of found printers afresh, so the two are added after it and get the
    // indexes 0 and 1.
    menu.menuWillOpen();
    for (const std::string& identity : {first, second})
        SearchPrinterMenu::addFoundPrinter(std::make_shared<SDKPrinter>(std::make_shared<FixedDevice>(
                                               ZDElementModelNameNumberNX_R230BT, identity)),
                                           &menu);
    settleSearchPrinterMenu();
    ASSERT_TRUE(menu.selectedItem());
    // Index 1 is the printer with serial 2, the stored one; a lookup by title would have stopped
    // at index 0.
    EXPECT_EQ(menu.selectedItem()->data().toInt(), 1);
    EXPECT_TRUE(menu.selectedItem()->isChecked());
    // Closed with nothing triggered, so the driver name checked below must come through unchanged.
    menu.menuDidClose();
    settleSearchPrinterMenu();
    EXPECT_EQ(AppPreferences::Printer::DriverName().value_or(QString()).toStdString(), second);
    SearchPrinterMenu::sdkPrintPrinters().clear();
}

TEST_F(PrinterMenu, ChoosingTheUnselectedEntryForgetsThePrinter) {
    AppPreferences::Printer::setPrinter(NCWPrinter::HV_2100);
    // No found printer has this identity, so the menu can list the printer from the preferences
    // alone.
    AppPreferences::Printer::setDriverName(QStringLiteral("{\"gone\":1}"));
    AppPreferences::Printer::setDisplayName(QStringLiteral("HV-2100(127.0.0.1)"));
    SearchPrinterMenu menu;
    menu.setMenu(&button);
    settleSearchPrinterMenu();
    // Stored but not found: the manually connected entry and, on the first build, its placeholder.
    QStringList titles;
    for (QAction* a : button.menu()->actions()) titles << a->text();
    EXPECT_EQ(titles.count(QStringLiteral("HV-2100(127.0.0.1)")), 2);
    EXPECT_EQ(button.text(), QStringLiteral("HV-2100(127.0.0.1)"));

    // Created after the first build, so the names start with what opening the menu posts.
    Recorder recorder;
    menu.menuWillOpen();
    // Entry 0 is Select Printer, hidden as long as a printer is stored.
    EXPECT_FALSE(button.menu()->actions()[0]->isVisible());
    // The button is off while the menu is open and comes back with the close, as checked further
    // down.
    EXPECT_FALSE(button.isEnabled());
    button.menu()->actions()[0]->trigger();
    menu.menuDidClose();
    settleSearchPrinterMenu();
    // The three settings describe one printer, so they have to be cleared together.
    EXPECT_FALSE(AppPreferences::Printer::printer());
    EXPECT_FALSE(AppPreferences::Printer::DriverName());
    EXPECT_FALSE(AppPreferences::Printer::DisplayName());
    EXPECT_TRUE(button.isEnabled());
    // The change is announced before the menus are enabled again, and the other windows are told
    // to refresh last.
    EXPECT_EQ(recorder.names, (QStringList{SearchPrinterMenu::disablePrinterMenuNotification,
                                           SearchPrinterMenu::printerChangedNotification,
                                           SearchPrinterMenu::enablePrinterMenuNotification,
                                           SearchPrinterMenu::refreshOtherWindowMenuNotification}));
}

TEST_F(PrinterMenu, AChoiceMadeAsASearchResultArrivesIsStored) {
    // One model on two transports, so here the titles differ: USB for the stored printer, LAN for
    // the one to be chosen.
    const QString first = QStringLiteral(R"({"ModelInterface":"USB","Serial":"1"})");
    const QString second = QStringLiteral(R"({"ModelInterface":"LAN","Serial":"2"})");
    AppPreferences::Printer::setPrinter(NCWPrinter::NX_R230BT);
    AppPreferences::Printer::setDriverName(first);
    AppPreferences::Printer::setDisplayName(QStringLiteral("NX-R230BT(USB)"));
    SearchPrinterMenu menu;
    menu.setMenu(&button);
    for (const QString& identity : {first, second})
        SearchPrinterMenu::addFoundPrinter(
            std::make_shared<SDKPrinter>(
                std::make_shared<FixedDevice>(ZDElementModelNameNumberNX_R230BT, identity.toStdString())),
            &menu);
    settleSearchPrinterMenu();
    ASSERT_EQ(button.text(), QStringLiteral("NX-R230BT(USB)"));
    QAction* chosen = nullptr;
    for (QAction* a : button.menu()->actions())
        if (a->text() == QStringLiteral("NX-R230BT(LAN)")) chosen = a;
    ASSERT_TRUE(chosen);

    // A printer found just before the click: its rebuild is queued. On the
    // click the menu hides, then the entry fires.
    SearchPrinterMenu::addFoundPrinter(
        std::make_shared<SDKPrinter>(std::make_shared<FixedDevice>(ZDElementModelNameNumberHV_2100,
                                                                   R"({"ModelInterface":"LAN","Serial":"3"})")),
        &menu);
    emit button.menu()->aboutToHide();
    // chosen points to an entry of the menu as it was before the third printer. Nothing between
    // the lookup and this line runs the event loop, so the queued rebuild has not replaced the
    // entry yet.
    chosen->trigger();
    settleSearchPrinterMenu();
    EXPECT_EQ(AppPreferences::Printer::DriverName().value_or(QString()).toStdString(), second.toStdString());
    EXPECT_EQ(AppPreferences::Printer::DisplayName().value_or(QString()).toStdString(), "NX-R230BT(LAN)");
    EXPECT_EQ(button.text().toStdString(), "NX-R230BT(LAN)");
    // The rebuild came after the close: the third printer is listed.
    QStringList titles;
    for (QAction* a : button.menu()->actions()) titles << a->text();
    EXPECT_TRUE(titles.contains(QStringLiteral("HV-2100(LAN)"))) << titles.join(u'|').toStdString();
}

// Opening the menu starts the list of found printers afresh while it still
// shows those of the last search. An entry chosen from it before the search
// has rebuilt it is the printer it names, not whichever printer now holds
// its place in the new list, nor none.
TEST_F(PrinterMenu, AnEntryOfTheLastSearchIsThePrinterItNames) {
    const std::string first = R"({"ModelInterface":"USB","Serial":"1"})";
    const std::string second = R"({"ModelInterface":"LAN","Serial":"2"})";
    // Makes a new object on each call, as a repeated search would, so a printer found again can be
    // recognised by its identity but not by its pointer.
    auto found = [](uint64_t model, const std::string& identity) {
        return std::make_shared<SDKPrinter>(std::make_shared<FixedDevice>(model, identity));
    };
    struct Case {
        const char* what;
        // Whether the second printer is reported again before the click and so takes index 0,
        // which the first one held in the old list.
        bool secondFoundAgain;
    };
    for (const Case c :
         {Case{"nothing found again yet", false}, Case{"the other printer found first", true}}) {
        // The case before has stored a printer; each case has to start with none, or the checks at
        // the end could pass on old values.
        AppPreferences::Printer::setDriverName(std::nullopt);
        AppPreferences::Printer::setDisplayName(std::nullopt);
        AppPreferences::Printer::setPrinter(std::nullopt);
        SearchPrinterMenu::sdkPrintPrinters().clear();
        SearchPrinterMenu menu;
        menu.setMenu(&button);
        SearchPrinterMenu::addFoundPrinter(found(ZDElementModelNameNumberNX_R230BT, first), &menu);
        SearchPrinterMenu::addFoundPrinter(found(ZDElementModelNameNumberHV_2100, second), &menu);
        settleSearchPrinterMenu();
        QAction* chosen = nullptr;
        for (QAction* a : button.menu()->actions())
            if (a->text() == QStringLiteral("NX-R230BT(USB)")) chosen = a;
        ASSERT_TRUE(chosen) << describe(button.menu());

        // Empties the list while the entries on show stay as they were. The NX-R230BT entry was
        // built for index 0: in the first case that index now lies past the end of an empty list,
        // in the second it is the HV-2100.
        menu.menuWillOpen();
        if (c.secondFoundAgain)
            SearchPrinterMenu::addFoundPrinter(found(ZDElementModelNameNumberHV_2100, second), &menu);
        emit button.menu()->aboutToHide();
        chosen->trigger();
        settleSearchPrinterMenu();
        // The identity, the model and the title are checked one by one, since each is a setting of
        // its own and a mix of two printers would be wrong as well.
        EXPECT_EQ(AppPreferences::Printer::DriverName().value_or(QString()).toStdString(), first) << c.what;
        EXPECT_EQ(AppPreferences::Printer::printer(), NCWPrinter(NCWPrinter::NX_R230BT)) << c.what;
        EXPECT_EQ(AppPreferences::Printer::DisplayName().value_or(QString()).toStdString(), "NX-R230BT(USB)")
            << c.what;
    }
    SearchPrinterMenu::sdkPrintPrinters().clear();
}

TEST_F(PrinterMenu, AnEntryPressedAsTheListIsRebuiltIsChosen) {
    // System queues are plain names, so two entries can be had without any device.
    SearchPrinterMenu::airPrintPrinters() = {QStringLiteral("alpha"), QStringLiteral("beta")};
    SearchPrinterMenu menu;
    menu.setMenu(&button);
    settleSearchPrinterMenu();
    QMenu* list = button.menu();
    {
        // Opened without its searches, which would reach past the loopback.
        const QSignalBlocker quiet(list);
        // popup() emits aboutToShow, which is the signal held back here. The blocker ends with
        // this block, so the signals of the later release get through.
        list->popup(QPoint(0, 0));
    }
    // Mouse events and entry positions mean something only once the menu's window is really on
    // screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    // Looks the entry up by title at every call, because a rebuild may have replaced the action. A
    // missing entry gives the null point.
    auto entry = [&] {
        for (QAction* a : list->actions())
            if (a->text() == QStringLiteral("beta")) return list->actionGeometry(a).center();
        return QPoint();
    };
    const QPoint at = entry();
    QTest::mouseMove(list, at);
    QTest::mousePress(list, Qt::LeftButton, {}, at);
    // A search result lands between the press and the release.
    menu.refreshMenu();
    settleSearchPrinterMenu();
    // The row must not have moved, or the release below would land on a different entry than the
    // press.
    ASSERT_EQ(entry(), at);
    QTest::mouseRelease(list, Qt::LeftButton, {}, at);
    settleSearchPrinterMenu();
    // The one release has to do both: close the list and store the entry it was made on.
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(AppPreferences::Printer::DisplayName().value_or(QString()).toStdString(), "beta");
    SearchPrinterMenu::airPrintPrinters().clear();
}

class ConnectSheet : public printer_test::EmulatorTest {
protected:
    // Sends one key at a time, so the sheet's filter sees each intermediate text just as it does
    // with a user.
    void type(ConnectManuallyViewController& sheet, const QString& text) {
        QTest::keyClicks(sheet.ipaddressTextField(), text);
    }
    // Types each text into an emptied field: Connect is on for a whole address only.
    void expectConnectable(ConnectManuallyViewController& sheet,
                           std::initializer_list<std::pair<const char*, bool>> cases) {
        for (auto [text, valid] : cases) {
            sheet.ipaddressTextField()->clear();
            // The sheet remembers the last text it accepted and falls back on it, so that memory
            // is emptied together with the field.
            sheet.displayValidCharactersInRange(QString());
            type(sheet, QString::fromLatin1(text));
            EXPECT_EQ(sheet.connectButton()->isEnabled(), valid) << text;
        }
    }
};

TEST_F(ConnectSheet, TypingIsFilteredAndChecked) {
    ConnectManuallyViewController sheet;
    // A whole address has four groups of at most 255. Leading zeros and one trailing separator are
    // accepted; searchAddress takes them out later.
    expectConnectable(sheet, {
                                 {"192.0.2.10", true},
                                 {"192.0.2", false},
                                 {"192.0.2.256", false},
                                 {"192.000.002.010", true},
                                 {"192.0.2.10.", true},
                             });
    sheet.ipaddressTextField()->clear();
    sheet.displayValidCharactersInRange(QString());
    // The letter and the space are dropped, while the characters typed before them stay.
    type(sheet, QStringLiteral("192.0a "));
    EXPECT_EQ(sheet.ipaddressTextField()->text(), QStringLiteral("192.0"));
    sheet.ipaddressTextField()->clear();
    sheet.displayValidCharactersInRange(QString());
    // This is 16 characters: the first 15 are kept and the last key is refused.
    type(sheet, QStringLiteral("255.255.255.2551"));
    EXPECT_EQ(sheet.ipaddressTextField()->text(), QStringLiteral("255.255.255.255"));
    // Each group loses its leading zeros, so 000 becomes 0 and 001 becomes 1.
    EXPECT_EQ(sheet.searchAddress(QStringLiteral("127.000.000.001")), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(sheet.searchAddress(QStringLiteral("127.0.0.1.")), QStringLiteral("127.0.0.1"));

    // Pasted over an accepted address: the limit of 15 is on the characters
    // the user sees, a letter with its accents or an emoji with its modifier
    // being one however many code points it has; over it, the paste is undone.
    struct Paste {
        QString text;
        QString kept;
    };
    const Paste pastes[] = {
        {QStringLiteral("255.255.255.255"), QStringLiteral("255.255.255.255")},
        {QStringLiteral("255.255.255.2551"), QStringLiteral("1.2.3.4")},
        // 15 characters, 16 code points.
        {QStringLiteral("255.255.255.255\u0301"), QStringLiteral("255.255.255.255")},
        {QStringLiteral("10.0.0.1e\u0301\u0301\u0301\u0301\u0301\u0301\u0301"), QStringLiteral("10.0.0.1")},
        {QStringLiteral("255.255.255.25\U0001F44D\U0001F3FD"), QStringLiteral("255.255.255.25")},
        // A surrogate pair is one character.
        {QStringLiteral("255.255.255.25\U0001F600"), QStringLiteral("255.255.255.25")},
        // 16 characters.
        {QStringLiteral("255.255.255.255e\u0301"), QStringLiteral("1.2.3.4")},
        {QStringLiteral("255.255.255.255\U0001F600"), QStringLiteral("1.2.3.4")},
    };
    for (const Paste& p : pastes) {
        // Sets the accepted address anew, since the paste before may have replaced it.
        sheet.displayValidCharactersInRange(QStringLiteral("1.2.3.4"));
        EXPECT_EQ(sheet.displayValidCharactersInRange(p.text), p.kept) << p.text.toStdString();
    }
}

// Where the decimal separator is ",", the groups are typed with commas and
// searched for with dots.
TEST_F(ConnectSheet, ACommaLocaleTypesCommas) {
    // A default-constructed QLocale is the current default, so this is what gets restored at the
    // end.
    const QLocale saved;
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    {
        // Built after the locale is set, because the placeholder already uses its separator, and
        // gone before the default is restored.
        ConnectManuallyViewController sheet;
        EXPECT_EQ(sheet.ipaddressTextField()->placeholderText(), QStringLiteral("192,168,0,10"));
        expectConnectable(sheet, {
                                     {"192,0,2,10", true},
                                     {"192,0,2", false},
                                     {"192,0,2,256", false},
                                     {"192,000,002,010", true},
                                     {"192,0,2,10,", true},
                                 });
        sheet.ipaddressTextField()->clear();
        sheet.displayValidCharactersInRange(QString());
        // Here the dot is the refused character. It is dropped and the digits around it close up,
        // which turns 192.0,2 into 1920,2.
        type(sheet, QStringLiteral("192.0,2"));
        EXPECT_EQ(sheet.ipaddressTextField()->text(), QStringLiteral("1920,2"));
        // The search needs dots whatever the locale, so commas are converted and leading zeros are
        // removed in the same step.
        EXPECT_EQ(sheet.searchAddress(QStringLiteral("192,0,2,10")), QStringLiteral("192.0.2.10"));
        EXPECT_EQ(sheet.searchAddress(QStringLiteral("127,000,000,001")), QStringLiteral("127.0.0.1"));
    }
    QLocale::setDefault(saved);
}

TEST_F(ConnectSheet, ConnectStoresTheFoundPrinterThenTellsTheMenus) {
    auto menu = std::make_shared<SearchPrinterMenu>();
    QPushButton button;
    button.setMenu(new QMenu(&button));
    menu->setMenu(&button);
    ConnectManuallyViewController sheet;
    sheet.searchPrinterMenu = menu;
    // Created before the sheet is shown, so the notification that disables the menus is the first
    // name recorded.
    Recorder recorder;
    sheet.show();
    type(sheet, QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(sheet.connectButton()->isEnabled());
    keepScreenshot(sheet.grab().toImage(), QStringLiteral("ConnectManually"));
    QTest::mouseClick(sheet.connectButton(), Qt::LeftButton);
    // The click only starts the search. No result can arrive before the event loop runs again, so
    // the busy state can be checked here.
    EXPECT_EQ(sheet.messageTextField()->text(), QStringLiteral("Connecting\u2026"));
    EXPECT_FALSE(sheet.connectButton()->isEnabled());
    // The sheet closes by itself once a printer was found, which serves as the sign of success.
    ASSERT_TRUE(waitUntil([&] { return !sheet.isVisible(); }));
    EXPECT_EQ(AppPreferences::Printer::printer(), NCWPrinter(NCWPrinter::HV_2120NWB));
    ASSERT_TRUE(AppPreferences::Printer::DriverName());
    EXPECT_TRUE(AppPreferences::Printer::DriverName()->startsWith(QLatin1Char('{')));
    // A printer connected by hand carries its address in the title, where one found by a search
    // carries its interface.
    EXPECT_EQ(AppPreferences::Printer::DisplayName(), QStringLiteral("HV-2120NWB(127.0.0.1)"));
    EXPECT_TRUE(AppPreferences::Printer::DoneFirstConnect());
    // The menus are enabled before the change is announced, the other way round from a choice made
    // in the menu itself. The refresh of the other windows still comes last.
    EXPECT_EQ(recorder.names, (QStringList{SearchPrinterMenu::disablePrinterMenuNotification,
                                           SearchPrinterMenu::enablePrinterMenuNotification,
                                           SearchPrinterMenu::printerChangedNotification,
                                           SearchPrinterMenu::refreshOtherWindowMenuNotification}));
    // The menu attached above picks the new printer up in a queued rebuild, so its button shows
    // the title only after this.
    settleSearchPrinterMenu();
    EXPECT_EQ(button.text(), QStringLiteral("HV-2120NWB(127.0.0.1)"));
}

TEST_F(ConnectSheet, NothingAtTheAddressSaysSoAndStaysOpen) {
    ConnectManuallyViewController sheet;
    sheet.show();
    // Also a loopback address, so the search stays on this machine, but the emulated printer does
    // not answer there.
    type(sheet, QStringLiteral("127.0.0.2"));
    QTest::mouseClick(sheet.connectButton(), Qt::LeftButton);
    // Connect is off during the search, so its coming on again marks the end. The sheet stays
    // open, and closing cannot be the sign here.
    ASSERT_TRUE(waitUntil([&] { return sheet.connectButton()->isEnabled(); }));
    EXPECT_EQ(sheet.messageTextField()->text(), QStringLiteral("Printer Not Found"));
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_FALSE(sheet.progressIndicator()->isVisible());
    // The address can be corrected and tried again without reopening the sheet.
    EXPECT_FALSE(sheet.ipaddressTextField()->isReadOnly());
    EXPECT_FALSE(AppPreferences::Printer::DriverName());
}

// The window under an open sheet goes (the application quitting, the
// window closed by the window manager): the printer menus of the other
// windows come back as when the sheet is closed.
TEST_F(ConnectSheet, ASheetThatGoesOpenGivesThePrinterMenusBack) {
    Recorder recorder;
    {
        QWidget window;
        window.show();
        // A child of window, so it is deleted by the window's destructor at the end of this block
        // while still open, with neither accept nor reject called.
        auto* sheet = new ConnectManuallyViewController(&window);
        sheet->setWindowModality(Qt::WindowModal);
        sheet->show();
        type(*sheet, QStringLiteral("192.0"));
        // Exactly one notification so far: the menus are off and nothing has given them back yet.
        ASSERT_EQ(recorder.names, QStringList{SearchPrinterMenu::disablePrinterMenuNotification});
    }
    // front() below needs a list that is not empty.
    ASSERT_FALSE(recorder.names.isEmpty());
    EXPECT_EQ(recorder.names.front(), SearchPrinterMenu::disablePrinterMenuNotification);
    // Checked by presence and not as a full list, so other notifications sent while the sheet goes
    // do not matter.
    EXPECT_TRUE(recorder.names.contains(SearchPrinterMenu::enablePrinterMenuNotification))
        << recorder.names.join(u' ').toStdString();
}

// A printer connected by its address is found by no search: once a system
// queue has been chosen it is still offered, in every menu made later too,
// and choosing it again makes it the printer without typing its address.
TEST_F(ConnectSheet, APrinterConnectedByItsAddressStaysListedAfterAQueueIsChosen) {
    // The lists are static, so entries left by an earlier test would show up in the menus below.
    SearchPrinterMenu::sdkPrintPrinters().clear();
    SearchPrinterMenu::airPrintPrinters() = {QStringLiteral("alpha")};
    {
        ConnectManuallyViewController sheet;
        sheet.show();
        type(sheet, QStringLiteral("127.0.0.1"));
        QTest::mouseClick(sheet.connectButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !sheet.isVisible(); }));
    }
    // Kept for comparison: choosing the printer again from a menu has to store this same identity,
    // though the entry shows only the title.
    const std::optional<QString> identity = AppPreferences::Printer::DriverName();
    ASSERT_TRUE(identity);
    const QString manual = QStringLiteral("HV-2120NWB(127.0.0.1)");
    // Counts visible entries only, as those are what a user could choose. Returns null if there is
    // none, which choose reports together with the whole menu.
    auto entry = [](QPushButton& button, const QString& title) -> QAction* {
        for (QAction* a : button.menu()->actions())
            if (a->isVisible() && a->text() == title) return a;
        return nullptr;
    };
    // Chosen as the open list closes; opened here it would search beyond the loopback printer.
    auto choose = [&](QPushButton& button, const QString& title) {
        QAction* a = entry(button, title);
        ASSERT_TRUE(a) << describe(button.menu());
        // The same order as on a real click: the menu hides first, then the entry fires.
        emit button.menu()->aboutToHide();
        a->trigger();
        settleSearchPrinterMenu();
    };
    QPushButton button;
    button.setMenu(new QMenu(&button));
    SearchPrinterMenu menu;
    menu.setMenu(&button);
    settleSearchPrinterMenu();
    choose(button, QStringLiteral("alpha"));
    EXPECT_EQ(AppPreferences::Printer::DisplayName(), QStringLiteral("alpha"));
    EXPECT_TRUE(entry(button, manual)) << describe(button.menu());

    // A window opened later (or the editor started again) lists it too.
    QPushButton later;
    later.setMenu(new QMenu(&later));
    // Made when the queue is already the stored printer, so the entry for the address has to come
    // from what is remembered besides the current choice.
    SearchPrinterMenu laterMenu;
    laterMenu.setMenu(&later);
    settleSearchPrinterMenu();
    ASSERT_TRUE(entry(later, manual)) << describe(later.menu());
    EXPECT_EQ(later.text(), QStringLiteral("alpha"));
    choose(later, manual);
    EXPECT_EQ(AppPreferences::Printer::DriverName(), identity);
    EXPECT_EQ(AppPreferences::Printer::DisplayName(), manual);
    EXPECT_EQ(AppPreferences::Printer::printer(), NCWPrinter(NCWPrinter::HV_2120NWB));
    EXPECT_EQ(later.text(), manual);
    // Chosen, it is listed once: as the chosen printer.
    int entries = 0;
    // Each visible match adds 1. A second one would mean that the printer is listed both as the
    // chosen and as the remembered one.
    for (QAction* a : later.menu()->actions()) entries += a->isVisible() && a->text() == manual;
    EXPECT_EQ(entries, 1) << describe(later.menu());
    SearchPrinterMenu::airPrintPrinters().clear();
}

// Cancelled while the printer at the address is still being asked: the
// printer it then finds is stored after the sheet told the windows that the
// printer may have changed, so it tells them again once it is stored, or the
// windows would lay labels out for the printer chosen before.
TEST_F(ConnectSheet, APrinterFoundAfterACancelIsAnnouncedOnceStored) {
    // One element for each announcement: the driver name stored at that moment, or none. This
    // shows whether the printer was stored before the windows were told.
    QStringList storedWhenAnnounced;
    ScopedObserver changed(SearchPrinterMenu::printerChangedNotification, nullptr, [&](const Notification&) {
        storedWhenAnnounced << AppPreferences::Printer::DriverName().value_or(QStringLiteral("none"));
    });
    ConnectManuallyViewController sheet;
    sheet.show();
    type(sheet, QStringLiteral("127.0.0.1"));
    QTest::mouseClick(sheet.connectButton(), Qt::LeftButton);
    // Called right after the click, before the event loop has run, so the search is still under
    // way.
    sheet.reject();
    // The first announcement comes from the cancel itself, while nothing is stored yet.
    ASSERT_EQ(storedWhenAnnounced, QStringList{QStringLiteral("none")});
    // The cancel does not stop the search from storing what it finds.
    ASSERT_TRUE(waitUntil([] { return AppPreferences::Printer::DriverName().has_value(); }));
    settleSearchPrinterMenu();
    // The second announcement may come after the storing, hence a wait of its own.
    ASSERT_TRUE(waitUntil([&] { return storedWhenAnnounced.size() > 1; }, 3000));
    // The last announcement must have been made with the identity already in place, not before it.
    EXPECT_EQ(storedWhenAnnounced.last(), AppPreferences::Printer::DriverName());
}
