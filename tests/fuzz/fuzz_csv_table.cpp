// A database file's bytes from outside: reading, building, sorting and
// searching the table must hold every cell inside the table whatever the
// quotes and line breaks do.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Database/CSVDatabaseCpp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const bool names : {false, true}) {
        for (const std::string_view delimiter : {std::string_view(","), std::string_view("\t"), std::string_view()}) {
            CSVDatabaseCpp t;
            t.tableContentsReadText(text, delimiter);
            const int32_t columns = t.tableContentsDeploy(names);
            if (columns != t.numberOfColumn() || t.numberOfRows() < 0) std::abort();
            size_t bytes = 0;
            for (int32_t r = 0; r < t.numberOfRows(); ++r)
                for (int32_t c = 0; c < columns; ++c) bytes += t.data(r, c).size();
            if (bytes > size) std::abort();  // quoting only ever removes bytes
            t.sortAtoZ(0);
            t.sortZtoA(columns - 1);
            int32_t row = 0, col = 0;
            if (t.searchCell(text.substr(0, 3), 0, t.numberOfRows() - 1, 0, false, false, row, col) &&
                (row < 0 || row >= t.numberOfRows() || col < 0 || col >= columns))
                std::abort();
        }
    }
    return 0;
}
