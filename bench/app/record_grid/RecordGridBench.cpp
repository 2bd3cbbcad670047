/*
 * Times opening, sorting and searching a CSV file with CSVDatabase against Python's csv module,
 * and paging through its grid model against a model of plain lists. Both sides read one generated
 * file, which dataFile() writes on first use. pythonTimes() runs Python once and keeps its
 * medians, and peer() reports them as manual times, so the Python benchmarks do no work in their
 * loops. The two grid benchmarks share pageDowns() and differ only in the model behind the view.
 */
#include "PeerComparison.h"

#include "Database/CSVDatabase.h"
#include "Database/DatabaseTableModel.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QTableView>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 8;
// Letters that no generated cell holds, so a search for it has to look at every cell.
const char* const kMiss = "zzqqxx";

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

// A field-name line and 100,000 records of 8 fields; every seventh field is
// quoted, some holding a comma, doubled quotes or a line break.
const QString& dataFile() {
    static const QString path = [] {
        const QString p = scratch().filePath(QStringLiteral("records.csv"));
        QByteArray text;
        text.reserve(kRows * 80);
        for (int c = 0; c < kColumns; ++c) text += (c ? ",Field" : "Field") + QByteArray::number(c);
        text += "\r\n";
        // A fixed seed gives the same file every run. The first value comes to 84438, so the first
        // cell reads Name 84438, Jr inside quotes.
        uint32_t seed = 12345;
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                seed = seed * 1103515245u + 12345u;
                const uint32_t v = (seed >> 8) % 100000;
                if (c) text += ',';
                // Eight columns against a cycle of seven move each kind one column to the left
                // with every record: the quoted name sits in columns 0 and 7 of record 0 and in
                // column 6 of record 1, so no column is all of one kind.
                switch ((r * kColumns + c) % 7) {
                    case 0: text += "\"Name " + QByteArray::number(v) + ", Jr\""; break;
                    // A quote inside a quoted field is written twice: for v = 42 the file holds
                    // "say ""42""" and the field reads say "42".
                    case 3: text += "\"say \"\"" + QByteArray::number(v) + "\"\"\""; break;
                    // Every 50th record gets a line break inside quotes, so the file has more
                    // lines than records and cannot be split at line ends.
                    case 5: text += (r % 50 ? "city " : "\"two\nlines ") + QByteArray::number(v) + (r % 50 ? "" : "\""); break;
                    default: text += "value" + QByteArray::number(v);
                }
            }
            text += "\r\n";
        }
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return p;
    }();
    return path;
}

std::unique_ptr<CSVDatabase> open(bool autoEncoding) {
    auto db = std::make_unique<CSVDatabase>();
    db->headerRowContainsFieldNames = true;
    db->displayLineNo = true;
    if (!autoEncoding) db->fileEncoding = QStringLiteral("UTF-8");
    db->tableContentsDeploy(dataFile());
    return db;
}

// Python's csv module on the same file: the seconds of one open, one sort and
// one search that finds nothing, each the median of its repetitions.
const std::map<std::string, double>& pythonTimes() {
    static const std::map<std::string, double> times = [] {
        std::map<std::string, double> out;
        QProcess p;
        // With -c the script finds the path in sys.argv[1] and the search text in sys.argv[2].
        // Loading leaves rows behind for the sort and the search, so the order of the steps
        // matters.
        p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import csv, statistics, sys, time
path, miss = sys.argv[1], sys.argv[2].upper()
def timed(f, n):
    t = []
    for i in range(n):
        s = time.perf_counter(); f(i); t.append(time.perf_counter() - s)
    return statistics.median(t)
def load(i):
    global rows
    with open(path, encoding='utf-8', newline='') as f:
        rows = list(csv.reader(f))
print('open', timed(load, 7))
body = rows[1:]
print('sort', timed(lambda i: sorted(body, key=lambda r: r[1 + i % 6]), 7))
def search(i):
    for r in body:
        for c in r:
            if c and miss in c.upper(): return True
    return False
print('search', timed(search, 5))
)"), dataFile(), QString::fromLatin1(kMiss)});
        p.waitForFinished(600000);
        // Lines such as "open 0.25" fill the map; the empty piece after the last line break has no
        // second part and is passed over. If Python failed to run, the map stays empty and peer()
        // skips.
        for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> kv = line.split(' ');
            if (kv.size() == 2) out[kv[0].toStdString()] = kv[1].toDouble();
        }
        return out;
    }();
    return times;
}

void peer(benchmark::State& state, const char* op) {
    const auto it = pythonTimes().find(op);
    if (it == pythonTimes().end()) {
        state.SkipWithError("python3 did not answer");
        return;
    }
    for (auto _ : state) state.SetIterationTime(it->second);
}

