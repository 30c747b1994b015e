#pragma once

#include <cstddef>

namespace engine {

// Hands back to the system the memory that the C heap keeps free after big
// releases: a level torn down, the driver's shader compiler done. The heap
// would hold on to it (tens of megabytes after a level change) and a phone
// counts it against the game. Cheap to call every frame: it looks at the heap
// now and then and trims only when much lies free.
class HeapTrim {
public:
    static constexpr std::size_t kFreeBytesWorthTrimming = 8u << 20;
    static constexpr int kFramesBetweenLooks = 30;

    void AfterFrame();
    int Trims() const { return trims_; }

private:
    int frames_ = 0;
    int trims_ = 0;
};

}  // namespace engine
