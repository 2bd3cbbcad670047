/*
 * Decides which system print queues count as supported by comparing their reported type with a
 * registered list, and turns a label frame into a page that a queue can print. Calls go through
 * one shared manager to a replaceable print system, which is CUPS unless another was set. Two
 * locks are at work: one guards the print system slot, the other the manager's own fields, and
 * queue queries run with the second released. Papers load lazily: mediaSizeNameArray fills the
 * list, then the name-to-size map and the widths, which widthForName and selectMediaSizeAtIndex
 * only read. For page set-up, pageChoice gathers what the queue takes, pageFor picks a size from
 * it, and updatePrintInfo applies that size and checks what was granted.
 */
#include "Printer/AirPrintPrinterManager.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <climits>

namespace {

// Guards systemSlot for the static methods, which have no manager and so cannot use mutex_. It is
// not recursive, and makeCupsPrintSystem runs while it is held, so that function must not call
// back into printSystem.
std::mutex& systemMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<AirPrintPrintSystem>& systemSlot() {
    static std::shared_ptr<AirPrintPrintSystem> system;
    return system;
}

const QString airPrintEnding = QStringLiteral("-AirPrint");

}  // namespace

TVAPPrinterManager& TVAPPrinterManager::sharedManager() {
    // A function-local static is made once even when first calls race.
    static TVAPPrinterManager manager;
    return manager;
}

void TVAPPrinterManager::setPrintSystem(std::shared_ptr<AirPrintPrintSystem> system) {
    std::lock_guard lock(systemMutex());
    // Storing null is allowed: the next printSystem call then builds the CUPS one again.
    systemSlot() = std::move(system);
}

std::shared_ptr<AirPrintPrintSystem> TVAPPrinterManager::printSystem() {
    std::lock_guard lock(systemMutex());
    if (!systemSlot()) systemSlot() = makeCupsPrintSystem();
    // Callers get their own shared reference, so a system replaced by setPrintSystem in mid-call
    // lives until that call is done with it.
    return systemSlot();
}

std::optional<QString> TVAPPrinterManager::modelCode(const std::optional<QString>& printerName) {
    if (!printerName) return std::nullopt;
    const auto system = printSystem();
    if (!system->hasPrinter(*printerName)) return std::nullopt;
    std::optional<QString> reported = system->printerType(*printerName);
    if (!reported) return std::nullopt;
    QString type = *reported;
    // The maker's name goes in any letter case, the ending only as spelled: a type made of the
    // maker's name, a space and "ABC-AirPrint" gives "ABC". The registered list is not consulted,
    // so an unsupported queue that reports a type gets a code too.
    type.remove(QStringLiteral("Tavimo "), Qt::CaseInsensitive);
    type.remove(airPrintEnding, Qt::CaseSensitive);
    return type;
}

std::optional<QString> TVAPPrinterManager::selectedPrinterName() const {
    std::lock_guard lock(mutex_);
    return selectedPrinterName_;
}

bool TVAPPrinterManager::isAvailable(AirPrintPrintSystem& system, const QString& name) const {
    // The print system is asked outside the lock: it may be a network call.
    const std::optional<QString> type = system.printerType(name);
    if (!type) return false;
    std::lock_guard lock(mutex_);
    // The whole type text must equal an entry, case included: with "ABC" registered as
    // "ABC-AirPrint", a queue reporting "abc-AirPrint" is not available.
    return registeredPrinterNames_.contains(*type, Qt::CaseSensitive);
}

bool TVAPPrinterManager::acceptsJobs(const QString& name) {
    return printSystem()->acceptsJobs(name);
}

bool TVAPPrinterManager::isAvailablePrinter(const QString& name) {
    return isAvailable(*printSystem(), name);
}

void TVAPPrinterManager::setSelectedPrinterName(const std::optional<QString>& name) {
    // Worked out before the lock is taken, since it queries the print system. An unavailable name
    // clears the selection instead of leaving the earlier one.
    const bool available = name && isAvailablePrinter(*name);
    std::lock_guard lock(mutex_);
    selectedPrinterName_ = available ? name : std::nullopt;
}

QStringList TVAPPrinterManager::printerNameArray() {
    const auto system = printSystem();
    QStringList kept;
    for (const QString& name : system->printerNames())
        if (isAvailable(*system, name)) kept.append(name);
    std::lock_guard lock(mutex_);
    // A selected queue that has vanished or is no longer supported is dropped here, so listing the
    // printers can change the selection.
    if (selectedPrinterName_ && !kept.contains(*selectedPrinterName_)) selectedPrinterName_.reset();
    return kept;
}

std::optional<QString> TVAPPrinterManager::modelCode() {
    return modelCode(selectedPrinterName());
}

