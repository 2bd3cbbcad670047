#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "common/Connect.h"
#include "common/Model.h"
#include "common/Paper.h"
#include "common/PrinterSpec.h"
#include "common/RasterPrintOption.h"

// One session of the common print library with one model on one port: the
// channel, the model's print record and the medium chosen for the job, with the
// status reads, the page-by-page status loop, cancelling and device queries every
// kind of session needs. Outcomes go to PrinterStatus::error_code_. A job holds
// SessionLock for the whole life of its session.
class BasePrinter {
public:
    enum CheckStatus : int {
        CHECK_STATUS_RASTER = 0,
        CHECK_STATUS_COMMAND = 1,
    };

    BasePrinter(Port port, CommunicationObserver* observer, Model model);
    BasePrinter(Model model, Port port);
    explicit BasePrinter(Model model);
    virtual ~BasePrinter();
    BasePrinter(const BasePrinter&) = delete;
    BasePrinter& operator=(const BasePrinter&) = delete;

    void clearStatus();
    void init(RasterPrintOption option);
    bool getCustomPaperinfo(RasterPrintOption option);
    std::vector<Paper> getPaperList(RasterPrintOption& option);
    PrinterSpec getPrinterSpec() const { return spec_; }
    bool isSupported(PSSupportFunc function) const;

    void cancel();
    void sendCancelData();

    void getPrinterStatus();
    void getPrinterStatus(Paper& paper);
    void getPrinterStatusNotCheckedBattery(Paper paper);
    bool getPrinterStatusWithoutCheckedPaper();
    void updateLabelInfo(std::vector<Paper> papers);
    void receivePrintStatus(RasterPrintOption option);

    int updatePrintPage(int pageIndex, RasterPrintOption option, CheckStatus check, int pageCount);
    int checkPrintStatus(RasterPrintOption option, CheckStatus check, int pageIndex, int pageCount);
    void waitForPaper();

    std::string getDeviceStatus();
    unsigned int getPageCounter();
    std::string getMediaVer();
    std::string getMediaFileVer(std::string path);
    std::string getSerialNumber();
    std::string getSystemReport();

    const Paper& currentPaper() const { return paper_; }
    Port port() const { return port_; }
    Model model() const { return model_; }

    // Shared by every session: a cancel on any of them stops the status loops of all.
    static std::atomic<bool> cancel_flag;

protected:
    void loadSpec();
    Connect* connect() { return connect_.get(); }

    Paper paper_;
    // Always present; a session made without an observer has a channel without
    // one, on which every exchange fails with ERROR_INVALID_PARAMETER.
    std::unique_ptr<Connect> connect_;
    Port port_;
    PrinterSpec spec_;
    Model model_;
};
