#pragma once
// The application shell's identity, shared by the parts of the editor that
// name their own folders after it.
#include <QString>

class AppDelegate {
public:
    // The application's reverse-domain identifier, taken once: built from the
    // organisation domain and application name when both are set, otherwise a
    // fixed one.
    static QString appID();
};
