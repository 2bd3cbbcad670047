#pragma once
// One merge field style: the name objects link by and the field it shows.
#include <string>

struct DBMergeFieldStyleIOS {
    std::string name;
    std::string fieldName;
    bool joinedField = false;
};
