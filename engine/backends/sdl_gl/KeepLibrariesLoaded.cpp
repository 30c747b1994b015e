#include "engine/backends/sdl_gl/KeepLibrariesLoaded.h"

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>
#endif

namespace engine {

int KeepLibrariesLoaded() {
#if defined(__linux__)
    // Names first: the loader's lock is held while it lists its objects, and
    // dlopen inside the listing would wait on it.
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            return 0;
        },
        &names);
    // Opening an object that is already there with RTLD_NODELETE marks it to
    // stay; RTLD_NOLOAD makes sure nothing new is loaded. The handle is never
    // closed on purpose.
    int kept = 0;
    for (const std::string& name : names)
        if (dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) ++kept;
    return kept;
#else
    return 0;
#endif
}

}  // namespace engine
