#pragma once

namespace inspector {

// The player's A/B cohort, the cohorts on offer, and every feature of the
// designers' table with its default, its overrides and the answer the game
// gets now.
struct ABPanel {
    static void Draw();
};

}  // namespace inspector
