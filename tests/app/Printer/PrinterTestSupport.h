#pragma once
// What the printer tests share: a settings store of their own and a device
// whose model and identity the test chooses.
#include "../PrefsFolder.h"
#include "SDKInterface/QSIDevice.h"

#include <gtest/gtest.h>

namespace printer_test {

class FixedDevice : public QSIDevice {
public:
    FixedDevice(uint64_t model, std::string identity) : model_(model), identity_(std::move(identity)) {}
    std::string identifyName() const override { return identity_; }
    uint64_t modelName() const override { return model_; }

private:
    uint64_t model_;
    std::string identity_;
};

class PrefsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        dir.holdStore();
    }
    PrefsFolder dir;
};

}  // namespace printer_test
