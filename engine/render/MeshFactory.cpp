/*
 * Generates the primitive meshes from formulas and hands them out by name. Each Make function adds
 * vertices and triangles to a Builder and ends with Finish, which settles the winding, the name
 * and the bounds. Create picks the function and, for round shapes, attaches a second mesh with
 * fewer segments as shadow proxy. Get keeps one shared result per name, so its callers hold the
 * same constant mesh.
 */
#include "engine/render/MeshFactory.h"

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/math/MathUtil.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

constexpr float kTwoPi = 2.0f * MathUtil::kPi;
constexpr int kSegments = 16;  // around an axis: a phone shows no edges at this
constexpr int kRings = 12;     // pole to pole
constexpr int kTube = 12;      // around the torus's tube
// The shadow map's stand-ins for round shapes.
constexpr int kShadowSegments = 12;
constexpr int kShadowRings = 8;
constexpr int kShadowTube = 8;

struct Builder {
    Mesh mesh;

    // Returns the new vertex's index for use in Triangle and Quad. The normal may have any length
    // except zero, since it is normalized here.
    std::uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(glm::normalize(n));
        mesh.uvs.push_back(uv);
        return static_cast<std::uint32_t>(mesh.positions.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { mesh.indices.insert(mesh.indices.end(), {a, b, c}); }
    // Corners must go around the outline in order, either way; the split runs along the diagonal
    // from a to c.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // Winding is fixed once here from the normals, so the shapes above need
    // not care which way they list their corners.
    Mesh Finish(std::string name) {
        auto& idx = mesh.indices;
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            const glm::vec3& a = mesh.positions[idx[i]];
            const glm::vec3& b = mesh.positions[idx[i + 1]];
            const glm::vec3& c = mesh.positions[idx[i + 2]];
            // The sum of the three corner normals stands for the outward side of the triangle,
            // which also works where the normals differ, as on a sphere.
            const glm::vec3 n = mesh.normals[idx[i]] + mesh.normals[idx[i + 1]] + mesh.normals[idx[i + 2]];
            // Front faces need the cross product to point inwards, so a positive dot means the
            // order is wrong. Both cylinder caps list their rim the same way: on the top the cross
            // product points down against a normal of +Y and is kept, on the bottom it agrees with
            // -Y and two corners are swapped.
            if (glm::dot(glm::cross(b - a, c - a), n) > 0.0f) std::swap(idx[i + 1], idx[i + 2]);
        }
        mesh.name = std::move(name);
        // Must come after the last vertex has been added.
        mesh.RecalculateBounds();
        // Moves the mesh out, so a Builder is good for one Finish only.
        return std::move(mesh);
    }
};

