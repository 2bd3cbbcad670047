#pragma once
// A page background's whole setting: its brush and fill, and its pattern.
#include "DrawPropertyIOS.h"
#include "UserPatternPropertyIOS.h"

#include <memory>

struct BackgroundPropertyIOS {
    std::shared_ptr<DrawPropertyIOS> drawProperty = std::make_shared<DrawPropertyIOS>();
    std::shared_ptr<UserPatternPropertyIOS> userPatternProperty = std::make_shared<UserPatternPropertyIOS>();
};
