// A font dictionary file from outside: every read, the version chains, a
// write and the compacted copy must fail cleanly on whatever the file holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzScratch.h"
#include "fonttool/QeDict.h"

using namespace ngxcore;

// Writes the input to a scratch file, then reads it, copies it and finally writes into it. The
// calls' results go unchecked, so only a crash or a sanitizer report counts as a failure. The
// write comes last so that the reads and the copy meet the input's own bytes, and the next run
// replaces the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteScratch("font.qe", data, size);
    // No length is passed with a path, so the empty last element marks its end.
    const Q_PATH_ELEMENT chars[] = {{QE_STRING, szCharStrings, 0}, {}};
    const Q_PATH_ELEMENT shape[] = {{QE_STRING, szCharStrings, 0}, {QE_INT, nullptr, 101}, {}};
    const Q_PATH_ELEMENT notice[] = {{QE_STRING, szFontInfo, 0}, {QE_STRING, szNotice, 0}, {}};
    if (Q_FILE* f = q_fopen(path.c_str(), "r")) {
        std::int32_t n = 0;
        std::int64_t bytes = 0;
        HGLOBAL block = 0;
        for (int version = 0; version < 3; ++version) {
            read_shape_data(f, version, &bytes, &block, shape);
            GlobalFree(block);
        }
        qe_shape_version_count(f, &n, shape);
        get_int_dict_id_list(f, &n, &block, 1, chars);
        GlobalFree(block);
        get_whole_dict(f, &block, &n, &bytes, chars);
        GlobalFree(block);
        char text[64];
        // The notice's length is up to the file, so the buffer's size goes along as the bound.
        read_qe_string_item(f, text, sizeof text, notice);
        q_fclose(f);
    }
    qTvFileCopy(path.c_str(), (fuzz::ScratchFolder() + "/copy.qe").c_str(), 2);
    if (Q_FILE* f = q_fopen(path.c_str(), "r+")) {
        // Targets the same entry, 101 under szCharStrings, that the reads above asked for.
        write_shape_data(0, f, 3, "abc", shape);
        q_fclose(f);
    }
    return 0;
}
