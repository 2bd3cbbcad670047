// The print system of the machine over libcups. Every call asks the server
// afresh (the server CUPS_SERVER names, else the local one), so queues added
// or removed while the editor runs are seen at the next search.
#include "Printer/AirPrintPrinterManager.h"

#include <cups/cups.h>
#include <cups/ppd.h>

#include <QByteArray>
#include <QFile>

#include <memory>

namespace {

struct DestsDeleter {
    int count;
    void operator()(cups_dest_t* dests) const { cupsFreeDests(count, dests); }
};

// The PPD interface is deprecated in libcups, but a queue's PPD is where its
// paper names are, and they are what the manager hands on.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
struct PpdDeleter {
    void operator()(ppd_file_t* ppd) const { ppdClose(ppd); }
};

std::optional<std::vector<AirPrintPaper>> readPapers(const char* ppdPath) {
    std::unique_ptr<ppd_file_t, PpdDeleter> ppd(ppdOpenFile(ppdPath));
    if (!ppd) return std::nullopt;
    std::vector<AirPrintPaper> papers;
    const int count = ppd->num_sizes > 0 && ppd->sizes ? ppd->num_sizes : 0;
    papers.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const ppd_size_t& size = ppd->sizes[i];
        AirPrintPaper paper;
        const QString name = QString::fromUtf8(size.name, int(qstrnlen(size.name, sizeof size.name)));
        if (!name.isEmpty()) paper.ppdName = name;
        paper.width = size.width;
        paper.height = size.length;
        papers.push_back(paper);
    }
    return papers;
}

std::optional<std::vector<AirPrintPaper>> queuePapers(const QByteArray& queue) {
    const char* path = cupsGetPPD2(CUPS_HTTP_DEFAULT, queue.constData());
    if (!path) return std::nullopt;
    // libcups hands over a temporary copy of the PPD that is the caller's to remove.
    const QByteArray ppdPath(path);
    auto papers = readPapers(ppdPath.constData());
    QFile::remove(QString::fromLocal8Bit(ppdPath));
    return papers;
}
#pragma GCC diagnostic pop

class CupsPrintSystem final : public AirPrintPrintSystem {
public:
    QStringList printerNames() override {
        cups_dest_t* dests = nullptr;
        const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
        std::unique_ptr<cups_dest_t, DestsDeleter> owner(dests, DestsDeleter{count});
        QStringList names;
        for (int i = 0; i < count && dests; ++i) {
            // An instance (queue/instance) is an option set of its queue, not a queue.
            if (dests[i].instance) continue;
            names.append(QString::fromUtf8(dests[i].name));
        }
        return names;
    }

    bool hasPrinter(const QString& name) override { return bool(dest(name)); }

    std::optional<QString> printerType(const QString& name) override {
        const auto d = dest(name);
        if (!d) return std::nullopt;
        const char* type = cupsGetOption("printer-make-and-model", d->num_options, d->options);
        if (!type || !*type) return std::nullopt;
        return QString::fromUtf8(type);
    }

    bool acceptsJobs(const QString& name) override {
        const auto d = dest(name);
        if (!d) return false;
        // A server that does not tell is taken at its word that it prints.
        const char* accepting = cupsGetOption("printer-is-accepting-jobs", d->num_options, d->options);
        return !accepting || qstrcmp(accepting, "false") != 0;
    }

    std::optional<std::vector<AirPrintPaper>> paperList(const QString& name) override {
        if (name.isEmpty()) return std::nullopt;
        return queuePapers(name.toUtf8());
    }

private:
    struct OneDestDeleter {
        void operator()(cups_dest_t* d) const { cupsFreeDests(1, d); }
    };
    static std::unique_ptr<cups_dest_t, OneDestDeleter> dest(const QString& name) {
        // No name would ask for the default queue, which is not the one named.
        if (name.isEmpty()) return nullptr;
        return std::unique_ptr<cups_dest_t, OneDestDeleter>(
            cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.toUtf8().constData(), nullptr));
    }
};

}  // namespace

std::shared_ptr<AirPrintPrintSystem> makeCupsPrintSystem() {
    return std::make_shared<CupsPrintSystem>();
}
