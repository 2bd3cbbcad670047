#pragma once
// A print system the test fills in: queues with their types and papers, and a
// count of how often the papers were asked for.
#include "Printer/AirPrintPrinterManager.h"

#include <gtest/gtest.h>

#include <map>

namespace airprint_test {

class FakePrintSystem : public AirPrintPrintSystem {
public:
    struct Queue {
        QString name;
        std::optional<QString> type;
        std::optional<std::vector<AirPrintPaper>> papers;
    };
    std::vector<Queue> queues;
    int paperReads = 0;

    QStringList printerNames() override {
        QStringList names;
        for (const Queue& q : queues) names << q.name;
        return names;
    }
    bool hasPrinter(const QString& name) override { return find(name) != nullptr; }
    std::optional<QString> printerType(const QString& name) override {
        const Queue* q = find(name);
        return q ? q->type : std::nullopt;
    }
    std::optional<std::vector<AirPrintPaper>> paperList(const QString& name) override {
        ++paperReads;
        const Queue* q = find(name);
        return q ? q->papers : std::nullopt;
    }

private:
    const Queue* find(const QString& name) const {
        for (const Queue& q : queues)
            if (q.name == name) return &q;
        return nullptr;
    }
};

// Installs a fresh fake and a clean shared manager for one test; the
// machine's print system again afterwards.
class FakeSystemTest : public testing::Test {
protected:
    void SetUp() override {
        fake = std::make_shared<FakePrintSystem>();
        TVAPPrinterManager::setPrintSystem(fake);
        reset(TVAPPrinterManager::sharedManager());
    }
    void TearDown() override {
        reset(TVAPPrinterManager::sharedManager());
        TVAPPrinterManager::setPrintSystem(nullptr);
    }
    static void reset(TVAPPrinterManager& m) {
        m.setSelectedPrinterName(std::nullopt);
        m.setPaperList(std::nullopt);
        m.setPaperDict(std::nullopt);
        m.setPaperWidthList(std::nullopt);
        m.setSelectedMediaIndex(0);
    }
    std::shared_ptr<FakePrintSystem> fake;
};

}  // namespace airprint_test
