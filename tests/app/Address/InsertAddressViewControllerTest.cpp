/*
 * Drives the insert-address sheet through its widgets and its item model, and checks what reaches
 * the delegate, the labels and the settings file. Each test opens a sheet on the fixture's
 * document, picks a person by list row and finds type rows by their title. Drops are simulated by
 * handing the model hand-made mime data, so no mouse events are involved. Card values and the
 * stored row order are compared with what separate Python parsers read, not with the application's
 * own reading.
 */
#include "Address/InsertAddressViewController.h"
#include "AddressTestSupport.h"

#include <QMimeData>

namespace {

// Keeps the identifier and types of each delegate call by value, so a test can inspect them after
// the sheet has closed.
class Recorder : public QObject, public InsertAddressViewControllerDelegate {
public:
    void insertAddressViewControllerDidSelect(InsertAddressViewController&, const VCardContact& contact,
                                              const std::vector<NCWContactType>& types) override {
        calls.push_back({contact.identifier, types});
    }
    std::vector<std::pair<std::string, std::vector<NCWContactType>>> calls;
};

class InsertAddressTest : public address_test::AddressTest {
protected:
    // The delegate and document are set before the sheet is shown. The recorder is a fixture
    // member and so outlives the sheets, which are locals of the test bodies.
    std::unique_ptr<InsertAddressViewController> open() {
        auto sheet = std::make_unique<InsertAddressViewController>();
        sheet->delegate = &recorder;
        sheet->representedObject = doc;
        sheet->show();
        return sheet;
    }
    static QStringList titles(InsertAddressViewController& s) {
        QStringList out;
        for (AddressTableItem* item : s.addressTableItems()) out << item->checkButton->text();
        return out;
    }
    static QStringList values(InsertAddressViewController& s) {
        QStringList out;
        for (AddressTableItem* item : s.addressTableItems()) out << item->label->text();
        return out;
    }
    // Matches the visible title exactly and returns null if no row has it; callers dereference the
    // result directly, so they must pass a title that is present.
    static AddressTableItem* row(InsertAddressViewController& s, const QString& title) {
        for (AddressTableItem* item : s.addressTableItems())
            if (item->checkButton->text() == title) return item;
        return nullptr;
    }
    // A negative person only clears the selection, which is how a test returns to nobody picked.
    static void pick(InsertAddressViewController& s, int person) {
        s.addressPicker->peopleList->clearSelection();
        if (person >= 0) s.addressPicker->peopleList->item(person)->setSelected(true);
    }
    // The stored order as Python's configparser reads the settings file.
    QString storedOrder() {
        // Python reads the file from disk in another process, so pending preferences have to be
        // written out first.
        AppPreferences::synchronize();
        // By default configparser lowercases option names, and the comparison with
        // AddressBook_TypeOrders would then never match; optionxform=str keeps their case. The
        // script prints a Python list, hence the brackets and quotes in the expected strings. If
        // Python fails, the result is an empty string.
        return runPython(QStringLiteral(
                             "import configparser,sys\nc=configparser.RawConfigParser()\nc.optionxform=str\n"
                             "c.read(sys.argv[1],encoding='utf-8')\n"
                             "print([v for s in c.sections() for k,v in c.items(s) "
                             "if k=='AddressBook_TypeOrders'])"),
                         {path(QStringLiteral("prefs.ini"))})
            .value_or(QString())
            .trimmed();
    }
    // Builds a drag payload as the model reads it: row numbers as decimal text, separated by
    // commas.
    static std::unique_ptr<QMimeData> drag(const QByteArray& rows) {
        auto data = std::make_unique<QMimeData>();
        data->setData(QStringLiteral("addressItemType"), rows);
        return data;
    }

