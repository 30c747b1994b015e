/*
 * Checks the interface's pictures first as files, then as used by a template that draws them. The
 * fixture points the global assets folder at the source tree around each test, and sprite names
 * are resolved to files under that setting. Icons are held against a fixed list and read pixel by
 * pixel. The showcase is loaded, its sprite names are resolved, and an instance of it in a scene
 * is turned into overlay geometry whose vertices and runs are inspected.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <stb_image.h>

#include "engine/EngineTypes.h"
#include "engine/backends/sdl_gl/GlTextureCache.h"
#include "engine/backends/sdl_gl/UiGeometry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// The interface's own pictures, made by apps/make-icons.
class GlUiAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::path(FD_SOURCE_DIR) / "assets";
        Paths::SetAssetsFolder(root);
    }
    // The folder is global state, which later tests in the same process would otherwise inherit.
    void TearDown() override { Paths::Reset(); }
    fs::path root;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

Picture Read(const fs::path& file) {
    Picture p;
    int channels = 0;
    unsigned char* pixels = stbi_load(file.string().c_str(), &p.width, &p.height, &channels, 4);
    // A failed load leaves rgba empty, which is how the caller notices. Freeing the null pointer
    // afterwards does nothing.
    if (pixels) p.rgba.assign(pixels, pixels + static_cast<std::size_t>(p.width) * p.height * 4);
    stbi_image_free(pixels);
    return p;
}

TEST_F(GlUiAssetsTest, EveryIconIsThereAsASquarePictureOnATransparentGround) {
    // White icons take the Image's colour; the others wear their own.
    const std::set<std::string> white = {"video", "play",  "gear",     "house",     "hanger", "lock",  "close",
                                         "pause", "sound_on", "sound_off", "vibration", "check", "chevron", "glow"};
    const std::set<std::string> coloured = {"coin", "key", "star", "crown", "hand"};
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(root / "ui/icons"))
        if (entry.path().extension() == ".png") found.insert(entry.path().stem().string());
    std::set<std::string> expected = white;
    expected.insert(coloured.begin(), coloured.end());
    // Equality works both ways: a missing icon fails, and so does a PNG in neither list, so a new
    // icon has to be named above.
    EXPECT_EQ(found, expected);

    for (const std::string& name : expected) {
        SCOPED_TRACE(name);
        // As an Image's sprite names it: the path under assets/ without ".png".
        const fs::path file = GlTextureCache::Resolve("ui/icons/" + name);
        ASSERT_FALSE(file.empty());
        const Picture p = Read(file);
        ASSERT_FALSE(p.rgba.empty()) << stbi_failure_reason();
        EXPECT_EQ(p.width, p.height);
        EXPECT_GE(p.width, 128);
        EXPECT_EQ(p.rgba[3], 0);  // the corner is see-through
        int opaque = 0, partial = 0;
        bool allWhite = true;
        for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
            const unsigned char a = p.rgba[i + 3];
            if (a == 255) ++opaque;
            if (a > 0 && a < 255) ++partial;
            // Fully clear pixels are ignored, since their colour is not seen. The limit of 250
            // leaves room for slight rounding at the edges.
            if (a > 0 && (p.rgba[i] < 250 || p.rgba[i + 1] < 250 || p.rgba[i + 2] < 250)) allWhite = false;
        }
        // The glow is excused from having a solid core but still has to pass the check for partly
        // clear pixels.
        if (name != "glow") {
            EXPECT_GT(opaque, p.width * p.height / 20);  // a solid shape, not a wisp
        }
        EXPECT_GT(partial, p.width);  // with antialiased edges
        // A white icon with a tinted pixel fails, and so does a coloured one that turns out all
        // white.
        EXPECT_EQ(allWhite, white.count(name) > 0);
    }
    EXPECT_TRUE(GlTextureCache::Resolve("ui/icons/no_such_icon").empty());
}

TEST_F(GlUiAssetsTest, TheShowcaseLoadsAndEveryPictureItNamesIsThere) {
    // Keep this ahead of LoadTemplate: the template is built from engine components, Image among
    // them.
    RegisterEngineTypes(TypeRegistry::Instance());
    AssetDatabase db(root);
    SceneObject* showcase = db.LoadTemplate("ui/Showcase");
    ASSERT_NE(showcase, nullptr);
    int sprites = 0;
    // Inactive objects are included so that a wrong sprite name on a hidden panel is caught too.
    for (Image* image : showcase->GetComponentsInChildren<Image>(Search{.includeInactive = true})) {
        if (image->sprite.empty()) continue;
        ++sprites;
        EXPECT_FALSE(GlTextureCache::Resolve(image->sprite).empty()) << image->sprite;
    }
    // Without this the loop would pass on a template that names no pictures at all.
    EXPECT_GT(sprites, 10);

    // On a tall phone it draws rounded shapes, soft shadows and sprite silhouettes.
    Time::Reset();
    Input::Reset();
    // The screen size is global too, so it is set before the geometry is built and reset at the
    // end of the test.
    Input::SetScreenSize(1080, 2400);
    Scene scene;
    scene.Instantiate(*showcase);
    UiGeometry ui;
    ui.Build(scene, {});
    // One match is enough for each flag. Rounding and softness are read from the vertices' style,
    // silhouettes from the mode of a whole run.
    bool rounded = false, soft = false, silhouette = false;
    for (const QuadVertex& v : ui.Overlay().Vertices()) {
        rounded = rounded || v.style.x > 0.0f;
        soft = soft || v.style.z > 0.0f;
    }
    for (const QuadRun& run : ui.Overlay().Runs()) silhouette = silhouette || run.mode == QuadMode::SpriteShadow;
    EXPECT_TRUE(rounded);
    EXPECT_TRUE(soft);
    EXPECT_TRUE(silhouette);
    Input::Reset();
}

}  // namespace
