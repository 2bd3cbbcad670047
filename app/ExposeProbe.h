#pragma once
// For start-up measurements: with NUVEX_EXPOSE_PROBE set, the program writes
// one line ("exposed <window class>") to standard output when its first
// window is exposed and then quits. Header only, so a plain Qt program can
// carry the same probe and be timed the same way.
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <cstdio>

class ExposeProbe : public QObject {
public:
    // Installs the probe on the application when the variable is set.
    static void installIfAsked(QApplication& app) {
        if (qEnvironmentVariableIsEmpty("NUVEX_EXPOSE_PROBE")) return;
        app.installEventFilter(new ExposeProbe(&app));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (fired_ || event->type() != QEvent::Expose) return false;
        auto* window = qobject_cast<QWindow*>(watched);
        if (!window || !window->isExposed()) return false;
        fired_ = true;
        // The widget the window carries names what showed (the licence, the
        // chooser, a document).
        const QObject* shown = window;
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == window) shown = w;
        std::printf("exposed %s\n", shown->metaObject()->className());
        std::fflush(stdout);
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
        return false;
    }

private:
    using QObject::QObject;
    bool fired_ = false;
};