QStringList TVAPPrinterManager::mediaSizeNameArray() {
    QStringList result;
    const std::optional<QString> selected = selectedPrinterName();
    if (!selected) return result;
    if (!paperList()) {
        const auto system = printSystem();
        if (system->hasPrinter(*selected)) {
            auto papers = system->paperList(*selected);
            std::lock_guard lock(mutex_);
            // Checked again because the lock was free during the query: a list another thread
            // stored meanwhile wins over this one.
            if (!paperList_) paperList_ = std::move(papers);
        }
    }
    std::lock_guard lock(mutex_);
    if (!paperList_) return result;
    // The map and the widths are built together, once, while the map is unset; later calls only
    // collect names.
    const bool filling = !paperDict_;
    if (filling) {
        paperDict_.emplace();
        paperWidthList_.emplace();
    }
    for (const AirPrintPaper& paper : *paperList_) {
        if (!paper.ppdName) continue;
        result.append(*paper.ppdName);
        if (!filling) continue;
        paperDict_->insert(*paper.ppdName, QSizeF(paper.width, paper.height));
        // Widths keep the order of first appearance: papers 100x50, 100x80 and 62x29 give 100, 62.
        if (!paperWidthList_->contains(paper.width)) paperWidthList_->append(paper.width);
    }
    return result;
}

QList<double> TVAPPrinterManager::widthArray() {
    // Called for its side effect of filling the widths; its names are not needed here.
    mediaSizeNameArray();
    return paperWidthList().value_or(QList<double>());
}

bool TVAPPrinterManager::selectMediaSizeAtIndex(quint64 index) {
    std::lock_guard lock(mutex_);
    // Fails until a paper list is loaded or set, and leaves the earlier index in place.
    if (!paperList_ || index >= paperList_->size() || !(*paperList_)[index].ppdName) return false;
    selectedMediaIndex_ = index;
    return true;
}

double TVAPPrinterManager::widthForName(const QString& name) {
    std::lock_guard lock(mutex_);
    // Minus one stands both for a map not yet built and for an unknown name.
    if (!paperDict_) return -1.0;
    const auto it = paperDict_->constFind(name);
    return it == paperDict_->constEnd() ? -1.0 : it->width();
}

AirPrintPageChoice AirPrintPageChoice::anySize() {
    constexpr double huge = 1e9;
    // With custom sizes allowed and bounds this wide, pageFor answers with the paper's own size,
    // so the empty paper list is not reached.
    return AirPrintPageChoice{true, QSizeF(0, 0), QSizeF(huge, huge), {}};
}

std::optional<QPageSize> AirPrintPageChoice::pageFor(const QSizeF& paper, const QString& customName) const {
    // Sizes in whole points come back from the print system a fraction off.
    constexpr double slack = 0.5;
    const auto fits = [](const QSizeF& inner, const QSizeF& outer) {
        return inner.width() <= outer.width() + slack && inner.height() <= outer.height() + slack;
    };
    // ExactMatch keeps the size as asked, where a fuzzy match could swap in a standard size close
    // to it.
    if (customSizes && fits(minimum, paper) && fits(paper, maximum))
        return QPageSize(paper, QPageSize::Point, customName, QPageSize::ExactMatch);
    std::optional<QPageSize> best;
    double bestArea = 0;
    for (const QPageSize& size : papers) {
        if (!size.isValid()) continue;
        const QSizeF points = size.size(QPageSize::Point);
        // Both sides must fit as they stand, with no turn tried: a 200x100 paper does not go on a
        // 100x300 page, though a 100x200 one does.
        if (!fits(paper, points)) continue;
        const double area = points.width() * points.height();
        // The comparison is strict, so the first of two papers of equal area is kept.
        if (!best || area < bestArea) {
            best = size;
            bestArea = area;
        }
    }
    return best;
}

AirPrintPageChoice TVAPPrinterManager::pageChoice(const QPrinter& printInfo) {
    if (printInfo.outputFormat() == QPrinter::PdfFormat) return AirPrintPageChoice::anySize();
    const QPrinterInfo queue(printInfo);
    // A printer with no known queue sets no limits, like a PDF file.
    if (queue.isNull()) return AirPrintPageChoice::anySize();
    AirPrintPageChoice choice;
    choice.customSizes = queue.supportsCustomPageSizes();
    // Converted to points, the unit pageFor compares in.
    choice.minimum = queue.minimumPhysicalPageSize().size(QPageSize::Point);
    choice.maximum = queue.maximumPhysicalPageSize().size(QPageSize::Point);
    choice.papers = queue.supportedPageSizes();
    return choice;
}

