#pragma once
// System libraries the SDK opens the first time one of their functions is
// called rather than when the SDK is loaded: a program that never searches
// for a printer, prints a picture or writes a property list does not load
// them, nor all they depend on. Their entry points are defined under the
// library's own names (hidden, so they serve the SDK alone) beside their
// callers (agent/QSMTransportLibusb.cpp, agent/QSMTransportAvahi.cpp,
// agent/QSMTransportBlueZ.cpp, agent/ZDCodecsOnDemand.cpp,
// TVFrameworks/TVCoreBase/TVCFXmlOnDemand.cpp) and reach the library
// through these.
#include <mutex>

class QSMOnDemandLibrary {
public:
    // What a library that does not load means. A transport's library is
    // optional equipment (its transport reports itself unsupported); without
    // an image codec a picture of that format fails, and that is reported
    // on the standard error; the SDK cannot work without the XML library,
    // so the program stops with the reason.
    enum class Missing { Quiet, Reported, Fatal };

    // `soname` is the library's file name with its ABI version.
    QSMOnDemandLibrary(const char* soname, Missing missing) : soname_(soname), missing_(missing) {}
    QSMOnDemandLibrary(const QSMOnDemandLibrary&) = delete;
    QSMOnDemandLibrary& operator=(const QSMOnDemandLibrary&) = delete;

    // The library's function or variable of that name, or null when the
    // library is not installed; the entry points then answer as the library
    // does when its service is missing or its input unreadable.
    template <class Symbol>
    Symbol* function(const char* name) {
        return reinterpret_cast<Symbol*>(symbol(name));
    }

    static QSMOnDemandLibrary& libusb();
    static QSMOnDemandLibrary& avahiClient();
    static QSMOnDemandLibrary& avahiCommon();
    static QSMOnDemandLibrary& bluetooth();
    static QSMOnDemandLibrary& xml2();
    static QSMOnDemandLibrary& tiff();
    static QSMOnDemandLibrary& jpeg();
    static QSMOnDemandLibrary& gif();

private:
    void* symbol(const char* name);
    const char* soname_;
    Missing missing_;
    std::once_flag opened_;
    void* handle_ = nullptr;
};

// The library function `name` (declared by the library's header), looked up
// once for the entry point it is used in.
#define QSM_ON_DEMAND_FUNCTION(library, name)                                                   \
    ([]() {                                                                                     \
        static auto* const found = QSMOnDemandLibrary::library().function<decltype(name)>(#name); \
        return found;                                                                           \
    }())
