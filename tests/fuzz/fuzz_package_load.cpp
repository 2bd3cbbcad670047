// A .ngx package as it arrives on disk: the archive, prop.xml and label.xml
// through CNgxCtrl::Load, then the values a document load reads first.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzScratch.h"
#include "package/NgxCtrl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using ngxcore::CNgxCtrl;
    const std::string path = fuzz::WriteScratch("input.ngx", data, size);
    CNgxCtrl ctrl(nullptr, CNgxCtrl::LoadFlags(0));
    if (!ctrl.InitXMLPaser(0)) return 0;
    if (!ctrl.Load(path)) return 0;
    ctrl.GetNgxVersion();
    ngxcore::_SUMMINFO summary;
    ctrl.GetSummInfo(summary);
    ctrl.SetSummInfo(summary);
    if (xmlNodePtr body = ctrl.GetBodyNode()) {
        xmlNodePtr objects = ctrl.GetNode("objects", body);
        const int count = ctrl.GetNodeCount("*", objects);
        for (int i = 0; i < count && i < 1000; ++i) {
            xmlNodePtr object = ctrl.GetNode("*", objects, i);
            ctrl.GetAttributeString("name", object);
            ctrl.GetAttributeLong("x", object);
            CNgxCtrl::PtToPtdpi(ctrl.GetAttributeString("width", object));
        }
    }
    return 0;
}
