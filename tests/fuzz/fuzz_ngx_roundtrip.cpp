// label.xml text from outside opened, saved and opened again: the saved
// package must open, and hold every object of the first open with its kind
// and its rectangle. Anything else is lost data, and aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzDocument.h"
#include "FuzzPackage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 18)) return 0;
    fuzz::StartEngine();
    const std::string input = fuzz::ScratchFolder() + "/input.ngx";
    const std::string saved = fuzz::ScratchFolder() + "/saved.ngx";
    if (!fuzz::WritePackage(input, fuzz::AsText(data, size), fuzz::kPackageProp)) return 0;
    std::remove(saved.c_str());

    std::vector<fuzz::DocumentObject> first;
    {
        NCWNgx doc;
        if (doc.open(input) != NCWError::NoError) return 0;
        first = fuzz::ListObjects(doc);
        if (doc.save(saved) != NCWError::NoError) {
            std::fprintf(stderr, "an opened document could not be saved\n");
            std::abort();
        }
    }
    NCWNgx again;
    if (again.open(saved) != NCWError::NoError) {
        std::fprintf(stderr, "the saved document does not open\n");
        std::abort();
    }
    const std::vector<fuzz::DocumentObject> second = fuzz::ListObjects(again);
    bool same = first.size() == second.size();
    for (size_t i = 0; same && i < first.size(); ++i)
        same = first[i].kind == second[i].kind && first[i].rect == second[i].rect;
    if (!same) {
        fuzz::PrintObjects("opened", first);
        fuzz::PrintObjects("saved and opened again", second);
        std::abort();
    }
    return 0;
}