Mesh MakeBox() {
    Builder b;
    // Each face: its normal and two axes spanning it.
    const std::array<std::array<glm::vec3, 3>, 6> faces = {{
        {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}},
        {{{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}},
        {{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}},
        {{{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}},
        {{{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}},
        {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}},
    }};
    // Each face gets four vertices of its own, 24 in all, because corners shared between faces
    // could not keep flat normals or a full 0 to 1 texture square.
    for (const auto& [n, u, v] : faces) {
        const glm::vec3 c = n * 0.5f;
        auto p0 = b.Vertex(c - u * 0.5f - v * 0.5f, n, {0, 0});
        auto p1 = b.Vertex(c + u * 0.5f - v * 0.5f, n, {1, 0});
        auto p2 = b.Vertex(c + u * 0.5f + v * 0.5f, n, {1, 1});
        auto p3 = b.Vertex(c - u * 0.5f + v * 0.5f, n, {0, 1});
        b.Quad(p0, p1, p2, p3);
    }
    return b.Finish("box");
}

// A sphere of radius 0.5 whose upper half is raised and lower half lowered by
// `stretch`: a sphere for 0, a capsule otherwise (same normals).
Mesh MakeRound(const char* name, float stretch, int segments = kSegments, int ringCount = kRings) {
    Builder b;
    // ringCount must be even for a capsule, so that ring half lies exactly on the equator: 12
    // rings give half = 6 and theta = pi / 2.
    const int half = ringCount / 2;
    std::vector<std::vector<std::uint32_t>> rings;
    for (int ring = 0; ring <= ringCount; ++ring) {
        // The capsule repeats the equator: once for each half.
        for (int copy = 0; copy < ((stretch > 0.0f && ring == half) ? 2 : 1); ++copy) {
            const float theta = MathUtil::kPi * static_cast<float>(ring) / ringCount;
            const bool upper = ring < half || (ring == half && copy == 0);
            // With stretch 0.5 the top pole moves from y = 0.5 to 1 and the bottom one to -1. The
            // two equator copies land at 0.5 and -0.5, and the band between them becomes the
            // straight side.
            const float shift = upper ? stretch : -stretch;
            std::vector<std::uint32_t> row;
            // The last vertex repeats the first position with u = 1 instead of 0; without it the
            // final segment would run the texture backwards. 16 segments make 17 vertices per row.
            for (int s = 0; s <= segments; ++s) {
                const float phi = kTwoPi * static_cast<float>(s) / segments;
                const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
                const float vTex = 1.0f - static_cast<float>(ring) / ringCount;
                row.push_back(b.Vertex(n * 0.5f + glm::vec3(0, shift, 0), n, {static_cast<float>(s) / segments, vTex}));
            }
            rings.push_back(std::move(row));
        }
    }
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
        for (int s = 0; s < segments; ++s) {
            // a and c lie on the upper ring, d and e below them on the next.
            const auto a = rings[r][s], c = rings[r][s + 1], d = rings[r + 1][s], e = rings[r + 1][s + 1];
            // At a pole the ring's vertices meet in one point, so half of a quad would have no
            // area. A sphere of 16 segments and 12 rings has 16 + 10 * 32 + 16 = 352 triangles.
            if (r == 0)
                b.Triangle(a, e, d);  // the pole: one triangle per segment
            else if (r + 2 == rings.size())
                b.Triangle(a, c, d);
            else
                b.Quad(a, c, e, d);
        }
    }
    return b.Finish(name);
}

Mesh MakeCylinder(int segments = kSegments) {
    Builder b;
    // h is half the height: the side runs from y = -1 to y = 1.
    const float r = 0.5f, h = 1.0f;
    std::vector<std::uint32_t> bottom, top;
    for (int s = 0; s <= segments; ++s) {
        const float phi = kTwoPi * static_cast<float>(s) / segments;
        const glm::vec3 n(std::cos(phi), 0, std::sin(phi));
        const float u = static_cast<float>(s) / segments;
        bottom.push_back(b.Vertex(n * r + glm::vec3(0, -h, 0), n, {u, 0}));
        top.push_back(b.Vertex(n * r + glm::vec3(0, h, 0), n, {u, 1}));
    }
    for (int s = 0; s < segments; ++s) b.Quad(bottom[s], bottom[s + 1], top[s + 1], top[s]);
    // The caps need vertices of their own, since their normals point along Y and those of the side
    // point outwards.
    for (float y : {-h, h}) {
        const glm::vec3 n(0, y > 0 ? 1.0f : -1.0f, 0);
        const auto center = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
        std::vector<std::uint32_t> rim;
        for (int s = 0; s <= segments; ++s) {
            const float phi = kTwoPi * static_cast<float>(s) / segments;
            const glm::vec2 c(std::cos(phi), std::sin(phi));
            // Maps the unit circle into the texture square: (1, 0) becomes (1, 0.5), matching the
            // centre's (0.5, 0.5).
            rim.push_back(b.Vertex({c.x * r, y, c.y * r}, n, c * 0.5f + 0.5f));
        }
        for (int s = 0; s < segments; ++s) b.Triangle(center, rim[s], rim[s + 1]);
    }
    return b.Finish("cylinder");
}

Mesh MakePlane() {
    Builder b;
    const int cells = 10;
    const float size = 10.0f;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            const glm::vec2 t(static_cast<float>(x) / cells, static_cast<float>(z) / cells);
            b.Vertex({(t.x - 0.5f) * size, 0, (t.y - 0.5f) * size}, {0, 1, 0}, t);
        }
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // Rows hold cells + 1 = 11 vertices, numbered in the order added above. For x = 2, z =
            // 1 this gives i = 13 and the corners 13, 14, 25, 24.
            const auto i = static_cast<std::uint32_t>(z * (cells + 1) + x);
            b.Quad(i, i + 1, i + cells + 2, i + cells + 1);
        }
    return b.Finish("plane");
}

