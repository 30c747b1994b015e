/*
 * Computes the colour seen along one view direction, for skies that surround the viewer. A world's
 * sky function converts the direction to azimuth and elevation; below the horizon it projects onto
 * a flat plane and returns early, otherwise it paints back to front, from gradient and sun to the
 * nearest silhouette. Layers are mixed over what is already there, so their order decides what
 * hides what. Noise laid out by azimuth has to wrap after a full turn, or a seam shows behind the
 * viewer. Seeds are fixed and no state passes between calls, so a direction gives the same colour
 * every time.
 */
#include "Worlds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Noise.h"

namespace app::textures {

namespace {

using glm::vec2;
using glm::vec3;

// Radians in one degree: multiply to get radians, divide to get degrees.
constexpr float kDeg = 3.14159265f / 180.0f;

float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
// Eased ramp from 0 at e0 to 1 at e1. Many callers pass e0 above e1 to get a ramp that falls as x
// grows; the two must differ, since their difference is the divisor.
float Smooth(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}
vec3 Mix(const vec3& a, const vec3& b, float t) { return a + (b - a) * t; }

// A view direction as degrees: azimuth (0 ahead, positive right, -180..180) and elevation.
struct Angles {
    float az, el;
};
// Expects a unit vector. The clamp absorbs rounding that could push d.y just past 1, where asin
// would give NaN.
Angles AnglesOf(const vec3& d) {
    return {std::atan2(d.x, d.z) / kDeg, std::asin(std::clamp(d.y, -1.0f, 1.0f)) / kDeg};
}
// The inverse of AnglesOf, of unit length up to rounding: azimuth 0 and elevation 0 give (0, 0,
// 1), straight ahead.
vec3 DirectionOf(float az, float el) {
    return {std::cos(el * kDeg) * std::sin(az * kDeg), std::sin(el * kDeg), std::cos(el * kDeg) * std::cos(az * kDeg)};
}
// Azimuth as a fraction of the turn, 0..1, for noise that wraps behind.
float Turn(float az) { return (az + 180.0f) / 360.0f; }

// Horizon, a middle colour at `midEl` degrees, and the zenith.
vec3 Gradient(float el, const vec3& horizon, const vec3& mid, const vec3& zenith, float midEl) {
    // Both branches give exactly mid at midEl, so no line shows where they meet. Elevations below
    // 0 keep the horizon colour.
    if (el <= midEl) return Mix(horizon, mid, Smooth(0.0f, midEl, std::max(el, 0.0f)));
    return Mix(mid, zenith, Smooth(midEl, 90.0f, el));
}

// A disc with a glow around it; `radius` in degrees.
vec3 Disc(const vec3& base, const vec3& d, const vec3& at, float radius, const vec3& color, float glow,
          float glowWidth) {
    // The angle between two directions comes from their dot product, so both have to be unit
    // vectors.
    const float angle = std::acos(std::clamp(glm::dot(d, at), -1.0f, 1.0f)) / kDeg;
    // The glow is added rather than mixed and drops to about 37% every glowWidth degrees. It can
    // push channels past 1, which the PNG writer later clamps.
    vec3 c = base + color * (glow * std::exp(-angle / glowWidth));
    return Mix(c, color, Smooth(radius + 0.3f, radius - 0.3f, angle));
}

// Puffy clouds between two heights: their amount (0..1) and a shade (0 under, 1 on top).
struct Cloud {
    float cover, shade;
};
Cloud Clouds(const Angles& a, float low, float high, float amount, int seed, float stretch = 1.0f) {
    // The band below is already 0 at these limits, so leaving early saves the noise without
    // cutting a visible edge.
    if (a.el < low - 4.0f || a.el > high + 4.0f) return {0, 0};
    const float band = Smooth(low - 4.0f, low + 3.0f, a.el) * Smooth(high + 4.0f, high - 6.0f, a.el);
    // The 28 cells round the turn match the noise period of 28, which closes the seam at azimuth
    // 180. Elevation has a period of 0, as it need not wrap.
    const vec2 p{Turn(a.az) * 28.0f, a.el / 6.0f * stretch};
    // Three octaves: round, soft-edged shapes rather than ragged ones.
    const float n = noise::Fbm(p, {28, 0}, seed, 3) * band;
    const float under = noise::Fbm(p + vec2(0.0f, -0.25f), {28, 0}, seed, 3) * band;
    const float edge = 1.0f - amount;
    // A larger amount lowers the noise threshold and so covers more sky: 0.3 gives an edge of 0.7,
    // with cover rising from noise 0.434 to 0.484.
    return {Smooth(edge * 0.62f, edge * 0.62f + 0.05f, n), Smooth(-0.02f, 0.06f, n - under)};
}

// Height (degrees) of a row of blocks round the horizon: `count` slots, some empty.
float Blocks(float az, int count, float minH, float maxH, float gap, int seed, float* slotX = nullptr,
             int* slotId = nullptr) {
    const float t = Turn(az) * static_cast<float>(count);
    // The remainder brings azimuth 180, and callers that add a small shift to the azimuth, back to
    // the first slots: with 96 slots, t = 96.3 lands in slot 0.
    const int slot = static_cast<int>(std::floor(t)) % count;
    const float inSlot = t - std::floor(t);
    const float width = 0.55f + 0.45f * noise::Random(slot, 1, seed);
    if (slotX) *slotX = inSlot / width;
    if (slotId) *slotId = slot;
    // An empty slot, or the space beside a narrow block, returns -1. That is far enough below the
    // horizon for Under to give 0 at elevations from 0 up.
    if (inSlot > width || noise::Random(slot, 2, seed) < gap) return -1.0f;
    const float r = noise::Random(slot, 3, seed);
    // Squaring favours low blocks with a few tall ones: between 3 and 16 degrees, a middling r of
    // 0.5 gives 6.25 rather than 9.5.
    return minH + (maxH - minH) * r * r;
}

// Height of a row of pointed trees: the highest triangle over the azimuth.
float Pines(float az, int count, float minH, float maxH, float halfWidth, int seed) {
    const float t = Turn(az) * static_cast<float>(count);
    const int centre = static_cast<int>(std::floor(t));
    float h = -1.0f;
    // Neighbouring trees can overlap this azimuth, so several slots are tried. A half width of 2
    // degrees grows to at most 2.6, while 90 slots are 4 degrees apart, so three either side is
    // ample. More slots or wider trees may need a longer reach.
    for (int i = centre - 3; i <= centre + 3; ++i) {
        // The wrapped index picks the random values while the plain one places the tree, so one
        // standing across the seam keeps its shape and its true distance.
        const int k = noise::Wrap(i, count);
        const float x = static_cast<float>(i) + noise::Random(k, 5, seed);
        const float tall = minH + (maxH - minH) * noise::Random(k, 6, seed);
        const float across = std::fabs(t - x) * 360.0f / static_cast<float>(count);  // degrees
        const float width = halfWidth * (0.7f + 0.6f * noise::Random(k, 7, seed)) * tall / maxH;
        // Tiered: a notch every third of the way up.
        const float up = tall * (1.0f - across / width);
        // The fraction of the way through the current third sets how much is cut off: halfway up
        // is 1.5 thirds, fraction 0.5, which lowers the outline by 3% of the tree's height.
        const float tier = std::fmod(std::max(up, 0.0f) / tall * 3.0f, 1.0f);
        h = std::max(h, up - tier * tall * 0.06f);
    }
    return h;
}

// A ridge line: rounded hills, or peaks with `sharp`.
float Ridge(float az, float base, float height, int cells, int seed, bool sharp) {
    float n = noise::Fbm({Turn(az) * static_cast<float>(cells), 0.5f}, {cells, 0}, seed, 5);
    // Folds the noise at its middle value, which turns smooth crossings into sharp crests: 0.5
    // becomes 1, while 0.3 and 0.7 both become 0.6.
    if (sharp) n = 1.0f - std::fabs(n * 2.0f - 1.0f);
    return base + height * n;
}

// The ground far below, seen along d (d.y < 0): its point on a plane one unit down.
vec2 Below(const vec3& d) { return vec2(d.x, d.z) / std::max(-d.y, 0.02f); }

// Soft coverage of a silhouette whose top is at `height` degrees.
float Under(float el, float height) { return Smooth(height + 0.12f, height - 0.12f, el); }

vec3 SunnyCity(const vec3& d) {
    const Angles a = AnglesOf(d);
    const vec3 horizon = Hex("#CDEBFF");
    if (a.el < 0.0f) {
        // Blocks and streets far below, paler with distance.
        const vec2 p = Below(d) * 3.5f;
        const vec2 cell = glm::floor(p);
        const vec2 f = p - cell;
        // Coverage of the block, not of the street: 0 within 0.06 of a cell's border and 1 from
        // 0.1 inwards.
        const float street = Smooth(0.06f, 0.1f, std::min(std::min(f.x, 1.0f - f.x), std::min(f.y, 1.0f - f.y)));
        const int cx = static_cast<int>(cell.x), cy = static_cast<int>(cell.y);
        const float r = noise::Random(cx, cy, 11);
        // A fifth of the cells are green; the others take a blue tone from a second seed, so the
        // shade does not depend on the first draw.
        const vec3 block = r < 0.2f ? Hex("#9ED8A8") : Mix(Hex("#9DB7DA"), Hex("#C4D3EA"), noise::Random(cx, cy, 12));
        const vec3 c = Mix(Hex("#EEF3FA"), block, street);
        // The plane's pattern crowds together toward the horizon, so it fades out there: none of
        // it shows at elevation 0 and 90% from 25 degrees down.
        return Mix(horizon, c, Smooth(0.0f, -25.0f, a.el) * 0.9f);
    }
    vec3 c = Gradient(a.el, horizon, Hex("#86C5F7"), Hex("#3C8CEB"), 30.0f);
    c = Disc(c, d, glm::normalize(DirectionOf(35.0f, 48.0f)), 3.0f, Hex("#FFFBE8"), 0.35f, 9.0f);
    const Cloud cl = Clouds(a, 12.0f, 38.0f, 0.3f, 21);
    c = Mix(c, Mix(Hex("#EAF2FB"), Hex("#FFFFFF"), cl.shade), cl.cover);
    // Two rows of towers, the far one hazier; lit windows on the near one.
    const float far = Blocks(a.az, 150, 3.0f, 16.0f, 0.15f, 31);
    c = Mix(c, Hex("#AFCAE8"), Under(a.el, far));
    float x = 0.0f;
    int slot = 0;
    const float near = Blocks(a.az + 1.3f, 96, 2.0f, 11.0f, 0.25f, 32, &x, &slot);
    if (a.el < near) {
        vec3 wall = Mix(Hex("#86A9D6"), Hex("#9BB8DE"), noise::Random(slot, 9, 32));
        // Only points on a tower get here, so x is within 0..1. Windows fill the upper half of
        // each 0.9 degree floor, in five columns.
        const bool window = std::fmod(a.el, 0.9f) > 0.45f && std::fmod(x * 5.0f, 1.0f) > 0.45f;
        if (window) wall = Mix(wall, Hex("#E4EEFA"), 0.6f);
        c = Mix(c, wall, Under(a.el, near));
    }
    return c;
}

vec3 BeachSunset(const vec3& d) {
    const Angles a = AnglesOf(d);
    const vec3 horizon = Hex("#FFC08A");
    // Six degrees up with a radius of 6.5, the sun dips just under the horizon, where the sea
    // branch takes over.
    const vec3 sunAt = glm::normalize(DirectionOf(0.0f, 6.0f));
    if (a.el < 0.0f) {
        // The sea: waves across, and the sun's path of glints toward the viewer.
        const vec2 p = Below(d) * 2.0f;
        // Depth is scaled far more than width, which draws the noise out into long waves across
        // the view. No period is needed: plane coordinates do not jump at azimuth 180.
        const float wave = noise::Fbm({p.x * 0.8f, p.y * 6.0f}, {0, 0}, 41, 3);
        vec3 c = Mix(Hex("#FF9F86"), Hex("#4A4FA8"), Smooth(0.0f, -22.0f, a.el));
        c = Mix(c, c * 0.82f, Smooth(0.45f, 0.7f, wave));
        // The path narrows toward the viewer: at the horizon it fades out between 2 and 9 degrees
        // off centre, at 10 degrees down between 0.8 and 3.6.
        const float path = Smooth(9.0f, 2.0f, std::fabs(a.az) * (1.0f + -a.el * 0.15f));
        c = Mix(c, Hex("#FFE7A6"), path * Smooth(0.55f, 0.62f, wave));
        return c;
    }
    vec3 c = Gradient(a.el, horizon, Hex("#FF8C8C"), Hex("#3A2C7C"), 16.0f);
    c = Disc(c, d, sunAt, 6.5f, Hex("#FFF3B8"), 0.6f, 10.0f);
    // Long pink clouds lit gold from below.
    const Cloud cl = Clouds(a, 9.0f, 30.0f, 0.38f, 45, 2.5f);
    c = Mix(c, Mix(Hex("#E06C9A"), Hex("#FFC27A"), 1.0f - cl.shade), cl.cover * 0.9f);
    // Islands with a palm here and there.
    float island = -1.0f;
    const float hump = noise::Fbm({Turn(a.az) * 9.0f, 0.5f}, {9, 0}, 47, 3);
    // Only the highest humps rise out of the sea: noise of 0.65 makes an island 1.4 degrees tall,
    // while 0.55 or less leaves the hidden -1.
    if (hump > 0.55f) island = (hump - 0.55f) * 14.0f;
    const int palm = static_cast<int>(std::floor(Turn(a.az) * 60.0f));
    const float px = Turn(a.az) * 60.0f - static_cast<float>(palm);
    if (island > 0.4f && noise::Random(palm, 1, 48) > 0.5f) {
        const float top = island + 4.0f;
        // A silhouette has one height per azimuth, so the trunk is drawn by lifting that height
        // just above the current elevation wherever the point lies on it. Under then covers it by
        // about 80%.
        if (std::fabs(px - 0.5f) < 0.05f && a.el < top) island = std::max(island, a.el + 0.05f);
        // The crown: a few drooping fronds.
        const float fx = (px - 0.5f) * 6.0f, fy = a.el - top;
        // In degrees from the trunk's top. The upper limit bends down as a parabola and the lower
        // one falls in straight lines, so the crown droops: 0.3 to -0.9 at its centre, -0.05 to
        // -1.5 one degree out.
        if (std::fabs(fx) < 1.8f && fy < 0.3f && fy > -0.9f - std::fabs(fx) * 0.6f && fy < 0.3f - fx * fx * 0.35f)
            island = std::max(island, a.el + 0.05f);
    }
    c = Mix(c, Hex("#6B3368"), Under(a.el, island));
    return c;
}

vec3 Forest(const vec3& d) {
    const Angles a = AnglesOf(d);
    const vec3 horizon = Hex("#DDF0E2");
    if (a.el < 0.0f) {
        // Tree tops far below: clumps of greens.
        const vec2 p = Below(d) * 4.0f;
        const float n = noise::Fbm(p, {0, 0}, 51, 4);
        vec3 c = Mix(Hex("#2F6E48"), Hex("#5FA06A"), Smooth(0.3f, 0.7f, n));
        c = Mix(c, Hex("#84BE7A"), Smooth(0.7f, 0.75f, n) * 0.6f);
        return Mix(horizon, c, Smooth(0.0f, -22.0f, a.el) * 0.95f);
    }
    vec3 c = Gradient(a.el, horizon, Hex("#A8D9EE"), Hex("#559FDD"), 25.0f);
    c = Disc(c, d, glm::normalize(DirectionOf(-55.0f, 16.0f)), 3.5f, Hex("#FFF6D6"), 0.45f, 12.0f);
    const Cloud cl = Clouds(a, 14.0f, 34.0f, 0.3f, 53);
    c = Mix(c, Hex("#F6FBFF"), cl.cover * 0.85f);
    c = Mix(c, Hex("#B9D8CC"), Under(a.el, Ridge(a.az, 2.0f, 9.0f, 7, 55, false)));
    // Morning haze between the rows of pines.
    c = Mix(c, Hex("#E8F5EC"), Smooth(5.0f, 0.0f, a.el) * 0.5f);
    c = Mix(c, Hex("#7FB693"), Under(a.el, Pines(a.az, 150, 3.0f, 10.0f, 1.3f, 57)));
    // Laid over the far pines and before the near ones, so only what stands behind grows paler.
    // Moving it below the next line would wash out the front row.
    c = Mix(c, Hex("#E2F2E6"), Smooth(2.5f, 0.0f, a.el) * 0.35f);
    c = Mix(c, Hex("#3B7A52"), Under(a.el, Pines(a.az + 0.7f, 90, 3.0f, 14.0f, 2.0f, 58)));
    return c;
}

vec3 DesertCanyon(const vec3& d) {
    const Angles a = AnglesOf(d);
    const vec3 horizon = Hex("#F6DCAF");
    if (a.el < 0.0f) {
        // Dunes: long soft ridges, shaded on one side.
        const vec2 p = Below(d);
        const float n = noise::Fbm(p * 0.7f, {0, 0}, 61, 3);
        // The noise shifts the sine by up to 6 radians, which bends straight ridges into winding
        // ones.
        const float dune = std::sin(p.x * 2.2f + p.y * 0.9f + n * 6.0f) * 0.5f + 0.5f;
        vec3 c = Mix(Hex("#E7A872"), Hex("#F4C690"), Smooth(0.2f, 0.8f, dune));
        return Mix(horizon, c, Smooth(0.0f, -20.0f, a.el) * 0.95f);
    }
    vec3 c = Gradient(a.el, horizon, Hex("#8FCBF2"), Hex("#2B7CD6"), 22.0f);
    c = Disc(c, d, glm::normalize(DirectionOf(25.0f, 68.0f)), 3.0f, Hex("#FFFFF4"), 0.5f, 10.0f);
    const Cloud cl = Clouds(a, 16.0f, 36.0f, 0.22f, 63, 2.0f);
    c = Mix(c, Hex("#FFFFFF"), cl.cover * 0.8f);
    // Mesas: flat tops, steep sides, bands of rock.
    const auto mesa = [&](int cells, int seed, float height) {
        const float n = noise::Fbm({Turn(a.az) * static_cast<float>(cells), 0.5f}, {cells, 0}, seed, 3);
        // Heights vary at half the rate of the outlines, so cells has to be even for cells / 2 to
        // wrap exactly; an odd count would leave a step behind the viewer.
        const float tall = 0.55f + 0.45f * noise::Value1(Turn(a.az) * static_cast<float>(cells) * 0.5f, cells / 2, seed + 1);
        // The narrow ramp makes the cliff and the wider one a low foot in front of it. Taking off
        // 0.6 sinks the ground between mesas below the horizon, where nothing is drawn.
        return Smooth(0.46f, 0.5f, n) * height * tall + Smooth(0.3f, 0.46f, n) * 1.2f - 0.6f;
    };
    c = Mix(c, Hex("#EDB98F"), Under(a.el, mesa(18, 65, 10.0f)));
    const float near = mesa(12, 66, 15.0f);
    if (a.el < near) {
        // The offset only sets where the strata start: elevation 0 is 0.2 into a band, so the dark
        // strip ends at 0.3 and the next runs from 2.0 to 2.5.
        const float band = std::fmod(a.el + 20.0f, 2.2f);
        vec3 rock = band < 0.5f ? Hex("#B85F3C") : Hex("#CF7748");
        rock = Mix(rock, Hex("#E08E5A"), Smooth(near - 1.2f, near - 0.2f, a.el));  // sunlit tops
        c = Mix(c, rock, Under(a.el, near));
    }
    return c;
}

vec3 SnowyNight(const vec3& d) {
    const Angles a = AnglesOf(d);
    const vec3 horizon = Hex("#3C4A86");
    if (a.el < 0.0f) {
        // Moonlit snowfields with glints.
        const vec2 p = Below(d);
        const float drift = noise::Fbm(p * 0.9f, {0, 0}, 71, 4);
        vec3 c = Mix(Hex("#7C8DD0"), Hex("#B4C3EE"), Smooth(0.35f, 0.7f, drift));
        const vec2 q = p * 30.0f;
        // Floor comes before the cast because a cast alone rounds toward zero and would merge the
        // cells on both sides of it. One cell in a hundred glints.
        if (noise::Random(static_cast<int>(std::floor(q.x)), static_cast<int>(std::floor(q.y)), 72) > 0.99f)
            c = Mix(c, vec3(1.0f), 0.7f);
        return Mix(horizon, c, Smooth(0.0f, -22.0f, a.el) * 0.9f);
    }
    vec3 c = Gradient(a.el, horizon, Hex("#1E2760"), Hex("#0A0D2C"), 25.0f);
    // Stars, brighter and more of them higher up.
    {
        const vec2 p{Turn(a.az) * 720.0f, a.el * 2.0f};
        const vec2 cell = glm::floor(p);
        // Cells are half a degree wide, 720 to the turn, and azimuth 180 wraps back to cell 0.
        const int cx = noise::Wrap(static_cast<int>(cell.x), 720), cy = static_cast<int>(cell.y);
        const float r = noise::Random(cx, cy, 73);
        if (r > 0.93f) {
            // A point looks only at its own cell, so the star's centre is kept between 0.2 and 0.8
            // of it.
            const vec2 at = cell + vec2(noise::Random(cx, cy, 74), noise::Random(cx, cy, 75)) * 0.6f + 0.2f;
            const float glow = Smooth(0.35f, 0.0f, glm::length(p - at)) * Smooth(6.0f, 20.0f, a.el);
            // The draw that chose the star also sets its brightness, from half at 0.93 to full at
            // 1.
            c = Mix(c, Hex("#FFF8E6"), glow * (0.5f + 0.5f * (r - 0.93f) / 0.07f));
        }
    }
    // A green ribbon of polar light.
    {
        // Two and five whole waves per turn bring the ribbon back to its starting height behind
        // the viewer. Its centre stays between 18 and 42 degrees.
        const float centre = 30.0f + 8.0f * std::sin(Turn(a.az) * 6.2832f * 2.0f) +
                             4.0f * std::sin(Turn(a.az) * 6.2832f * 5.0f);
        const float ribbon = Smooth(7.0f, 0.0f, std::fabs(a.el - centre)) *
                             noise::Fbm({Turn(a.az) * 60.0f, 0.5f}, {60, 0}, 76, 3);
        c = Mix(c, Hex("#5CF0B6"), ribbon * 0.45f);
    }
    c = Disc(c, d, glm::normalize(DirectionOf(28.0f, 26.0f)), 3.6f, Hex("#F7F3DC"), 0.35f, 10.0f);
    // Snowy peaks: dark flanks, white caps.
    const float far = Ridge(a.az, 2.0f, 13.0f, 9, 77, true);
    // The margin is wider than the 0.12 degrees Under needs above the ridge, so the soft outline
    // is kept.
    if (a.el < far + 0.2f) {
        // The snow line follows the ridge: a stretch 10 degrees high is bare up to 6 and white
        // from 6.4.
        const vec3 rock = Mix(Hex("#2C3A72"), Hex("#D5E0FA"), Smooth(far * 0.6f, far * 0.6f + 0.4f, a.el));
        c = Mix(c, rock, Under(a.el, far));
    }
    const float near = Ridge(a.az + 9.0f, 0.5f, 7.0f, 14, 78, true);
    if (a.el < near + 0.2f) {
        const vec3 rock = Mix(Hex("#1F2A58"), Hex("#B7C6F0"), Smooth(near * 0.55f, near * 0.55f + 0.4f, a.el));
        c = Mix(c, rock, Under(a.el, near));
    }
    return c;
}

vec3 NeonCasino(const vec3& d) {
    const Angles a = AnglesOf(d);
    const vec3 horizon = Hex("#6B2C8E");
    if (a.el < 0.0f) {
        // A glowing grid floor, lines in perspective.
        const vec2 p = Below(d) * 1.5f;
        const vec2 f = glm::abs(glm::fract(p) - 0.5f);
        const float line = Smooth(0.44f, 0.5f, std::max(f.x, f.y));
        vec3 c = Mix(Hex("#1C0A36"), Hex("#FF4FD8"), line);
        // f.y alone picks out the lines of constant depth, so those running across the view turn
        // bluish and the others stay pink.
        c = Mix(c, Hex("#4FE3FF"), Smooth(0.47f, 0.5f, f.y) * 0.6f);
        return Mix(Hex("#C04FB0"), c, Smooth(0.0f, -12.0f, a.el));
    }
    vec3 c = Gradient(a.el, horizon, Hex("#2E1057"), Hex("#12052A"), 22.0f);
    c += Hex("#FF4FB0") * (0.35f * std::exp(-a.el / 4.0f));  // the city's glow
    // Towers, their windows lit, neon along their roofs.
    const float far = Blocks(a.az, 120, 3.0f, 12.0f, 0.2f, 81);
    c = Mix(c, Hex("#3A1763"), Under(a.el, far));
    float x = 0.0f;
    int slot = 0;
    const float near = Blocks(a.az + 1.1f, 80, 3.0f, 19.0f, 0.2f, 82, &x, &slot);
    // The roof's glow reaches half a degree above the wall, so points just over the tower are
    // painted too. An empty slot's -1 still fails this test.
    if (a.el < near + 0.6f) {
        const vec3 neons[] = {Hex("#4FE3FF"), Hex("#FF4FD8"), Hex("#FFD84F")};
        const vec3 neon = neons[noise::Wrap(slot, 3)];
        vec3 wall = Hex("#1D0C38");
        const int row = static_cast<int>(std::floor(a.el / 0.8f)), col = static_cast<int>(std::floor(x * 6.0f));
        // Multiplying by 16 leaves room for the six columns, so no two towers share a window's
        // number. About 55% of the windows are lit.
        const bool lit = std::fmod(a.el, 0.8f) > 0.35f && std::fmod(x * 6.0f, 1.0f) > 0.35f &&
                         noise::Random(slot * 16 + col, row, 83) > 0.45f;
        if (lit) wall = Mix(wall, noise::Random(slot, row, 84) > 0.3f ? Hex("#FFD98A") : neon, 0.85f);
        // The roof line and the tower's edges glow.
        const float rim = Smooth(0.5f, 0.0f, std::fabs(a.el - near)) + Smooth(0.05f, 0.0f, std::min(x, 1.0f - x));
        c = Mix(c, wall, Under(a.el, near));
        // Roof and side glows can add up to 2 at a corner, hence the clamp. It goes on after the
        // wall, under a top raised by 0.4 degrees, so neon spills over the roof.
        c = Mix(c, neon, Clamp01(rim) * Under(a.el, near + 0.4f) * 0.9f);
    }
    return c;
}

vec3 GoldVault(const vec3& d) {
    const Angles a = AnglesOf(d);
    const vec3 horizon = Hex("#FFE3A0");
    if (a.el < 0.0f) {
        // A floor of coins.
        const vec2 p = Below(d) * 3.0f;
        const vec2 cell = glm::floor(p);
        const vec2 f = p - cell - 0.5f;
        const float r = noise::Random(static_cast<int>(cell.x), static_cast<int>(cell.y), 91);
        const float coin = Smooth(0.42f, 0.36f, glm::length(f));
        vec3 c = Mix(Hex("#B87A1C"), Mix(Hex("#F2B53A"), Hex("#FFE08A"), r), coin);
        return Mix(horizon, c, Smooth(0.0f, -18.0f, a.el) * 0.95f);
    }
    vec3 c = Gradient(a.el, horizon, Hex("#F4AE44"), Hex("#7A3C10"), 26.0f);
    // Rays from the vault's light, ahead.
    const vec3 at = glm::normalize(DirectionOf(0.0f, 10.0f));
    // Fourteen is a whole number, so the rays still match where atan2 jumps from 180 to -180
    // degrees.
    const float rays = 0.5f + 0.5f * std::sin(std::atan2(a.el - 10.0f, a.az) * 14.0f);
    c = Mix(c, Hex("#FFF0B8"), rays * 0.25f * std::exp(-std::acos(glm::dot(d, at)) / kDeg / 40.0f));
    c = Disc(c, d, at, 2.5f, Hex("#FFFBEA"), 0.7f, 9.0f);
    // Sparkles: four-pointed glints.
    {
        const vec2 p{Turn(a.az) * 160.0f, a.el / 2.2f};
        const vec2 cell = glm::floor(p);
        const int cx = noise::Wrap(static_cast<int>(cell.x), 160), cy = static_cast<int>(cell.y);
        if (noise::Random(cx, cy, 93) > 0.94f) {
            const vec2 q = glm::abs(p - cell - 0.5f) * 2.0f;
            // The product is near 0 along both axes and grows quickly between them, which leaves
            // four points. Halfway out along an axis the first factor is 0.5, on the diagonal 0;
            // the second fades the tips before the cell's border.
            const float star = Smooth(0.12f, 0.0f, q.x * q.y * 4.0f + std::max(q.x, q.y) * 0.12f) *
                               Smooth(1.0f, 0.0f, std::max(q.x, q.y));
            c = Mix(c, Hex("#FFFFF0"), star * Smooth(4.0f, 12.0f, a.el));
        }
    }
    // Stacks of coins round the horizon.
    float x = 0.0f;
    int slot = 0;
    const float stack = Blocks(a.az, 110, 1.5f, 9.0f, 0.3f, 95, &x, &slot);
    if (a.el < stack) {
        vec3 gold = Mix(Hex("#C8861E"), Hex("#E9A93A"), Smooth(0.0f, 0.5f, std::min(x, 1.0f - x)));
        // A darker line every 0.7 degrees separates the coins in a stack.
        if (std::fmod(a.el, 0.7f) < 0.12f) gold *= 0.8f;
        c = Mix(c, gold, Under(a.el, stack));
    }
    return c;
}

}  // namespace

// Skips the first character unread and parses the rest as one number, so the string has to begin
// with a sign such as #. "#FFC08A" gives 255, 192 and 138, or about 1, 0.75 and 0.54. Nothing
// reports a malformed string.
glm::vec3 Hex(const char* hex) {
    const long v = std::strtol(hex + 1, nullptr, 16);
    return glm::vec3(static_cast<float>((v >> 16) & 255), static_cast<float>((v >> 8) & 255),
                     static_cast<float>(v & 255)) /
           255.0f;
}

const std::vector<World>& AllWorlds() {
    // Built once, on the first call. The first colour, the fog, repeats the horizon colour inside
    // each world's sky function; change both together or the far end of the road no longer blends
    // into the sky.
    static const std::vector<World> worlds = {
        {"sunny_city", Hex("#CDEBFF"), Hex("#EEF1F6"), Hex("#FFFFFF"), SunnyCity},
        {"beach_sunset", Hex("#FFC08A"), Hex("#F6DDB0"), Hex("#FFFFFF"), BeachSunset},
        {"forest", Hex("#DDF0E2"), Hex("#A8D88A"), Hex("#E8F5D8"), Forest},
        {"desert_canyon", Hex("#F6DCAF"), Hex("#F0C38A"), Hex("#FFF0D8"), DesertCanyon},
        {"snowy_night", Hex("#3C4A86"), Hex("#E6EEFF"), Hex("#9FB4F0"), SnowyNight},
        {"neon_casino", Hex("#6B2C8E"), Hex("#2A1448"), Hex("#FF4FD8"), NeonCasino},
        {"gold_vault", Hex("#FFE3A0"), Hex("#FFD35A"), Hex("#FFF4C8"), GoldVault},
    };
    return worlds;
}

}  // namespace app::textures
