#pragma once
// The printers the printer menu lists, and the one kind found through the SDK.
#include "SDKInterface/QSIDevice.h"

#include <QString>

#include <memory>

class Printer {
public:
    virtual ~Printer() = default;
    virtual QString modelName() const = 0;
    virtual QString identifyName() const = 0;
    virtual bool canGetStatus() const = 0;
    virtual QString connectionName() const = 0;
};

class SDKPrinter final : public Printer {
public:
    explicit SDKPrinter(std::shared_ptr<QSIDevice> device) : device_(std::move(device)) {}

    // The SDK's spelling of the device's model ("_Undefined" for one it does not know).
    QString modelName() const override;
    // The device's identity: JSON text, so it begins with "{".
    QString identifyName() const override;
    bool canGetStatus() const override { return true; }
    // The Bluetooth name or the model, then the transport in parentheses.
    QString connectionName() const override;

    const std::shared_ptr<QSIDevice>& rawDevice() const { return device_; }

private:
    std::shared_ptr<QSIDevice> device_;
};
