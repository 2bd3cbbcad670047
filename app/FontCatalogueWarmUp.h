#pragma once
// The system's font configuration and Qt's catalogue of the installed fonts,
// read on a thread of their own while the GUI thread starts the application
// and builds its first window. The first text that window lays out needs
// both; read on the GUI thread, at its first show, they were a third of the
// start. Qt guards its font database with a lock of its own, so the GUI
// thread's first font simply waits there for what is still being read.
#include <future>
#include <thread>

class FontCatalogueWarmUp {
public:
    // Starts reading the font configuration at once: it needs no application.
    FontCatalogueWarmUp();
    // Waits for the thread (see finish()).
    ~FontCatalogueWarmUp();
    FontCatalogueWarmUp(const FontCatalogueWarmUp&) = delete;
    FontCatalogueWarmUp& operator=(const FontCatalogueWarmUp&) = delete;

    // The QGuiApplication exists: the thread goes on to Qt's catalogue.
    void applicationCreated();
    // Waits until the font configuration is read. Called before the first
    // window is built: Qt's font database reads the configuration itself
    // when it finds none, a second time beside the thread.
    void waitForConfiguration();
    // Waits for the thread; called before the application is destroyed, since
    // the thread reads the application's font database. Without
    // applicationCreated() the thread stops after the configuration.
    void finish();

private:
    std::promise<bool> application_;
    bool told_ = false;
    std::shared_future<void> configured_;
    std::thread thread_;
};
