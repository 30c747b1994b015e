// The shipped textures (made by apps/make-textures and apps/make-thumbs):
// what the renderer and the screens rely on them being.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <stb_image.h>

namespace {

namespace fs = std::filesystem;

const fs::path kTextures = fs::path(FD_SOURCE_DIR) / "assets" / "textures";
// Each stem needs two files, sky/<stem>.png and ambiance/<stem>_thumb.png, so a name added here
// calls for both.
const std::vector<std::string> kStems = {"sunny_city",    "beach_sunset", "forest",    "desert_canyon",
                                         "snowy_night",   "neon_casino",  "gold_vault"};

// A decoded image with the measurements the tests share. Load appends to pixels without clearing
// them, so use a fresh Picture for each file.
struct Picture {
    int width = 0, height = 0, channels = 0;  // channels as stored
    std::vector<glm::vec4> pixels;            // 0..1, top row first
    bool Load(const fs::path& path) {
        // Asking for 4 makes the buffer RGBA whatever the file holds, with alpha 255 where it has
        // none, while channels still receives the file's own count.
        unsigned char* data = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
        if (!data) return false;
        for (int i = 0; i < width * height; ++i)
            pixels.emplace_back(data[i * 4] / 255.0f, data[i * 4 + 1] / 255.0f, data[i * 4 + 2] / 255.0f,
                                data[i * 4 + 3] / 255.0f);
        stbi_image_free(data);
        return true;
    }
    // There is no bounds check: x must be below width and y below height.
    const glm::vec4& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // Mean colour difference between columns a and b (or rows, when `rows`).
    float LineDifference(int a, int b, bool rows) const {
        float sum = 0.0f;
        // A row is as long as the picture is wide, a column as long as it is high.
        const int n = rows ? width : height;
        for (int i = 0; i < n; ++i) {
            const glm::vec4 d = rows ? At(i, a) - At(i, b) : At(a, i) - At(b, i);
            // Alpha is left out. The result is the sum over three channels, so it runs from 0 to
            // 3.
            sum += std::fabs(d.r) + std::fabs(d.g) + std::fabs(d.b);
        }
        return sum / static_cast<float>(n);
    }
    // Whether the picture wraps along x (and y): its last line meets its first
    // about as smoothly as neighbouring lines inside meet each other.
    bool Wraps(bool rows) const {
        // Needs at least two lines, as the average below divides by the n - 1 neighbouring pairs.
        const int n = rows ? height : width;
        float inside = 0.0f;
        for (int i = 1; i < n; ++i) inside += LineDifference(i - 1, i, rows);
        inside /= static_cast<float>(n - 1);
        // The seam may be 2.5 times as rough as the average step: 0.02 inside allows 0.06. The
        // extra 0.01 keeps a nearly flat picture, whose average is close to 0, from failing on
        // rounding.
        return LineDifference(n - 1, 0, rows) <= inside * 2.5f + 0.01f;
    }
};

TEST(GlTextureAssetsTest, EverySkyIsASmallPanoramaThatMeetsItselfBehind) {
    for (const std::string& stem : kStems) {
        SCOPED_TRACE(stem);
        const fs::path path = kTextures / "sky" / (stem + ".png");
        Picture sky;
        ASSERT_TRUE(sky.Load(path)) << path;
        // A panorama covers 360 degrees across and 180 down, hence twice as wide as high.
        EXPECT_EQ(sky.width, sky.height * 2);
        EXPECT_GE(sky.width, 1024);
        EXPECT_LE(fs::file_size(path), 150u * 1024u) << "skies ship to the web too";
        // Only the columns have to meet; the top and bottom rows are opposite poles.
        EXPECT_TRUE(sky.Wraps(false)) << "a seam shows behind the view";
    }
}

TEST(GlTextureAssetsTest, AmbiancePicturesAreSquareAndEachWorldLooksItsOwn) {
    // Compared at the size the strip shows them (about 120 px): 16 x 16 cells.
    std::vector<std::vector<glm::vec3>> cells;
    for (const std::string& stem : kStems) {
        SCOPED_TRACE(stem);
        Picture thumb;
        ASSERT_TRUE(thumb.Load(kTextures / "ambiance" / (stem + "_thumb.png")));
        ASSERT_EQ(thumb.width, thumb.height);
        ASSERT_GE(thumb.width, 128);
        std::vector<glm::vec3> c(256, glm::vec3(0.0f));
        // Each pixel is added to its cell by integer division. In a 128 px picture, pixel (20, 9)
        // falls in column 20 * 16 / 128 = 2 and row 9 * 16 / 128 = 1, which is cell 18.
        for (int y = 0; y < thumb.height; ++y)
            for (int x = 0; x < thumb.width; ++x)
                c[(y * 16 / thumb.height) * 16 + x * 16 / thumb.width] += glm::vec3(thumb.At(x, y));
        // Turns sums into means by the number of pixels in a cell, 64 for a 128 px picture. That
        // is exact when the side is a multiple of 16.
        for (glm::vec3& v : c) v /= static_cast<float>(thumb.width * thumb.height / 256);
        cells.push_back(c);
    }
    // Starting b after a compares each pair once and no picture with itself: 21 pairs for 7 stems.
    for (std::size_t a = 0; a < cells.size(); ++a)
        for (std::size_t b = a + 1; b < cells.size(); ++b) {
            float difference = 0.0f;
            for (int i = 0; i < 256; ++i) difference += glm::length(cells[a][i] - cells[b][i]);
            // Cells and stems share their indexes because a failed ASSERT above leaves the test
            // before a picture could be missed out.
            EXPECT_GT(difference / 256.0f, 0.1f) << kStems[a] << " and " << kStems[b] << " look alike";
        }
}

TEST(GlTextureAssetsTest, SurfacesAreLightGreyAndTileSeamlessly) {
    struct Case {
        const char* name;
        bool emission;
    };
    const std::vector<Case> cases = {{"sand", false},   {"snow", false},    {"grass", false},    {"tiles", false},
                                     {"planks", false}, {"cobbles", false}, {"neon_grid", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture surface;
        ASSERT_TRUE(surface.Load(kTextures / "surface" / (std::string(c.name) + ".png")));
        EXPECT_EQ(surface.width, 128);
        EXPECT_EQ(surface.height, 128);
        float mean = 0.0f, brightest = 0.0f;
        bool grey = true;
        for (const glm::vec4& p : surface.pixels) {
            // Exact comparison of floats works here, as equal bytes divided by 255 give equal
            // results.
            grey = grey && p.r == p.g && p.g == p.b;
            // Red stands for brightness, which holds once the picture is known to be grey.
            mean += p.r;
            brightest = std::max(brightest, p.r);
        }
        mean /= static_cast<float>(surface.pixels.size());
        EXPECT_TRUE(grey) << "a colour of its own would fight the material's";
        if (c.emission) {
            EXPECT_LT(mean, 0.4f) << "an emission map is dark where nothing glows";
            EXPECT_GT(brightest, 0.95f);
        } else {
            EXPECT_GT(mean, 0.6f) << "dark surfaces would dim the ambiance's colours";
        }
        EXPECT_TRUE(surface.Wraps(false));
        // Surfaces repeat both ways, so unlike the skies their rows must meet as well.
        EXPECT_TRUE(surface.Wraps(true));
    }
}

TEST(GlTextureAssetsTest, SkinPicturesShowTheirModelsOverNothing) {
    const fs::path folder = fs::path(FD_SOURCE_DIR) / "assets" / "skins" / "thumbs";
    // The loop below would pass on an empty folder, and the iterator throws on a missing one, so
    // two known pictures are asked for first.
    ASSERT_TRUE(fs::exists(folder / "default.png"));
    ASSERT_TRUE(fs::exists(folder / "cash.png"));
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".png") continue;
        SCOPED_TRACE(entry.path().filename().string());
        Picture thumb;
        ASSERT_TRUE(thumb.Load(entry.path()));
        EXPECT_EQ(thumb.width, thumb.height);
        // This is the count stored in the file. A picture without alpha would still decode to four
        // channels, but fully opaque.
        EXPECT_EQ(thumb.channels, 4);
        const int last = thumb.width - 1;
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {last, 0}, {0, last}, {last, last}})
            EXPECT_EQ(thumb.At(x, y).a, 0.0f) << "the slot's colour must show round the model";
        int opaque = 0;
        // The comparison adds 1 or 0. The bar is a twentieth of the area, 3276 pixels for a 256 px
        // picture.
        for (const glm::vec4& p : thumb.pixels) opaque += p.a > 0.99f;
        EXPECT_GT(opaque, thumb.width * thumb.height / 20) << "the model fills a fair part of the picture";
    }
}

}  // namespace
