#pragma once
// The system print queues (CUPS) that count as supported label printers: the
// list of supported printer types, the selected queue, model codes, the
// selected queue's papers, and the page set-up of a label print on a queue.
#include <QList>
#include <QMap>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QPrinter;

// One paper of a queue's PPD, sizes in points.
struct AirPrintPaper {
    std::optional<QString> ppdName;
    double width = 0;
    double height = 0;
};

// What the manager asks of the system's print system.
class AirPrintPrintSystem {
public:
    virtual ~AirPrintPrintSystem() = default;
    // Every queue name, in the print system's order.
    virtual QStringList printerNames() = 0;
    // Whether a queue of that name exists; its make-and-model text when it
    // reports one.
    virtual bool hasPrinter(const QString& name) = 0;
    virtual std::optional<QString> printerType(const QString& name) = 0;
    // The papers of the queue's PPD; none when the queue or its PPD is missing.
    virtual std::optional<std::vector<AirPrintPaper>> paperList(const QString& name) = 0;
    // Whether the queue takes a job now: it is there and not refusing jobs.
    virtual bool acceptsJobs(const QString& name) { return hasPrinter(name); }
};

// The print system of the machine: libcups, at the server CUPS_SERVER names.
std::shared_ptr<AirPrintPrintSystem> makeCupsPrintSystem();

// The pages a queue can print on, as its print system grants them.
struct AirPrintPageChoice {
    // Sizes of the queue's own choosing, between these two (in points).
    bool customSizes = false;
    QSizeF minimum, maximum;
    QList<QPageSize> papers;

    // What a PDF file (no queue) takes: any size.
    static AirPrintPageChoice anySize();
    // The page a paper of this size (in points, before any turn) goes on: its
    // own size where the queue takes it, else the smallest of the queue's
    // papers that holds it; none when nothing does.
    std::optional<QPageSize> pageFor(const QSizeF& paper, const QString& customName) const;
};

class TVAPPrinterManager {
public:
    static TVAPPrinterManager& sharedManager();
    // The queue's type without the maker's name and the "-AirPrint" ending.
    static std::optional<QString> modelCode(const std::optional<QString>& printerName);
    // The print system every manager call reads (the CUPS one until replaced).
    static void setPrintSystem(std::shared_ptr<AirPrintPrintSystem> system);

    TVAPPrinterManager(const TVAPPrinterManager&) = delete;
    TVAPPrinterManager& operator=(const TVAPPrinterManager&) = delete;

    std::optional<QString> selectedPrinterName() const;
    // Keeps the name only when it is an available printer.
    void setSelectedPrinterName(const std::optional<QString>& name);
    bool isAvailablePrinter(const QString& name);
    QStringList printerNameArray();
    std::optional<QString> modelCode();

    QStringList mediaSizeNameArray();
    QList<double> widthArray();
    bool selectMediaSizeAtIndex(quint64 index);
    double widthForName(const QString& name);

    // Fits the printer's page to a label frame in points (see the .cpp).
    // False, with the printer unchanged, when its queue has no paper that
    // holds the label at its size.
    bool updatePrintInfo(QPrinter& printInfo, qint64 copies, const QRectF& frame, bool isPortrait);
    // What the printer's queue can print on.
    static AirPrintPageChoice pageChoice(const QPrinter& printInfo);
    // Whether the queue would take a job now; a job it refuses goes nowhere
    // and the print system tells no one.
    static bool acceptsJobs(const QString& name);

    void setSupportedModelNames(const QStringList& names);
    void setSupportedModelName(const QString& name);
    void addSupportedModelName(const QString& name);

    QStringList registeredPrinterNames() const;
    void setRegisteredPrinterNames(const QStringList& names);
    quint64 selectedMediaIndex() const;
    void setSelectedMediaIndex(quint64 index);
    std::optional<std::vector<AirPrintPaper>> paperList() const;
    void setPaperList(const std::optional<std::vector<AirPrintPaper>>& papers);
    std::optional<QList<double>> paperWidthList() const;
    void setPaperWidthList(const std::optional<QList<double>>& widths);
    std::optional<QMap<QString, QSizeF>> paperDict() const;
    void setPaperDict(const std::optional<QMap<QString, QSizeF>>& dict);

private:
    TVAPPrinterManager() = default;
    static std::shared_ptr<AirPrintPrintSystem> printSystem();
    bool isAvailable(AirPrintPrintSystem& system, const QString& name) const;

    // The printer search asks from a worker thread while the menu selects on
    // the GUI thread, so the fields are read and written under this lock.
    mutable std::recursive_mutex mutex_;
    std::optional<QString> selectedPrinterName_;
    QStringList registeredPrinterNames_;
    quint64 selectedMediaIndex_ = 0;
    std::optional<std::vector<AirPrintPaper>> paperList_;
    std::optional<QList<double>> paperWidthList_;
    std::optional<QMap<QString, QSizeF>> paperDict_;
};
