#pragma once

namespace engine {
class AssetDatabase;
}
namespace automation {
class GameHost;
}

namespace fuzz {

// Every game type registered and a database over the shipped assets; the log
// quietened to errors that matter, so the fuzzer spends its time fuzzing.
engine::AssetDatabase& GameAssets();
// A data folder of the fuzzer's own, under the system's temporary folder.
void UseScratchDataFolder();
// The whole game, headless, on a scratch data folder (made once).
automation::GameHost* Game();

}  // namespace fuzz