    Recorder recorder;
};

const QStringList kDefaultTitles{QStringLiteral("Name"),      QStringLiteral("Company"),
                                 QStringLiteral("Job Title"), QStringLiteral("Address"),
                                 QStringLiteral("Postcode"),  QStringLiteral("Phone"),
                                 QStringLiteral("Email"),     QStringLiteral("URL")};

TEST_F(InsertAddressTest, DefaultRowsFillFromThePickedPerson) {
    auto sheet = open();
    EXPECT_EQ(titles(*sheet), kDefaultTitles);
    EXPECT_EQ(values(*sheet), QStringList(8, QString()));
    EXPECT_TRUE(sheet->enableTypes().empty());
    EXPECT_FALSE(sheet->insertButton->isEnabled());
    EXPECT_EQ(sheet->tableView->rowHeight(0), 38);
    EXPECT_EQ(contactKeysToFetch().size(), 17u);

    // Ticking alone does not turn Insert on.
    row(*sheet, QStringLiteral("Phone"))->checkButton->click();
    EXPECT_FALSE(sheet->insertButton->isEnabled());

    pick(*sheet, 0);
    const QJsonObject expected = vobjectExample();
    // If Python gave nothing, each lookup below would yield an empty string, so the test stops
    // here instead of comparing against blanks.
    ASSERT_FALSE(expected.isEmpty());
    auto value = [&](const char* title) { return row(*sheet, QString::fromLatin1(title))->label->text(); };
    EXPECT_EQ(value("Name"), expected["fn"].toString());
    EXPECT_EQ(value("Company"), expected["org"].toString());
    EXPECT_EQ(value("Postcode"), expected["code"].toString());
    // Only the last line of the street is looked for, and only as a part of the label, so the
    // check does not depend on how the address parts are laid out.
    EXPECT_TRUE(value("Address").contains(expected["street"].toString().split(u'\n').last()))
        << value("Address").toStdString();
    // The phone's "tel:" URI scheme is not part of the number shown.
    EXPECT_EQ(QStringLiteral("tel:") + value("Phone"), expected["tel"].toString());
    EXPECT_EQ(value("Email"), expected["email"].toString());
    EXPECT_EQ(value("URL"), expected["url"].toString());
    EXPECT_EQ(value("Job Title"), QString());
    EXPECT_TRUE(sheet->insertButton->isEnabled());

    // Deselecting has to undo the pick: the eight labels go blank and Insert turns off, although
    // Phone is still ticked.
    pick(*sheet, -1);
    EXPECT_EQ(values(*sheet), QStringList(8, QString()));
    EXPECT_FALSE(sheet->insertButton->isEnabled());
}

TEST_F(InsertAddressTest, InsertHandsThePersonAndTheTickedTypesInRowOrder) {
    auto sheet = open();
    pick(*sheet, 2);
    // Phone is ticked before Name on purpose: the delegate must still receive Name first, which
    // shows that row order counts and not the order of clicks.
    row(*sheet, QStringLiteral("Phone"))->checkButton->click();
    row(*sheet, QStringLiteral("Name"))->checkButton->click();
    sheet->insertButton->click();
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].first, "u-bo");
    EXPECT_EQ(recorder.calls[0].second,
              (std::vector<NCWContactType>{NCWContactType::Name, NCWContactType::Phone}));
    EXPECT_FALSE(sheet->isVisible());

    // A person and a type are chosen here too, so the unchanged call count shows that Cancel
    // reports nothing even when there is something to insert.
    auto other = open();
    pick(*other, 1);
    row(*other, QStringLiteral("Name"))->checkButton->click();
    other->cancelButton->click();
    EXPECT_EQ(recorder.calls.size(), 1u);
}

