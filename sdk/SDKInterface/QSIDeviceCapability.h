#pragma once
// Typed views of one capability of an inquiry reply: a feature (a list), a
// parameter (min, max and unit) or a property (one value). Each reads the
// capability's JSON text; text that does not parse, or holds another kind,
// gives nothing.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

class QSIInquireDeviceInfoJobInquireReplyCapability;

class QSIDeviceCapability {
public:
    virtual ~QSIDeviceCapability() = default;
    std::shared_ptr<const QSIInquireDeviceInfoJobInquireReplyCapability> rawCapability() const {
        return raw_;
    }

protected:
    explicit QSIDeviceCapability(std::shared_ptr<const QSIInquireDeviceInfoJobInquireReplyCapability> raw)
        : raw_(std::move(raw)) {}
    // An array or an object at the top; with fragments, any one value.
    std::optional<nlohmann::json> parse(bool fragments) const;

private:
    std::shared_ptr<const QSIInquireDeviceInfoJobInquireReplyCapability> raw_;
};

class QSIDeviceCapabilityFeature : public QSIDeviceCapability {
public:
    static std::shared_ptr<QSIDeviceCapabilityFeature> initWithInquireDeviceInfoJobInquireReplyCapability(
        std::shared_ptr<const QSIInquireDeviceInfoJobInquireReplyCapability> raw) {
        return std::shared_ptr<QSIDeviceCapabilityFeature>(new QSIDeviceCapabilityFeature(std::move(raw)));
    }
    std::optional<nlohmann::json> feature() const { return parse(false); }

private:
    using QSIDeviceCapability::QSIDeviceCapability;
};

class QSIDeviceCapabilityParameter : public QSIDeviceCapability {
public:
    static std::shared_ptr<QSIDeviceCapabilityParameter> initWithInquireDeviceInfoJobInquireReplyCapability(
        std::shared_ptr<const QSIInquireDeviceInfoJobInquireReplyCapability> raw);
    const std::optional<nlohmann::json>& parsedDictionary() const { return parsed_; }
    std::optional<double> min() const { return number("min"); }
    std::optional<double> max() const { return number("max"); }
    std::optional<double> unit() const { return number("unit"); }

private:
    using QSIDeviceCapability::QSIDeviceCapability;
    std::optional<double> number(const char* key) const;
    std::optional<nlohmann::json> parsed_;
};

class QSIDeviceCapabilityProperty : public QSIDeviceCapability {
public:
    static std::shared_ptr<QSIDeviceCapabilityProperty> initWithInquireDeviceInfoJobInquireReplyCapability(
        std::shared_ptr<const QSIInquireDeviceInfoJobInquireReplyCapability> raw) {
        return std::shared_ptr<QSIDeviceCapabilityProperty>(new QSIDeviceCapabilityProperty(std::move(raw)));
    }
    // The one number of a one-element list; a bare number gives nothing.
    std::optional<double> getNumber() const;
    std::optional<double> getBool() const { return getNumber(); }
    std::optional<double> getInteger() const { return getNumber(); }
    std::optional<double> getDouble() const { return getNumber(); }
    std::optional<std::string> getString() const;
    std::optional<nlohmann::json> getArray() const;
    std::optional<nlohmann::json> getDictionary() const;

private:
    using QSIDeviceCapability::QSIDeviceCapability;
};
