#include "platform/shared_library.h"

#include <dlfcn.h>

namespace kavrel::platform {

SharedLibrary::SharedLibrary(const std::string& name) : name_(name) {
    handle_ = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = ::dlerror();
        error_ = why ? why : name + " cannot be opened";
    }
}

void* SharedLibrary::symbol(const char* name) {
    if (!handle_)
        return nullptr;
    ::dlerror();  // a null symbol is told from a missing one by dlerror alone
    void* found = ::dlsym(handle_, name);
    if (const char* why = ::dlerror()) {
        error_ = why;
        return nullptr;
    }
    if (!found)
        error_ = name_ + " has no " + name;
    return found;
}

}  // namespace kavrel::platform
