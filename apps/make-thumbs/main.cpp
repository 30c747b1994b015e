// make-thumbs: draws the shop's picture of every skin with the game's own
// renderer, into assets/skins/thumbs/<id>.png (the id being the skin's file
// name): a player skin's character, three-quarters to the camera; a pickup
// skin's good and bad models side by side (good on the left). The
// background is transparent, so the shop's slot colour shows through.
// Skins are the ones MetaDef lists, however many. Needs a display (run
// through scripts/make-thumbs.sh under Xvfb).
//   make-thumbs [--assets DIR] [--out FOLDER] [--size PIXELS] [--only ID]
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ThumbStage.h"
#include "engine/backends/sdl_gl/SdlGlBackend.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/LoadError.h"
#include "engine/serial/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/meta/MetaDef.h"
#include "game/player/Player.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: make-thumbs [--assets DIR] [--out FOLDER] [--size PIXELS] [--only ID]\n"
    "  --out   default: <assets>/skins/thumbs\n"
    "  --size  the pictures' side in pixels (default 256)\n"
    "  --only  just the skin with this id\n";
// Window pixels per picture pixel along each side, so a pixel is averaged from 3 x 3 = 9 samples;
// the largest size, 1024, asks for a 3072 pixel window.
constexpr int kSupersample = 3;

// For mistakes in the call: prints the usage too and gives exit code 2, while broken assets, a
// missing window or a failed skin give 1.
int Fail(const std::string& message) {
    std::fprintf(stderr, "make-thumbs: %s\n%s", message.c_str(), kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string assets, out, only;
    int size = 256;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that needs a value but comes last matches none of the branches below and ends
        // in the error at the bottom.
        const bool hasValue = i + 1 < args.size();
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--assets" && hasValue) {
            assets = args[++i];
        } else if (a == "--out" && hasValue) {
            out = args[++i];
        } else if (a == "--only" && hasValue) {
            only = args[++i];
        } else if (a == "--size" && hasValue) {
            const std::string& v = args[++i];
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
            // Parsing must use up the whole text: "256px" reads 256 but stops at the p, and is
            // refused.
            if (ec != std::errc() || end != v.data() + v.size() || size < 16 || size > 1024)
                return Fail("--size needs 16 to 1024 pixels, got '" + v + "'");
        } else {
            return Fail("unknown or incomplete option '" + a + "'");
        }
    }
    if (!assets.empty()) engine::Paths::SetAssetsFolder(assets);
    // Comes after --assets has been applied, since the default output folder lies inside the
    // assets folder.
    if (out.empty()) out = (engine::Paths::AssetsFolder() / "skins" / "thumbs").string();
    std::error_code ec;
    // A folder that already exists is no error here, so the tool can be run again over its earlier
    // pictures.
    fs::create_directories(out, ec);
    if (ec) return Fail("cannot make the folder " + out + ": " + ec.message());

    // The types have to be registered before anything is loaded, because the files are read into
    // them.
    game::RegisterAllTypes(engine::TypeRegistry::Instance());
    engine::AssetDatabase& database = engine::AssetDatabase::Default();
    database.SetRoot(engine::Paths::AssetsFolder());
    std::shared_ptr<game::MetaDef> meta;
    const engine::SceneObject* game = nullptr;
    try {
        meta = database.Load<game::MetaDef>("defs/MetaDef");
        game = database.LoadTemplate("scenes/Game");
    } catch (const engine::LoadError& e) {
        std::fprintf(stderr, "make-thumbs: the assets are broken:\n%s\n", e.what());
        return 1;
    }
    // The game's sun and ambient light, so skins look as they do in play.
    const engine::SceneObject* sun = nullptr;
    const engine::SceneObject* environment = nullptr;
    // The first Light found is taken for the sun. Both pointers stay null when nothing is found,
    // which ThumbStage accepts.
    if (const auto* light = game->GetComponentInChildren<engine::Light>(engine::Search{true, true})) sun = &light->Owner();
    if (const auto* rs = game->GetComponentInChildren<engine::RenderSettings>(engine::Search{true, true}))
        environment = &rs->Owner();

    engine::SdlGlOptions options;
    // The window is sized so that Capture gets a step of kSupersample when the drawable is as
    // large as asked.
    options.width = options.height = size * kSupersample;
    options.fixedClock = true;
    options.allowOffscreen = true;
    options.fitToDisplay = false;
    options.audio = false;
    options.title = "make-thumbs";
    std::string error;
    auto window = engine::SdlGlBackend::Open(options, error);
    if (!window) {
        std::fprintf(stderr, "make-thumbs: cannot open a window: %s\n", error.c_str());
        return 1;
    }
    int written = 0, failed = 0;
    {
        // Scene and stage live in this inner block so that they are gone before the window they
        // were drawn with.
        auto scene = std::make_unique<engine::Scene>(true);
        app::thumbs::ThumbStage stage(*scene, sun, environment);
        // Takes the picture of whatever the stage shows now and counts the outcome. When shown is
        // false the caller must already have put the reason in error; when Capture fails it sets
        // its own.
        const auto shoot = [&](const std::string& id, bool shown) {
            const std::string path = (fs::path(out) / (id + ".png")).string();
            if (shown && stage.Capture(*window, size, kSupersample, path, error)) {
                std::fprintf(stderr, "make-thumbs: %s\n", path.c_str());
                ++written;
            } else {
                std::fprintf(stderr, "make-thumbs: skin '%s': %s\n", id.c_str(), error.c_str());
                ++failed;
            }
        };
        for (const auto& skin : meta->playerSkins) {
            // Null entries and skins left out by --only are skipped without counting as failures.
            if (!skin || (!only.empty() && skin->Id() != only)) continue;
            const game::Player* player = skin->prefab.Get();
            // Set beforehand for the case of a null player, where ShowCharacter is not called;
            // when that runs and fails, it overwrites this text.
            error = "it has no character (prefab)";
            // The argument is evaluated first, so the character is on the stage before shoot
            // captures it.
            shoot(skin->Id(), player && stage.ShowCharacter(player->Owner(), error));
        }
        for (const auto& skin : meta->pickupsSkins) {
            if (!skin || (!only.empty() && skin->Id() != only)) continue;
            const engine::SceneObject* good = skin->prefabGood.Get();
            const engine::SceneObject* bad = skin->prefabBad.Get();
            error = "it lacks a good or a bad model (prefabGood, prefabBad)";
            // With one model missing the stage is left as it was, and shoot gets false, so the
            // previous skin's models are not saved under this id.
            if (good && bad) stage.ShowPair(*good, *bad);
            shoot(skin->Id(), good && bad);
        }
        stage.Clear();
    }
    // No skin was even tried: the lists hold none, or --only matched nothing, which counts as a
    // mistake in the call.
    if (written == 0 && failed == 0) {
        // The joined string is a temporary that lives until the end of this statement, long enough
        // for its c_str() to be printed.
        std::fprintf(stderr, "make-thumbs: no skin%s\n", only.empty() ? "s in MetaDef" : (" called '" + only + "'").c_str());
        return 2;
    }
    // One failed skin is enough for exit code 1, though the pictures of the others have been
    // written.
    return failed == 0 ? 0 : 1;
}
