#pragma once
// The layout chooser's information pane. Only the notification it posts when
// "Skip this dialog at startup" changes lives here so far: the preferences
// window follows it.
#include <QString>

class LayoutViewInformationController {
public:
    // Posted on the GUI thread with no sender and no user information, after
    // the chooser has stored the new start-up choice.
    static const QString& startupSettingNotification() {
        static const QString name = QStringLiteral("StartupSettingNotification");
        return name;
    }
};
