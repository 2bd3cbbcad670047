#pragma once
// The chooser's texts: a key goes in, the text of the localisation in use
// comes out, the key itself when no table has it.
#include <QString>

#include <optional>

enum class LayoutError { failedCloudDownload };
QString rawValue(LayoutError error);
std::optional<LayoutError> layoutError(const QString& rawValue);

// Registers the chooser's compiled pictures and texts; safe to call again.
void initLayoutTemplateResources();

class CommonLayoutWrapper {
public:
    CommonLayoutWrapper() = delete;
    // The comment only documents the key for translators.
    static QString layoutString(const QString& key, const QString& comment = QString());
    static QString layoutErrorMessageString(LayoutError error, const QString& comment = QString());
};
