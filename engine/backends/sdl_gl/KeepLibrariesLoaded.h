#pragma once

namespace engine {

// Keeps every shared library now in the process mapped until it exits, even
// after whoever opened it closes it again. The window's teardown unloads the
// GL driver (the display closed, its screen gone) while the allocations the
// driver keeps for the life of the process are still held by its own
// globals: once it is unmapped they look leaked, and a leak or crash report
// can no longer name its frames. Returns how many libraries it kept (none
// where the system has no such switch).
int KeepLibrariesLoaded();

}  // namespace engine
