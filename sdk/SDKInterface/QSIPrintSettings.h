#pragma once
// The choices for one print, a plain store of values keyed by category number.
// It checks nothing and knows no printer: the print job reads it through the
// agent's settings conversion, which decides what each category means.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "SDKInterface/ZDElement.h"
#include "Utility/TVCppBridgeString.h"

namespace qsi {

class PrintSettings {
public:
    // The store every copy of one settings object shares.
    struct Impl {
        std::map<std::uint32_t, double> values;
        std::map<std::uint32_t, std::string> strings;
    };
    using Number = zd::element_set::PrintSettings::Number;

    PrintSettings() = default;
    virtual ~PrintSettings() = default;
    PrintSettings(const PrintSettings&) = default;
    PrintSettings& operator=(const PrintSettings&) = default;

    // The defaults are the same for every model: an empty store, so each
    // category reads as its "unset" value at print time.
    static PrintSettings generateDefault(zd::element::ModelName::Number /*model*/) {
        PrintSettings s;
        s.impl_ = std::make_shared<Impl>();
        return s;
    }

    void set(Number n, int v) { set(n, static_cast<double>(v)); }
    void set(Number n, double v) { store().values[static_cast<std::uint32_t>(n)] = v; }
    void set(Number n, const std::string& v) { store().strings[static_cast<std::uint32_t>(n)] = v; }

    std::unique_ptr<double> getValue(Number n) const {
        if (!impl_) return nullptr;
        auto it = impl_->values.find(static_cast<std::uint32_t>(n));
        return it == impl_->values.end() ? nullptr : std::make_unique<double>(it->second);
    }
    std::unique_ptr<std::string> getString(Number n) const {
        if (!impl_) return nullptr;
        auto it = impl_->strings.find(static_cast<std::uint32_t>(n));
        return it == impl_->strings.end() ? nullptr : std::make_unique<std::string>(it->second);
    }

private:
    // A settings object that reached a caller always has a store; one made by
    // the plain constructor gets one on its first write rather than crashing.
    Impl& store() {
        if (!impl_) impl_ = std::make_shared<Impl>();
        return *impl_;
    }
    std::shared_ptr<Impl> impl_;
};

}  // namespace qsi

class QSIPrintSettings {
public:
    static std::shared_ptr<QSIPrintSettings> generateDefaultWithModelNumber(std::uint64_t modelNumber) {
        return initPrivateWithQSIPrintJob(qsi::PrintSettings::generateDefault(
            static_cast<zd::element::ModelName::Number>(static_cast<std::uint32_t>(modelNumber))));
    }
    static std::shared_ptr<QSIPrintSettings> initPrivateWithQSIPrintJob(const qsi::PrintSettings& settings) {
        auto r = std::shared_ptr<QSIPrintSettings>(new QSIPrintSettings);
        r->container_ = std::make_shared<qsi::PrintSettings>(settings);
        return r;
    }

    // An absent value stores 0, an absent string an empty one, as the design
    // treats nil arguments.
    void setValue(std::optional<double> value, std::uint64_t category) {
        store().set(number(category), value.value_or(0.0));
    }
    void setString(const std::optional<std::string>& text, std::uint64_t category) {
        store().set(number(category), text.value_or(std::string()));
    }
    std::optional<double> getValueForCategory(std::uint64_t category) const {
        if (!container_) return std::nullopt;
        auto v = container_->getValue(number(category));
        return v ? std::optional<double>(*v) : std::nullopt;
    }
    std::optional<std::string> getStringForCategory(std::uint64_t category) const {
        if (!container_) return std::nullopt;
        // Read through the string bridge: bytes that are not UTF-8 give none.
        auto v = container_->getString(number(category));
        return v ? wrap_util::stringWithCppString(*v) : std::nullopt;
    }

    // The copy shares the store of the original.
    std::shared_ptr<QSIPrintSettings> copy() const {
        return initPrivateWithQSIPrintJob(container_ ? *container_ : qsi::PrintSettings());
    }

    std::shared_ptr<qsi::PrintSettings> container() const { return container_; }
    void setContainer(std::shared_ptr<qsi::PrintSettings> c) { container_ = std::move(c); }

private:
    QSIPrintSettings() = default;
    static qsi::PrintSettings::Number number(std::uint64_t category) {
        return static_cast<qsi::PrintSettings::Number>(static_cast<std::uint32_t>(category));
    }
    qsi::PrintSettings& store() {
        if (!container_) container_ = std::make_shared<qsi::PrintSettings>();
        return *container_;
    }
    std::shared_ptr<qsi::PrintSettings> container_;
};
