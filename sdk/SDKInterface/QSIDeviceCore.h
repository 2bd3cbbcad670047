#pragma once
// The core device the job layer works with: what a print or an inquiry asks of
// a printer, whatever the public device object behind it is.
#include <cstdint>
#include <string>

#include "SDKInterface/ZDElement.h"

namespace qsi {

class Device {
public:
    virtual ~Device() = default;
    virtual zd::element::ModelName::Number modelName() const = 0;
    virtual zd::element::ModelInterface::Number interface() const = 0;
    virtual std::string identifyName() const = 0;
};

}  // namespace qsi
