// The printer's 32-byte transfer status replies from outside, as a template
// transfer reads them: asked for, or sent by the printer after a step, over
// USB or the network (the first byte chooses).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSdkChannel.h"
#include "common/BasePrinter.h"
#include "common/Connect.h"
#include "common/PrinterSpecBuilder.h"
#include "common/TemplateStatus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using S = PrinterStatus;
    if (size < 1 || size > 4096) return 0;
    fuzz::SkipWaits();
    const Port port = data[0] & 1 ? PORT_NET : PORT_USB;
    PrinterSpec spec;
    PrinterSpecBuilder().getPrinterSpec(spec, Model((data[0] >> 1) % (MODEL_MZ_970WB + 1)));
    fuzz::ReplayChannel channel(fuzz::AsText(data + 1, size - 1), S::kReplySize);
    Connect connect(&channel);
    S::error_code_ = ERROR_NONE;
    S::process_status_ = 0;
    TemplateStatus status(&connect, spec, port);
    status.updateTemplateStatus();
    status.receiveStatus(true);
    status.receiveStatus(false);
    status.checkTemplateHeader();
    return 0;
}
