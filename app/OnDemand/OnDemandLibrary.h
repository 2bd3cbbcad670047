#pragma once
// A system library loaded when one of its functions is first called rather
// than when the program starts.
#include <mutex>
#include <string>
#include <utility>

class OnDemandLibrary {
public:
    // `file` is a system library's name with its ABI version ("libcurl.so.4")
    // or the path of a module of the editor's own (besideProgram).
    explicit OnDemandLibrary(std::string file) : file_(std::move(file)) {}
    OnDemandLibrary(const OnDemandLibrary&) = delete;
    OnDemandLibrary& operator=(const OnDemandLibrary&) = delete;

    // The function of that name, or null when the library or the function
    // is not there (the callers then answer as the library does on failure).
    template <class Function>
    Function* function(const char* name) {
        return reinterpret_cast<Function*>(symbol(name));
    }

    // The path of a module built beside the running program.
    static std::string besideProgram(const char* file);

private:
    void* symbol(const char* name);
    std::string file_;
    std::once_flag loaded_;
    void* handle_ = nullptr;
};
