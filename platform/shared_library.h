// A shared library opened by the system's loader when the program first needs it, rather
// than at every start, and its functions looked up by name. It stays open for the rest of
// the process, so that the functions taken from it stay valid.
#pragma once

#include <string>

namespace kavrel::platform {

class SharedLibrary {
  public:
    // Opens the library of that name (a file name such as "libm.so.6" is looked for where
    // the loader looks for the program's own libraries).
    explicit SharedLibrary(const std::string& name);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool isOpen() const { return handle_ != nullptr; }
    // Why the library could not be opened, or why the last function that was not found
    // was not (a later one found does not clear it); empty as long as all went well.
    const std::string& error() const { return error_; }

    // The function of that name, of type F (a function type); nullptr when the library is
    // not open or has none of that name (error() then says so).
    template <typename F>
    F* function(const char* name) {
        return reinterpret_cast<F*>(symbol(name));
    }

  private:
    void* symbol(const char* name);

    void* handle_ = nullptr;
    std::string name_;
    std::string error_;
};

}  // namespace kavrel::platform
