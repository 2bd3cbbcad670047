// A clip-art catalogue or a user's category archive from outside: reading
// either must fail cleanly, and an archive must add only what lies inside.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "FuzzScratch.h"
#include "base/TextEncoding.h"
#include "document/NgxLocalRes.h"
#include "picture/CClipArtCtrl.h"
#include "picture/CClipartObj.h"

using namespace ngxcore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool language = [] {
        std::filesystem::create_directories(fuzz::ScratchFolder() + "/en");
        g_NgxLocalRes = std::make_unique<NgxLocalRes>(1033, fuzz::ScratchFolder());
        return true;
    }();
    (void)language;

    const std::string catalogue = fuzz::WriteScratch("catalogue.xml", data, size);
    CClipArtCtrl ctrl;
    if (ctrl.Load(stringToU16string(catalogue, 0))) {
        ctrl.GetTitle();
        ctrl.GetType();
        ctrl.GetOrder();
        std::u16string path;
        for (int32_t i = 0, n = ctrl.GetDataPathCount(); i < n && i < 64; ++i) ctrl.GetDataPath(i, path);
    }

    const std::string archive = fuzz::WriteScratch("user.zip", data, size);
    CClipartObj::ClearCategoryList();
    CClipartObj::InitCategoryList(archive);
    CClipartObj::ClearCategoryList();
    return 0;
}
