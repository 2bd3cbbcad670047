#pragma once
// The editor's layouts by name: each area that builds a panel or sheet
// registers how to make the controller of a scene of a layout, and the
// sidebar, the window and the dialogs ask for it by the same names. A layout's
// initial controller is its scene "". A scene nobody registered yields none.
#include <QString>

#include <functional>
#include <memory>

class ViewController;

class LayoutRegistry {
public:
    // Makes a new controller, owned by the caller.
    using Creator = std::function<std::unique_ptr<ViewController>()>;

    // A second registration of the same scene replaces the first.
    static void registerScene(const QString& layout, const QString& scene, Creator creator);
    static void unregisterScene(const QString& layout, const QString& scene);
    static bool hasScene(const QString& layout, const QString& scene);
    static std::unique_ptr<ViewController> instantiate(const QString& layout, const QString& scene = {});

    // Registers the scene with a creator that makes a T.
    template <class T>
    static void registerScene(const QString& layout, const QString& scene = {}) {
        registerScene(layout, scene, [] { return std::unique_ptr<ViewController>(new T); });
    }
};
