// Deliberately faulty fixture: this header and PageColumns.h each define
// odr_fixture::ColumnRecord, with different layouts. Included by nothing.
#pragma once

namespace odr_fixture {

struct ColumnRecord {
    int width = 0;
};

}  // namespace odr_fixture
