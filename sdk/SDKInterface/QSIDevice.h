#pragma once
// The public face of one printer. The base answers nothing; the transport
// devices and the mock devices derive from it.
#include <cstdint>
#include <memory>
#include <string>

#include "SDKInterface/ZDElement.h"

class QSIDevice : public std::enable_shared_from_this<QSIDevice> {
public:
    virtual ~QSIDevice() = default;
    virtual std::string identifyName() const { return std::string(); }
    virtual std::uint64_t interface() const { return ZDElementModelInterfaceNumber_Undefined; }
    virtual std::uint64_t modelName() const { return ZDElementModelNameNumber_Undefined; }
    static bool check(const std::string& /*identifyName*/, const std::string& /*other*/) { return false; }

protected:
    QSIDevice() = default;  // initPrivate
};
