#pragma once
// The title of an alert or question: the name of the window it is about (a
// label's file name, "Untitled", "Choose a Layout"), the active window's
// without one, less the edited mark. Left without a title, the window
// manager shows only the program's name.
#include <QApplication>
#include <QString>
#include <QWidget>

inline QString alertTitle(const QWidget* about) {
    const QWidget* window = about ? about->window() : QApplication::activeWindow();
    if (!window) return {};
    QString title = window->windowTitle();
    title.remove(QStringLiteral("[*]"));
    return title.trimmed();
}
