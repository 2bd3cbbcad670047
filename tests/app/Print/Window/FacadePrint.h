#pragma once
// One job of a document's labels as the print window sends it: the print
// image provider's images of the printable area, printed through the SDK
// facade to a printer found by name.
#include "../../Printer/EmulatedPrinter.h"

#include <gtest/gtest.h>
#include "Print/Images/PrintImageProvider.h"
#include "Printer/PrintParameterConverter.h"
#include "Printer/SDKFacade.h"

#include <atomic>
#include <optional>
#include <thread>

namespace printer_test {

// The job's outcome once the facade reports it; none when it does not.
inline std::optional<PrinterManagerError> printThroughFacade(NGXDocument& document,
                                                             const QString& printerName) {
    const PrintImageProviderParameter request = PrintParameterConverter::createPrintImageProviderParameter(
        document, CorePrintingImageRegion::printableArea);
    const std::shared_ptr<PrintImageProvider> provider = PrintImageProvider::create();
    PrintImageProvider::Closures made = provider->createPrintImageClosures(request);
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
    EXPECT_TRUE(waitUntil([&] { return done.load(); }));
    return result;
}

}  // namespace printer_test
