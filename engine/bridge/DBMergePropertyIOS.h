#pragma once
// The database link of one object: the merge field style it shows (empty
// when not linked) and its record offset.
#include <cstdint>
#include <string>

struct DBMergePropertyIOS {
    std::string mergeField;
    int64_t recordOffset = 0;
};
