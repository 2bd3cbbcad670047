#pragma once
// A system library the engine opens the first time one of its functions is
// called rather than when the engine is loaded: the XML parser, the package
// archive reader, the image codecs and the drawing library are not needed to
// start a program, and loading them with all they depend on made every start
// slower. Their entry
// points are defined in this folder under the library's own names (hidden,
// so they serve the engine alone) and reach the library through these.
#include <mutex>

namespace ngxcore {

class OnDemandLibrary {
public:
    // `soname` is the library's file name with its ABI version. A library
    // the engine cannot work without is `required`: when it does not load,
    // the program stops with that reason instead of failing later.
    OnDemandLibrary(const char* soname, bool required) : soname_(soname), required_(required) {}
    OnDemandLibrary(const OnDemandLibrary&) = delete;
    OnDemandLibrary& operator=(const OnDemandLibrary&) = delete;

    // The library's function or variable of that name, or null when an
    // optional library is not installed (the entry points then fail as the
    // library fails on input it cannot read). The first failure is reported
    // on the standard error.
    template <class Symbol>
    Symbol* find(const char* name) {
        return reinterpret_cast<Symbol*>(symbol(name));
    }

    static OnDemandLibrary& xml2();
    static OnDemandLibrary& minizip();
    static OnDemandLibrary& tiff();
    static OnDemandLibrary& jpeg();
    static OnDemandLibrary& gif();
    static OnDemandLibrary& cairo();

private:
    void* symbol(const char* name);
    const char* soname_;
    bool required_;
    std::once_flag opened_;
    void* handle_ = nullptr;
};

// The library's result type of a function declared by its header.
template <class Function>
struct OnDemandResult;
template <class R, class... Args>
struct OnDemandResult<R(Args...)> {
    using type = R;
};
template <class R, class... Args>
struct OnDemandResult<R(Args...) noexcept> {
    using type = R;
};

}  // namespace ngxcore

// The library function `name` (declared by the library's header), looked up
// once for the entry point it is used in.
#define NGX_ON_DEMAND_FUNCTION(library, name)                                                         \
    ([]() {                                                                                           \
        static auto* const found = ::ngxcore::OnDemandLibrary::library().find<decltype(name)>(#name); \
        return found;                                                                                 \
    }())

// An entry point of a required library, which passes its arguments on.
#define NGX_REQUIRED_ENTRY(library, name, parameters, arguments)       \
    ::ngxcore::OnDemandResult<decltype(name)>::type name parameters { \
        return NGX_ON_DEMAND_FUNCTION(library, name) arguments;       \
    }

// An entry point that passes its arguments on, or answers `failed` (nothing
// for a function without a result) when the library is missing.
#define NGX_ON_DEMAND_ENTRY(library, name, parameters, arguments, failed)               \
    ::ngxcore::OnDemandResult<decltype(name)>::type name parameters {                  \
        auto* const function = NGX_ON_DEMAND_FUNCTION(library, name);                  \
        if (!function) return failed;                                                  \
        return function arguments;                                                     \
    }
