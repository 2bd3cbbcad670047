// A device identity JSON text from outside (a printer the user chose before,
// kept by the caller): turned into a device of its interface, whose identity
// must read back as the same device, and compared with itself by each key.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "FuzzScratch.h"
#include "SDKInterface/QSIDeviceSearcher.h"
#include "agent/QSMDeviceConcrete.h"
#include "agent/QSMDeviceId.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    const std::optional<std::string> text{std::string(fuzz::AsText(data, size))};
    for (const char* key : {"ModelInterface", "Serial Number", "Service UUID", "Connection Address", "Device IP"})
        QSMDeviceConcrete::checkSame(text, text, key);
    QSMDeviceIdPieces(*text);

    const std::shared_ptr<QSIDevice> device = QSIDeviceSearcher::deserialize(text);
    if (!device) return 0;
    const std::string again = device->identifyName();
    const std::shared_ptr<QSIDevice> second = QSIDeviceSearcher::deserialize(again);
    if (!second || second->identifyName() != again) {
        std::fprintf(stderr, "a device's identity does not read back as the same device:\n%s\n", again.c_str());
        std::abort();
    }
    if (auto concrete = std::dynamic_pointer_cast<QSMDeviceConcrete>(device))
        if (auto pieces = QSMDeviceConcrete::textMember(concrete->identifyDictionary(), "Device 1284 ID"))
            QSMDeviceIdPieces(*pieces);
    return 0;
}
