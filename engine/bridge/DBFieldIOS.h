#pragma once
// One field of a document's linked database.
#include <string>

struct DBFieldIOS {
    std::string fieldName;
    bool joinedField = false;
    bool removeEmptyLine = false;
};
