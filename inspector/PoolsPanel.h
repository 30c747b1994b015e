#pragma once

namespace inspector {

// Each pool of the scene's pool manager: its template, the copies waiting,
// those handed out and all made since the last clear.
struct PoolsPanel {
    static void Draw();
};

}  // namespace inspector
