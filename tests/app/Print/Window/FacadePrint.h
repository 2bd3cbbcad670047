#pragma once
// The print window's tests on the printer emulator: a new document of the
// editor's with the preferences as installed, and one job of its labels as
// the window sends it (the print image provider's images of the printable
// area, printed through the SDK facade to a printer found by name).
#include "../../Printer/EmulatorSupport.h"
#include "AppPreferences.h"
#include "Document/DocumentController.h"
#include "NCWNgx.h"
#include "Print/Images/PrintImageProvider.h"
#include "Printer/PrintParameterConverter.h"
#include "Printer/SDKFacade.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

namespace printer_test {

class DocumentOnEmulator : public EmulatorTest {
protected:
    void SetUp() override {
        EmulatorTest::SetUp();
        AppPreferences::restoreDefaults();
        NCWNgx::initializeNGX(1033, "Nuvex Test");
        document = DocumentController::shared().newDocument();
    }
    void TearDown() override {
        DocumentController::shared().removeDocument(*document);
        EmulatorTest::TearDown();
    }

    NGXDocument* document = nullptr;
};

// The job's outcome once the facade reports it (none when it does not within
// ms); images takes the number of label images the job was given.
inline std::optional<PrinterManagerError> printThroughFacade(NGXDocument& document,
                                                             const QString& printerName,
                                                             const PrintImageProviderParameter& request,
                                                             size_t* images = nullptr, int ms = kEventually) {
    const std::shared_ptr<PrintImageProvider> provider = PrintImageProvider::create();
    PrintImageProvider::Closures made = provider->createPrintImageClosures(request);
    if (images) *images = made.closures.size();
    const PrintJobParam job{std::move(made.closures), provider->createDeleteImageClosure(),
                            PrintParameterConverter::createPrintSettings(document)};
    std::atomic<bool> done{false};
    std::optional<PrinterManagerError> result;
    std::thread start([&] {
        SDKFacade::print(printerName, job, [&](PrinterManagerError error) {
            result = error;
            done = true;
        });
    });
    start.join();
    EXPECT_TRUE(waitUntil([&] { return done.load(); }, ms));
    return result;
}

inline std::optional<PrinterManagerError> printThroughFacade(NGXDocument& document,
                                                             const QString& printerName) {
    return printThroughFacade(document, printerName,
                              PrintParameterConverter::createPrintImageProviderParameter(
                                  document, CorePrintingImageRegion::printableArea));
}

}  // namespace printer_test
