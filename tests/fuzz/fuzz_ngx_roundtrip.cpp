// A label from outside opened, saved, opened and saved again. The input is
// label.xml text, or a whole package when it is a zip archive (so that
// pictures can bring their data files). The first save must keep every object
// of the first open with its kind, its rectangle and its fonts, and the second
// save must write the first one's label.xml byte for byte: anything else is a
// label that a save changes, and aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzDocument.h"
#include "FuzzPackage.h"

namespace {

bool IsPackage(std::string_view input) {
    return input.substr(0, 4) == std::string_view("PK\x03\x04", 4);
}

// Opens path, lists its objects and saves it to savedPath; none when the
// document does not open.
std::optional<std::vector<fuzz::DocumentObject>> OpenAndSave(const std::string& path,
                                                             const std::string& savedPath) {
    NCWNgx doc;
    if (doc.open(path) != NCWError::NoError) return std::nullopt;
    std::vector<fuzz::DocumentObject> objects = fuzz::ListObjects(doc);
    if (doc.save(savedPath) != NCWError::NoError) {
        std::fprintf(stderr, "an opened document could not be saved\n");
        std::abort();
    }
    return objects;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 18)) return 0;
    fuzz::StartEngine();
    const std::string input = fuzz::ScratchFolder() + "/input.ngx";
    const std::string saved = fuzz::ScratchFolder() + "/saved.ngx";
    const std::string again = fuzz::ScratchFolder() + "/again.ngx";
    const std::string_view text = fuzz::AsText(data, size);
    if (IsPackage(text))
        fuzz::WriteScratch("input.ngx", text);
    else if (!fuzz::WritePackage(input, text, fuzz::kPackageProp))
        return 0;
    std::remove(saved.c_str());
    std::remove(again.c_str());

    const auto first = OpenAndSave(input, saved);
    if (!first) return 0;
    const auto second = OpenAndSave(saved, again);
    if (!second) {
        std::fprintf(stderr, "the saved document does not open\n");
        std::abort();
    }
    if (*first != *second) {
        fuzz::PrintObjects("opened", *first);
        fuzz::PrintObjects("saved and opened again", *second);
        std::abort();
    }
    const auto label1 = fuzz::ReadMember(saved, "label.xml");
    const auto label2 = fuzz::ReadMember(again, "label.xml");
    if (!label1 || !label2 || *label1 != *label2) {
        fuzz::PrintLabelChange(label1.value_or(""), label2.value_or(""));
        std::abort();
    }
    return 0;
}