// The paper is the frame grown by its origin on every side and turned a
// quarter turn (the frame's height runs across the paper); the orientation
// then turns the page back to the label's. Margins are the origin, and the
// page may use the whole paper, as a label has no border of its own. A queue
// that takes no paper of that size prints on the smallest of its own that
// holds it; one with none that does is not touched, as anything it printed
// would be stretched or cut to its paper.
bool TVAPPrinterManager::updatePrintInfo(QPrinter& printInfo, qint64 copies, const QRectF& frame,
                                         bool isPortrait) {
    // A 200x100 frame at origin (5, 3) gives a paper 100 + 6 = 106 wide and 200 + 10 = 210 high,
    // named "Custom.106.00x210.00", with margins of 3 left and right and 5 top and bottom.
    const double x = frame.x(), y = frame.y();
    const double paperWidth = frame.height() + 2 * y, paperHeight = frame.width() + 2 * x;
    const QSizeF paper(paperWidth, paperHeight);
    const QString name = QString::asprintf("Custom.%3.2fx%3.2f", paperWidth, paperHeight);
    const std::optional<QPageSize> size = pageChoice(printInfo).pageFor(paper, name);
    if (!size) return false;
    QPageLayout layout(*size, isPortrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                       QMarginsF(y, x, y, x), QPageLayout::Point, QMarginsF(0, 0, 0, 0));
    layout.setMode(QPageLayout::FullPageMode);
    printInfo.setFullPage(true);
    if (!printInfo.setPageLayout(layout)) return false;
    // The print system may put its own paper in place of the one asked for.
    const QSizeF granted = printInfo.pageLayout().pageSize().size(QPageSize::Point);
    // Up to one point of shortfall passes as rounding: for a width of 106, 105.2 is accepted and
    // 104.9 refused. A larger paper passes.
    if (granted.width() < paperWidth - 1 || granted.height() < paperHeight - 1) return false;
    // The count is only proposed: the print dialog lets the user change it.
    printInfo.setCopyCount(int(std::clamp<qint64>(copies, 1, INT_MAX)));
    return true;
}

void TVAPPrinterManager::setSupportedModelNames(const QStringList& names) {
    // Held over both the clearing and the refill, so no other thread sees a half-built list.
    std::lock_guard lock(mutex_);
    registeredPrinterNames_.clear();
    for (const QString& name : names) registeredPrinterNames_.append(name + airPrintEnding);
}

void TVAPPrinterManager::setSupportedModelName(const QString& name) {
    setSupportedModelNames(QStringList{name});
}

void TVAPPrinterManager::addSupportedModelName(const QString& name) {
    std::lock_guard lock(mutex_);
    registeredPrinterNames_.append(name + airPrintEnding);
}

QStringList TVAPPrinterManager::registeredPrinterNames() const {
    std::lock_guard lock(mutex_);
    return registeredPrinterNames_;
}
void TVAPPrinterManager::setRegisteredPrinterNames(const QStringList& names) {
    std::lock_guard lock(mutex_);
    // Stored as given, without adding the "-AirPrint" ending, so entries must already carry it to
    // match such types.
    registeredPrinterNames_ = names;
}
quint64 TVAPPrinterManager::selectedMediaIndex() const {
    std::lock_guard lock(mutex_);
    return selectedMediaIndex_;
}
void TVAPPrinterManager::setSelectedMediaIndex(quint64 index) {
    std::lock_guard lock(mutex_);
    // Takes the index unchecked, unlike selectMediaSizeAtIndex.
    selectedMediaIndex_ = index;
}
std::optional<std::vector<AirPrintPaper>> TVAPPrinterManager::paperList() const {
    std::lock_guard lock(mutex_);
    return paperList_;
}
void TVAPPrinterManager::setPaperList(const std::optional<std::vector<AirPrintPaper>>& papers) {
    std::lock_guard lock(mutex_);
    // Setting none makes the next mediaSizeNameArray call ask the print system again, provided a
    // queue is selected.
    paperList_ = papers;
}
std::optional<QList<double>> TVAPPrinterManager::paperWidthList() const {
    std::lock_guard lock(mutex_);
    return paperWidthList_;
}
void TVAPPrinterManager::setPaperWidthList(const std::optional<QList<double>>& widths) {
    std::lock_guard lock(mutex_);
    paperWidthList_ = widths;
}
std::optional<QMap<QString, QSizeF>> TVAPPrinterManager::paperDict() const {
    std::lock_guard lock(mutex_);
    return paperDict_;
}
void TVAPPrinterManager::setPaperDict(const std::optional<QMap<QString, QSizeF>>& dict) {
    std::lock_guard lock(mutex_);
    // Setting none has the next mediaSizeNameArray call that has papers rebuild both this map and
    // the widths.
    paperDict_ = dict;
}
