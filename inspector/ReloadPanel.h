#pragma once

namespace inspector {

// The asset files reloaded while the game runs with --watch, newest first:
// each path, and for a file that did not load, its error (the game keeps
// the last good version).
struct ReloadPanel {
    // False when this build has no live reload.
    static bool Available();
    static void Draw();
};

}  // namespace inspector