TEST_F(InsertAddressTest, DraggedRowsMoveAndTheirOrderIsStored) {
    auto sheet = open();
    AddressItemModel& model = *sheet->model;
    // Name is ticked before the moves so that its check box can be followed through them.
    row(*sheet, QStringLiteral("Name"))->checkButton->click();
    using T = NCWContactType;
    // The stored form: the types' raw values in one list entry.
    auto stored = [](std::initializer_list<NCWContactType> order) {
        QStringList raw;
        for (NCWContactType t : order) raw << QString::fromStdString(t.rawValue());
        return QStringLiteral("['") + raw.join(QStringLiteral(", ")) + QStringLiteral("']");
    };
    const QString moved =
        stored({T::Company, T::Title, T::Name, T::Address, T::PostCode, T::Phone, T::Mail, T::URL});
    const QString back =
        stored({T::Name, T::Company, T::Title, T::Address, T::PostCode, T::Phone, T::Mail, T::URL});
    const QString last =
        stored({T::Company, T::Title, T::Address, T::PostCode, T::Phone, T::Mail, T::URL, T::Name});
    // One drop and its outcome: the payload, the row above which it lands (-1 for the space below
    // the last row), whether the model accepts it, and the order expected in the settings file
    // afterwards.
    struct Move {
        QByteArray rows;
        int dropRow;
        bool accepted;
        QString order;
    };
    // The moves build on each other, so their sequence matters. The first turns Name, Company, Job
    // Title into Company, Job Title, Name: taking row 0 out shifts the target from 3 to 2. Refused
    // drops must leave the stored order as it was. The fifth sends Name to the end, and the sixth
    // brings it back from row 7, restoring the default order that the reopened sheet is checked
    // against.
    const Move moves[] = {
        {"0", 3, true, moved},  // row 0 above row 3 lands at 2
        {"2", 0, true, back},   // row 2 above row 0 lands at 0
        {"1", 1, false, back},  // above itself or the row after it: no move
        {"1", 2, false, back},
        {"0", -1, true, last},  // the empty space below the last row: to the end
        {"7", 0, true, back},
    };
    for (const Move& m : moves) {
        auto data = drag(m.rows);
        EXPECT_EQ(model.dropMimeData(data.get(), Qt::MoveAction, m.dropRow, 0, {}), m.accepted)
            << m.rows.constData();
        EXPECT_EQ(storedOrder(), m.order) << m.rows.constData() << "->" << m.dropRow;
    }
    // The check box went with its row.
    EXPECT_EQ(sheet->enableTypes(), std::vector<NCWContactType>{NCWContactType::Name});
    // A drop onto a row is not offered; malformed data is refused.
    EXPECT_FALSE(model.canDropMimeData(drag("0").get(), Qt::MoveAction, -1, -1, model.index(2, 0)));
    // Row 4 is a usable target, so a refusal comes from the payload. With eight rows, 99 is out of
    // range, and the long list names row 0 twice. Signs, spaces, words and empty data are refused
    // as well.
    for (const QByteArray& bad :
         {QByteArray("text"), QByteArray("-1"), QByteArray("99"), QByteArray("0,1,2,3,4,5,6,7,0"),
          QByteArray(""), QByteArray("1, 2"), QByteArray("+1")}) {
        EXPECT_FALSE(model.dropMimeData(drag(bad).get(), Qt::MoveAction, 4, 0, {})) << bad.constData();
    }
    EXPECT_FALSE(model.dropMimeData(nullptr, Qt::MoveAction, 4, 0, {}));
    // What the sheet's own drag carries is read back.
    std::unique_ptr<QMimeData> own(model.mimeData({model.index(5, 0)}));
    EXPECT_EQ(model.draggedRows(own.get()), (std::vector<int>{5}));

    // Reopened: the stored order, every box clear.
    auto again = open();
    EXPECT_EQ(titles(*again), kDefaultTitles);
    EXPECT_TRUE(again->enableTypes().empty());
    // The first sheet's model makes this move, and a newly opened sheet must show it. Row 7 is URL
    // here because the default order is back in place and the refused drops changed nothing.
    ASSERT_TRUE(model.dropMimeData(drag("7").get(), Qt::MoveAction, 0, 0, {}));
    auto third = open();
    EXPECT_EQ(titles(*third).first(), QStringLiteral("URL"));
}

TEST_F(InsertAddressTest, TheGridEndsAtTheLastRow) {
    auto sheet = open();
    sheet->resize(640, 520);
    sheet->tableView->setShowGrid(true);
    QTableView& table = *sheet->tableView;
    const int last = table.model()->rowCount() - 1;
    const int bottom = table.rowViewportPosition(last) + table.rowHeight(last);
    // At least ten pixels must be free below the last row; otherwise the scan further down could
    // pass without looking at any empty space.
    ASSERT_LT(bottom + 10, table.viewport()->height());
    const QImage grab = table.viewport()->grab().toImage();
    // The grid colour is sampled from the last row's bottom edge, halfway across the first column,
    // so no colour has to be written into the test.
    const QColor grid = QColor::fromRgba(grab.pixel(table.columnWidth(0) / 2, bottom - 1));
    int lines = 0;
    // The scan runs down the middle of the viewport and starts two pixels below the last row,
    // which keeps that row's own grid line out of the count.
    for (int y = bottom + 2; y < grab.height(); ++y)
        if (QColor::fromRgba(grab.pixel(grab.width() / 2, y)) == grid) ++lines;
    EXPECT_EQ(lines, 0);
}

TEST_F(InsertAddressTest, Screenshot) {
    auto sheet = open();
    pick(*sheet, 1);
    row(*sheet, QStringLiteral("Name"))->checkButton->click();
    row(*sheet, QStringLiteral("Phone"))->checkButton->click();
    doc_test::screenshot(*sheet, QStringLiteral("address-insert-sheet"));
}

}  // namespace
