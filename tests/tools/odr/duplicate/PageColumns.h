// The other half of the faulty header fixture (see RecordColumns.h).
#pragma once

namespace odr_fixture {

struct ColumnRecord {
    double width = 0;
    bool hidden = false;
};

}  // namespace odr_fixture
