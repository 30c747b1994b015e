// make-textures: paints the textures the renderer reads into PNGs
// (assets/textures/ by default), from our own drawing code, the same every time:
//   sky/<stem>.png              equirectangular sky panoramas, 2:1 (see assets/README.md)
//   ambiance/<stem>_thumb.png   square pictures of each ambiance: its sky over a road
//   surface/<name>.png          tileable light-grey surfaces, and the neon_grid emission map
//   make-textures [--out FOLDER] [--sky-width PIXELS] [--only NAME]
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Image.h"
#include "Surfaces.h"
#include "Worlds.h"
#include "engine/backends/sdl_gl/SurfaceUv.h"

namespace {

namespace fs = std::filesystem;
using app::textures::Image;
using app::textures::World;

constexpr const char* kUsage = "usage: make-textures [--out FOLDER] [--sky-width PIXELS] [--only NAME]\n";

// The ambiance's sky behind a road running ahead, as the game shows it:
// the road fades into the fog, the sky into the fog at the horizon.
Image Thumbnail(const World& world, int size) {
    Image image(size, size);
    constexpr float kEyeHeight = 1.0f, kRoadHalfWidth = 1.3f, kFogStart = 6.0f, kFogEnd = 38.0f;
    const float pitch = 6.0f * engine::uv::kPi / 180.0f;
    const float spread = std::tan(34.0f * engine::uv::kPi / 180.0f);
    image.Paint(3, [&](glm::vec2 uv) {
        const glm::vec3 camera{(uv.x * 2.0f - 1.0f) * spread, (1.0f - uv.y * 2.0f) * spread, 1.0f};
        const glm::vec3 d = glm::normalize(glm::vec3(camera.x, camera.y * std::cos(pitch) - std::sin(pitch),
                                                     camera.y * std::sin(pitch) + std::cos(pitch)));
        // A thinner haze than the game's, so the world's skyline reads at a glance.
        const glm::vec3 sky = glm::mix(world.sky(d), world.fog, engine::uv::SkyHaze(d.y * 3.0f));
        if (d.y >= 0.0f) return glm::vec4(sky, 1.0f);
        const float t = kEyeHeight / -d.y;
        const glm::vec3 hit = d * t;
        if (std::fabs(hit.x) > kRoadHalfWidth) return glm::vec4(sky, 1.0f);
        glm::vec3 road = world.road;
        const float across = std::fabs(hit.x);
        const bool edge = across > kRoadHalfWidth - 0.08f;
        const bool dash = across < 0.05f && std::fmod(hit.z, 2.0f) < 1.0f;
        if (edge || dash) road = world.roadStripe;
        road *= 0.9f + 0.1f * std::min(1.0f, hit.z / 10.0f);  // a touch of shade near the viewer
        const float visible = std::clamp((kFogEnd - t) / (kFogEnd - kFogStart), 0.0f, 1.0f);
        return glm::vec4(glm::mix(world.fog, road, visible), 1.0f);
    });
    return image;
}

Image Panorama(const World& world, int width) {
    Image image(width, width / 2);
    image.Paint(2, [&](glm::vec2 uv) { return glm::vec4(world.sky(engine::uv::PanoramaDirection(uv)), 1.0f); });
    return image;
}

bool Write(const Image& image, const fs::path& path, int levels) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::string error;
    if (ec || !image.WritePng(path.string(), false, levels, error)) {
        std::fprintf(stderr, "make-textures: %s\n", ec ? ("cannot make " + path.parent_path().string()).c_str()
                                                        : error.c_str());
        return false;
    }
    std::fprintf(stderr, "make-textures: %s (%ju bytes)\n", path.string().c_str(),
                 static_cast<std::uintmax_t>(fs::file_size(path, ec)));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    fs::path out = "assets/textures";
    std::string only;
    int skyWidth = 1024;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--out" && hasValue) {
            out = args[++i];
        } else if (args[i] == "--only" && hasValue) {
            only = args[++i];
        } else if (args[i] == "--sky-width" && hasValue) {
            skyWidth = std::atoi(args[++i].c_str());
            if (skyWidth < 64 || skyWidth > 8192 || skyWidth % 2 != 0) {
                std::fprintf(stderr, "make-textures: --sky-width needs an even 64 to 8192 pixels\n%s", kUsage);
                return 2;
            }
        } else if (args[i] == "--help" || args[i] == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "make-textures: unknown option '%s'\n%s", args[i].c_str(), kUsage);
            return 2;
        }
    }
    // Skies are stored in 6-bit steps: their smooth gradients then compress
    // several times smaller, with no visible banding once filtered on screen.
    constexpr int kSkyLevels = 64, kExact = 256;
    bool any = false;
    for (const World& world : app::textures::AllWorlds()) {
        if (!only.empty() && only != world.stem) continue;
        any = true;
        if (!Write(Panorama(world, skyWidth), out / "sky" / (world.stem + ".png"), kSkyLevels) ||
            !Write(Thumbnail(world, 256), out / "ambiance" / (world.stem + "_thumb.png"), kExact))
            return 1;
    }
    for (const app::textures::Surface& surface : app::textures::AllSurfaces()) {
        if (!only.empty() && only != surface.name) continue;
        any = true;
        Image image(128, 128);
        surface.draw(image);
        if (!Write(image, out / "surface" / (surface.name + ".png"), kExact)) return 1;
    }
    if (!any) {
        std::fprintf(stderr, "make-textures: nothing is called '%s'\n", only.c_str());
        return 2;
    }
    return 0;
}
