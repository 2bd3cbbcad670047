#pragma once
// Test mode: on while the folder "TavimoTest" exists in the user's
// configuration folder.
#include <QString>

#include <optional>

class TVTestControllerClient {
public:
    static std::optional<QString> testResourceDirectoryPath();
    // Only a folder counts: a file of that name does not.
    static bool isExistPreferencesDirectory();
    static bool isTesting() { return isExistPreferencesDirectory(); }
};