Mesh MakeQuad() {
    Builder b;
    const glm::vec3 n(0, 0, -1);
    auto p0 = b.Vertex({-0.5f, -0.5f, 0}, n, {0, 0});
    auto p1 = b.Vertex({0.5f, -0.5f, 0}, n, {1, 0});
    auto p2 = b.Vertex({0.5f, 0.5f, 0}, n, {1, 1});
    auto p3 = b.Vertex({-0.5f, 0.5f, 0}, n, {0, 1});
    b.Quad(p0, p1, p2, p3);
    return b.Finish("quad");
}

Mesh MakeTorus(int segments = kSegments, int tube = kTube) {
    Builder b;
    // major runs from the axis to the middle of the tube, so the outer radius is 0.35 + 0.15 = 0.5
    // and the hole's is 0.2.
    const float major = 0.35f, minor = 0.15f;
    std::vector<std::vector<std::uint32_t>> grid;
    for (int s = 0; s <= segments; ++s) {
        const float phi = kTwoPi * static_cast<float>(s) / segments;
        const glm::vec3 out(std::cos(phi), 0, std::sin(phi));
        std::vector<std::uint32_t> row;
        for (int t = 0; t <= tube; ++t) {
            const float theta = kTwoPi * static_cast<float>(t) / tube;
            // theta = 0 points away from the axis and a quarter turn points up. Both loops repeat
            // their first position at the end for the texture seam.
            const glm::vec3 n = out * std::cos(theta) + glm::vec3(0, std::sin(theta), 0);
            row.push_back(b.Vertex(out * major + n * minor, n,
                                   {static_cast<float>(s) / segments, static_cast<float>(t) / tube}));
        }
        grid.push_back(std::move(row));
    }
    for (int s = 0; s < segments; ++s)
        for (int t = 0; t < tube; ++t) b.Quad(grid[s][t], grid[s + 1][t], grid[s + 1][t + 1], grid[s][t + 1]);
    return b.Finish("torus");
}

}  // namespace

bool MeshFactory::IsPrimitive(std::string_view name) {
    // Keep in step with the names Create handles: one listed only here would pass MeshRenderer's
    // template check and then draw nothing.
    static const std::set<std::string, std::less<>> names = {"box", "cylinder", "sphere", "capsule",
                                                             "plane", "quad", "torus"};
    return names.contains(name);
}

Mesh MeshFactory::Create(std::string_view name) {
    // Only the main mesh gets a proxy; the proxy's own shadowProxy stays null.
    const auto withProxy = [](Mesh mesh, Mesh proxy) {
        mesh.shadowProxy = std::make_shared<const Mesh>(std::move(proxy));
        return mesh;
    };
    if (name == "box") return MakeBox();
    if (name == "sphere")
        return withProxy(MakeRound("sphere", 0.0f), MakeRound("sphere", 0.0f, kShadowSegments, kShadowRings));
    if (name == "capsule")
        return withProxy(MakeRound("capsule", 0.5f), MakeRound("capsule", 0.5f, kShadowSegments, kShadowRings));
    if (name == "cylinder") return withProxy(MakeCylinder(), MakeCylinder(kShadowSegments));
    if (name == "plane") return MakePlane();
    if (name == "quad") return MakeQuad();
    if (name == "torus") return withProxy(MakeTorus(), MakeTorus(kShadowSegments, kShadowTube));

    static std::set<std::string, std::less<>> warned;
    if (!warned.contains(name)) {
        warned.emplace(name);
        Log::Warning("No built-in mesh named '" + std::string(name) + "'; it draws nothing");
    }
    Mesh mesh;
    // MeshRenderer compares this name with its own to see whether its cached mesh is current, so
    // even an empty mesh must carry it.
    mesh.name = std::string(name);
    // Set by hand, because RecalculateBounds would reset the box of a mesh without vertices.
    mesh.bounds = Aabb::FromCenterSize(glm::vec3(0.0f), glm::vec3(1.0f));
    return mesh;
}

std::shared_ptr<const Mesh> MeshFactory::Get(std::string_view name) {
    // Holds a reference to every mesh for the rest of the program, including the empty ones made
    // for unknown names.
    static std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    auto mesh = std::make_shared<const Mesh>(Create(name));
    cache.emplace(std::string(name), mesh);
    return mesh;
}

}  // namespace engine