void BM_Open(benchmark::State& state, bool autoEncoding) {
    for (auto _ : state) {
        // The database is released inside the loop, so freeing it is timed too, as freeing the old
        // rows is in the Python load.
        auto db = open(autoEncoding);
        if (db->numberOfRows() != kRows) state.SkipWithError("the file did not open");
        benchmark::DoNotOptimize(db);
    }
}
BENCHMARK_CAPTURE(BM_Open, Given, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Open, Auto, true)->Unit(benchmark::kMillisecond);

void BM_PythonOpen(benchmark::State& state) { peer(state, "open"); }
BENCHMARK(BM_PythonOpen)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Sort(benchmark::State& state) {
    auto db = open(false);
    int i = 0;
    // Columns 1 to 6 take turns, with the same numbers as in the Python script, so no two passes
    // in a row sort by the same column.
    for (auto _ : state) db->sortAtoZ(1 + i++ % 6);
}
BENCHMARK(BM_Sort)->Unit(benchmark::kMillisecond);

void BM_PythonSort(benchmark::State& state) { peer(state, "sort"); }
BENCHMARK(BM_PythonSort)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SearchNoHit(benchmark::State& state) {
    auto db = open(false);
    const std::set<int> range{0, kRows - 1};
    for (auto _ : state) {
        const CSVDatabase::SearchResult r = db->searchStringFromDatabase(QString::fromLatin1(kMiss), std::nullopt,
                                                                         range, 0, 0, false, false);
        if (r.ret) state.SkipWithError("the search found something");
    }
}
BENCHMARK(BM_SearchNoHit)->Unit(benchmark::kMillisecond);

void BM_PythonSearchNoHit(benchmark::State& state) { peer(state, "search"); }
BENCHMARK(BM_PythonSearchNoHit)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same cells held as plain lists, the peer of the grid's model.
class PlainModel : public QAbstractTableModel {
public:
    explicit PlainModel(const CSVDatabase& db) : columns_(db.numberOfColumn()) {
        // Every cell is copied up front, ahead of the timed loop. A record the database does not
        // return becomes an empty list, which keeps the row numbers in step.
        for (int r = 0; r < db.numberOfRows(); ++r) rows_.push_back(db.rowArray(r).value_or(QStringList{}));
        names_ = db.fieldName();
    }
    int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(rows_.size()); }
    int columnCount(const QModelIndex& = {}) const override { return columns_; }
    QVariant data(const QModelIndex& i, int role) const override {
        if (role != Qt::DisplayRole) return {};
        const QStringList& row = rows_[static_cast<size_t>(i.row())];
        return i.column() < row.size() ? QVariant(row.at(i.column())) : QVariant();
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || role != Qt::DisplayRole || section >= names_.size()) return {};
        return names_.at(section);
    }

private:
    std::vector<QStringList> rows_;
    QStringList names_;
    int columns_;
};

// 500 page-downs, each painted offscreen, over a fixed row height.
void pageDowns(benchmark::State& state, QAbstractItemModel& model) {
    QTableView view;
    view.setModel(&model);
    // Fixed heights keep the rows from being sized by their contents. A page is at most about 33
    // rows of 18 in 600 pixels, so 500 pages stay within some 16,500 of the 100,000 rows and do
    // not run into the end.
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(18);
    view.resize(900, 600);
    view.show();
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Back to the top, so each pass draws the same 500 pages.
        view.verticalScrollBar()->setValue(0);
        for (int i = 0; i < 500; ++i) {
            view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
            view.viewport()->render(&image);
        }
    }
}

void BM_GridPageDown(benchmark::State& state) {
    auto db = open(false);
    DatabaseTableModel model;
    model.setDatabase(std::shared_ptr<const CSVDatabase>(std::move(db)));
    pageDowns(state, model);
}
BENCHMARK(BM_GridPageDown)->Unit(benchmark::kMillisecond);

void BM_PlainPageDown(benchmark::State& state) {
    auto db = open(false);
    PlainModel model(*db);
    pageDowns(state, model);
}
BENCHMARK(BM_PlainPageDown)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    open(false);  // the file is written, and read once into the page cache, before anything is timed
    // UseManualTime() adds /manual_time to a benchmark's name, and each pair has to spell both
    // names as registered.
    return nuvexbench::RunAgainstPeers(argc, argv,
                                       {{"BM_Open/Given", "BM_PythonOpen/manual_time", "open, encoding given / python csv", true},
                                        {"BM_Open/Auto", "BM_PythonOpen/manual_time", "open, Auto / python csv", true},
                                        {"BM_Sort", "BM_PythonSort/manual_time", "sort / python sorted", true},
                                        {"BM_SearchNoHit", "BM_PythonSearchNoHit/manual_time", "no-hit search / python", true},
                                        {"BM_GridPageDown", "BM_PlainPageDown", "500 page-downs / plain model"}});
}
