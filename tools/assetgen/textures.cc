/*
 * Paints the game's textures and interface atlases in code, pixel by pixel. Every public function
 * ends in Fill, which calls a painter lambda once per pixel and collects the colours in an Image.
 * Surfaces such as Brick and Metal vary their base colours with TileNoise, each under its own
 * fixed number. The atlases instead keep lists of rectangles with a style: the first rectangle
 * that holds a pixel picks how it is painted, and pixels outside all of them stay clear.
 */
#include "assetgen/textures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "assetgen/tilenoise.h"

namespace {

// Paints every pixel with paint(x, y).
template <class Paint>
Image Fill(int width, int height, Paint paint)
{
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.Set(x, y, paint(x, y));
    return image;
}

// Smooth ramp from 0 at e0 to 1 at e1, held flat outside. e0 may be the larger one, which turns
// the ramp round: Cursor passes -0.5 and -1.5, so x = -1 gives 0.5 and x = -2 gives 1. Equal edges
// would divide by zero.
float SmoothStep(float e0, float e1, float x)
{
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Wood with rings across the grain; along and across are in pixels.
Color Wood(const TileNoise& noise, float along, float across, float tone)
{
    const Color light{0.66f, 0.48f, 0.28f}, dark{0.42f, 0.27f, 0.13f};
    // The sine alone gives a ring about every 14 pixels (2 pi / 0.45); the noise shifts its phase
    // by up to 9 radians, which bends the rings. The mix weight below then runs from 0.3 to 0.8,
    // so neither pure colour is reached.
    float wobble = noise.Fbm(along / 256.0f, across / 256.0f, 2, 8, 4);
    float rings = 0.5f + 0.5f * std::sin(across * 0.45f + wobble * 9.0f);
    return Shade(Mix(dark, light, 0.3f + 0.5f * rings), tone);
}

struct Point
{
    float x, y;
};

float SegmentDistance(Point p, Point a, Point b)
{
    float dx = b.x - a.x, dy = b.y - a.y;
    float t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Distance to the polygon's outline, negative inside (even-odd rule).
float SignedDistance(Point p, const std::vector<Point>& polygon)
{
    float d = 1e9f;
    bool inside = false;
    // j trails i by one and starts at the last point, so the edge that closes the polygon is
    // included.
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        Point a = polygon[j], b = polygon[i];
        d = std::min(d, SegmentDistance(p, a, b));
        // A ray from p to the right flips inside at each edge it crosses. The first test holds
        // only when a.y and b.y differ, so the division after it cannot be by zero; it also puts a
        // vertex at p's height on the same side for both of its edges.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
            inside = !inside;
    }
    return inside ? -d : d;
}

// Source-over compositing of straight-alpha colours.
Color Over(const Color& top, const Color& bottom)
{
    float a = top.a + bottom.a * (1.0f - top.a);
    // With both colours fully clear there is nothing to weigh, and dividing by a would give NaN.
    if (a == 0.0f)
        return {0.0f, 0.0f, 0.0f, 0.0f};
    // Dividing by the combined alpha brings the weighted sum back to straight alpha: white at 0.5
    // over opaque black gives grey 0.5 at alpha 1.
    auto channel = [&](float t, float b) { return (t * top.a + b * bottom.a * (1.0f - top.a)) / a; };
    return {channel(top.r, bottom.r), channel(top.g, bottom.g), channel(top.b, bottom.b), a};
}

// x1 and y1 lie just outside, so two rectangles that share an edge do not both claim its pixels.
bool InRect(int x, int y, int x0, int y0, int x1, int y1)
{
    return x >= x0 && x < x1 && y >= y0 && y < y1;
}

bool InCircle(int x, int y, float cx, float cy, float r)
{
    // The 0.5 measures from the pixel's centre rather than its corner.
    return std::hypot(x + 0.5f - cx, y + 0.5f - cy) < r;
}

}

namespace textures {

Image Brick()
{
    const int size = 512, bw = 128, bh = 64, mortar = 6;
    const Color mortarColor{0.62f, 0.6f, 0.55f}, redA{0.55f, 0.22f, 0.14f}, redB{0.68f, 0.34f, 0.2f};
    TileNoise noise(1);
    return Fill(size, size, [&](int x, int y) {
        int row = y / bh;
        // Odd rows shift by half a brick, 64 pixels, and % size wraps the cut brick round to the
        // other side. There are 8 rows, an even number, so the shift also stays in step from the
        // bottom edge to the top.
        int bx = (x + (row % 2) * bw / 2) % size;
        int lx = bx % bw, ly = y % bh;
        // u and v span exactly one noise tile over the texture, so the grain joins at the edges.
        float grain = noise.Fbm(x / float(size), y / float(size), 32, 32, 4);
        if (lx < mortar || ly < mortar)
            return Shade(mortarColor, 0.8f + 0.35f * grain);
        // After the wrap bx / bw is 0 to 3, so both halves of a brick cut by the texture's edge
        // get the same tone.
        Color brick = Mix(redA, redB, noise.Cell(bx / bw, row));
        // Distance to the nearest side of the brick, 0 on its outermost pixels: brightness goes
        // 0.82, 0.88, 0.94 and then 1.
        int edge = std::min({lx - mortar, ly - mortar, bw - 1 - lx, bh - 1 - ly});
        float bevel = edge < 3 ? 0.82f + 0.06f * edge : 1.0f;
        return Shade(brick, (0.7f + 0.55f * grain) * bevel);
    });
}

Image Tiles()
{
    const int size = 512, tile = 128, grout = 2;
    const Color light{0.78f, 0.74f, 0.66f}, dark{0.62f, 0.58f, 0.52f}, groutColor{0.3f, 0.29f, 0.27f};
    TileNoise noise(2);
    return Fill(size, size, [&](int x, int y) {
        int lx = x % tile, ly = y % tile;
        float grain = noise.Fbm(x / float(size), y / float(size), 16, 16, 5);
        // Grout straddles the tile edges, so the texture's own edges fall mid-grout.
        if (lx < grout || ly < grout || lx >= tile - grout || ly >= tile - grout)
            return Shade(groutColor, 0.85f + 0.3f * grain);
        // Four tiles a side is an even number, so light and dark also alternate across the
        // texture's edges.
        int tx = x / tile, ty = y / tile;
        Color base = (tx + ty) % 2 ? light : dark;
        return Shade(base, 0.85f + 0.1f * noise.Cell(tx, ty) + 0.2f * (grain - 0.5f));
    });
}

Image Crate()
{
    const int size = 256, frame = 28, planks = 4, gap = 3;
    // (256 - 56) / 4 = 50 with nothing left over, so the plank index below stays within 0 to 3.
    const int plank = (size - 2 * frame) / planks;
    const Color nail{0.25f, 0.25f, 0.27f};
    TileNoise noise(3);
    return Fill(size, size, [&](int x, int y) {
        // Layers are tested from the top down: nails, frame, diagonal brace, gaps, planks. The
        // first hit returns, so changing the order changes what covers what.
        const float inset = frame / 2.0f;
        for (Point p : {Point{inset, inset}, Point{size - inset, inset}, Point{inset, size - inset}, Point{size - inset, size - inset}})
            if (InCircle(x, y, p.x, p.y, 3.5f))
                return nail;
        bool top = y < frame || y >= size - frame;
        bool side = x < frame || x >= size - frame;
        if (top)
            return Wood(noise, float(x), float(y), (y < 2 || y >= size - 2) ? 0.6f : 1.05f);
        // x and y swap places here so that the grain runs down the upright boards. The rails above
        // were tested first and so own the corners.
        if (side)
            return Wood(noise, float(y), float(x) + 100.0f, (x < 2 || x >= size - 2) ? 0.6f : 1.05f);
        // The inner edge of the frame casts a little shadow.
        int fromFrame = std::min({x - frame, y - frame, size - 1 - frame - x, size - 1 - frame - y});
        float shadow = fromFrame < 4 ? 0.6f + 0.1f * fromFrame : 1.0f;
        // Signed distance from the diagonal between the bottom left and top right corners, so the
        // brace is 28 pixels wide. x - y serves as the position along it.
        float across = (x + y - (size - 1)) / std::sqrt(2.0f);
        if (std::fabs(across) < 14.0f)
            return Wood(noise, (x - y) / std::sqrt(2.0f), across + 300.0f, shadow);
        int ly = (y - frame) % plank;
        if (ly < gap)
            return Color{0.15f, 0.09f, 0.05f};
        int index = (y - frame) / plank;
        // Each plank skips a further 40 pixels of the ring pattern and has a brightness of its
        // own, so the four do not look like one board.
        return Wood(noise, float(x), float(y) + 40.0f * index, shadow * (0.85f + 0.2f * noise.Cell(index, 9)));
    });
}

Image Metal()
{
    const int size = 256;
    const Color steel{0.6f, 0.62f, 0.66f};
    TileNoise noise(4);
    return Fill(size, size, [&](int x, int y) {
        float u = x / float(size), v = y / float(size);
        float brushed = noise.Fbm(u, v, 2, 64, 3);  // long streaks along u
        float blotch = noise.Fbm(u, v, 4, 4, 3);
        return Shade(steel, 0.75f + 0.3f * brushed + 0.15f * (blotch - 0.5f));
    });
}

Image Barrel()
{
    const int size = 256, staves = 8, stave = size / staves;
    const int hoops[] = {36, 196};
    const int hoopHeight = 22;
    const Color iron{0.22f, 0.22f, 0.24f};
    TileNoise noise(5);
    return Fill(size, size, [&](int x, int y) {
        int index = x / stave, lx = x % stave;
        // Hoops are tested before the staves, so they cover the seams.
        for (int h : hoops) {
            if (y < h || y >= h + hoopHeight)
                continue;
            // One rivet per stave in the middle of each hoop: for stave 0 and the hoop at 36 its
            // centre is (16, 47).
            if (InCircle(x, y, index * stave + stave / 2.0f, h + hoopHeight / 2.0f, 2.5f))
                return Shade(iron, 1.8f);  // rivet
            // The first and last rows are dark and the second is bright, which makes the hoop look
            // raised: for h = 36, rows 36 and 57 are dark and 37 is bright.
            float rim = (y == h || y == h + hoopHeight - 1) ? 0.7f : (y == h + 1 ? 1.6f : 1.0f);
            float grain = noise.Fbm(x / float(size), y / float(size), 32, 4, 3);
            return Shade(iron, rim * (0.8f + 0.4f * grain));
        }
        // Staves meet at their edges, so the texture wraps round the cylinder.
        if (lx == 0 || lx == stave - 1)
            return Color{0.2f, 0.12f, 0.06f};
        // Brightest in the middle of a stave, where lx = 16 gives 1, and falling towards 0.85 at
        // its sides, as on a rounded board.
        float bulge = 0.85f + 0.15f * std::sin(3.14159f * lx / stave);
        // The grain follows y, down the stave, and doubling x packs the rings twice as close.
        return Wood(noise, float(y), float(x) * 2.0f, bulge * (0.85f + 0.25f * noise.Cell(index, 1)));
    });
}

Image Sky()
{
    const int size = 256;
    const Color zenith{0.16f, 0.32f, 0.72f}, horizon{0.72f, 0.83f, 0.95f}, cloud{0.96f, 0.96f, 0.98f};
    TileNoise noise(6);
    return Fill(size, size, [&](int x, int y) {
        float u = x / float(size), v = y / float(size);
        // v is 0 in the top row. The power keeps the zenith colour further down: v = 0.25 mixes in
        // only 0.125 of the horizon.
        Color sky = Mix(zenith, horizon, std::pow(v, 1.5f));
        float cover = SmoothStep(0.5f, 0.72f, noise.Fbm(u, v, 4, 4, 5));
        // Clouds thin out downwards: full cover weighs 0.85 at the top and about 0.34 at the
        // bottom.
        return Mix(sky, cloud, cover * 0.85f * (1.0f - v * 0.6f));
    });
}

Image Checker()
{
    const int size = 256, square = 32;
    const Color light{0.85f, 0.85f, 0.85f}, dark{0.25f, 0.25f, 0.3f};
    return Fill(size, size, [&](int x, int y) { return (x / square + y / square) % 2 ? dark : light; });
}

Image Humanoid()
{
    // The colours fill Outfit by position, so their order must follow its fields.
    return Humanoid({{0.3f, 0.19f, 0.1f}, {0.2f, 0.42f, 0.38f}, {0.28f, 0.17f, 0.08f}, {0.22f, 0.24f, 0.34f},
                     {0.2f, 0.13f, 0.08f}});
}

Image Guard()
{
    return Humanoid({{0.1f, 0.1f, 0.1f}, {0.35f, 0.42f, 0.52f}, {0.1f, 0.1f, 0.12f}, {0.25f, 0.3f, 0.38f},
                     {0.08f, 0.08f, 0.09f}});
}

Image Scout()
{
    return Humanoid({{0.55f, 0.4f, 0.2f}, {0.38f, 0.42f, 0.2f}, {0.25f, 0.2f, 0.1f}, {0.6f, 0.52f, 0.35f},
                     {0.3f, 0.2f, 0.1f}});
}

Image Brute()
{
    return Humanoid({{0.05f, 0.05f, 0.05f}, {0.55f, 0.1f, 0.08f}, {0.15f, 0.1f, 0.05f}, {0.12f, 0.12f, 0.12f},
                     {0.05f, 0.05f, 0.05f}});
}

Image Monk()
{
    return Humanoid({{0.75f, 0.75f, 0.72f}, {0.8f, 0.55f, 0.15f}, {0.5f, 0.3f, 0.1f}, {0.75f, 0.5f, 0.14f},
                     {0.35f, 0.25f, 0.15f}});
}

Image Trader()
{
    return Humanoid({{0.2f, 0.12f, 0.06f}, {0.42f, 0.2f, 0.5f}, {0.75f, 0.6f, 0.2f}, {0.3f, 0.15f, 0.35f},
                     {0.25f, 0.15f, 0.1f}});
}

Image HealthBar()
{
    const Color frame{0.05f, 0.05f, 0.05f}, empty{0.25f, 0.05f, 0.05f}, full{0.15f, 0.8f, 0.15f};
    return Fill(352, 32, [&](int x, int y) {
        // Eleven frames of 32 x 32 side by side, where frame n shows n tenths. The inside is 30
        // pixels wide, so frame 5 fills those with (u - 1) * 10 < 150, the first 15; frame 0 fills
        // none and frame 10 all. Multiplying out keeps the comparison in whole numbers.
        const int filled = x / 32, u = x % 32;
        if (y < 4 || y >= 28 || u < 1 || u >= 31)
            return frame;
        return (u - 1) * 10 < filled * 30 ? full : empty;
    });
}

Image Flash()
{
    return Fill(256, 64, [&](int x, int y) {
        // Four 64 x 64 frames side by side hold the same star, each turned 0.4 radians from the
        // one before.
        const int frame = x / 64;
        const float dx = float(x % 64) - 31.5f, dy = float(y) - 31.5f;
        const float r = std::sqrt(dx * dx + dy * dy) / 32.0f;
        const float angle = std::atan2(dy, dx) + 0.4f * float(frame);
        const float rays = 0.5f + 0.5f * std::cos(5.0f * angle);
        // How far the light reaches depends on the direction: 0.95 of the 32-pixel radius along
        // the five rays, about 30 pixels and so inside the frame, and 0.35 between them. Beyond
        // that the value would be negative, so it is cut to black, still with alpha 1.
        const float glow = std::max(0.0f, 1.0f - r / (0.35f + 0.6f * rays));
        return Color{glow, glow * 0.8f, glow * 0.35f, 1.0f};
    });
}

Image Humanoid(const Outfit& outfit)
{
    const Color skin{0.87f, 0.68f, 0.55f}, hair = outfit.hair, shirt = outfit.shirt, belt = outfit.belt,
                buckle{0.8f, 0.7f, 0.3f}, trousers = outfit.trousers, boots = outfit.boots,
                eye{0.1f, 0.1f, 0.12f}, mouth{0.55f, 0.25f, 0.22f};
    TileNoise noise(7);
    return Fill(256, 256, [&](int x, int y) {
        float shade = 0.9f + 0.2f * noise.Fbm(x / 256.0f, y / 256.0f, 16, 16, 3);
        Color c;
        // Four bands of 64 rows, each split into left and right parts. All outfits share this
        // layout and the same noise; only the five colours passed in differ. Eyes and mouth return
        // at once and so skip the shading at the end.
        if (y < 64) {  // face left, hair right
            if (x >= 128)
                c = hair;
            else if (InCircle(x, y, 40, 28, 5) || InCircle(x, y, 88, 28, 5))
                return eye;
            else if (InRect(x, y, 48, 44, 80, 48))
                return mouth;
            else
                c = skin;
        } else if (y < 128) {  // torso, belt at the bottom
            // The buckle covers the same rows as the belt, 118 to 127, so it has to be tested
            // first.
            if (InRect(x, y, 112, 118, 144, 128))
                c = buckle;
            else
                c = y >= 118 ? belt : shirt;
        } else if (y < 192) {  // sleeves, hands
            c = x < 192 ? Shade(shirt, 0.85f) : skin;
        } else {  // trousers, boots
            c = x < 192 ? trousers : boots;
        }
        return Shade(c, shade);
    });
}

Image Cursor()
{
    // The tip is the image's own corner. The outline reaches x = 15 and y = 26, which leaves room
    // for the shadow shifted by 2 inside 32 x 32.
    const std::vector<Point> arrow{{0, 0}, {0, 22}, {5, 17}, {9, 26}, {12, 25}, {8, 16}, {15, 16}};
    const float shadowOffset = 2.0f;
    return Fill(32, 32, [&](int x, int y) {
        Point p{x + 0.5f, y + 0.5f};
        float d = SignedDistance(p, arrow);
        // Moving the point back by the offset gives the distance to an arrow moved 2 pixels right
        // and down.
        float ds = SignedDistance({p.x - shadowOffset, p.y - shadowOffset}, arrow);
        // White body, a one-pixel black rim, soft outer edge.
        float white = SmoothStep(-0.5f, -1.5f, d);
        Color body = Mix(Color{0, 0, 0}, Color{1, 1, 1}, white);
        // d is negative inside. The colour turns from black to white between 0.5 and 1.5 inside
        // the outline, while alpha stays 1 until 0.5 outside it and reaches 0 at 1.5. The centre
        // of pixel (0, 10) has d = -0.5, so it is opaque black.
        body.a = std::clamp(1.5f - d, 0.0f, 1.0f);
        Color shadow{0, 0, 0, 0.35f * std::clamp(1.0f - ds, 0.0f, 1.0f)};
        return Over(body, shadow);
    });
}

}

namespace {

// A brush region of the HUD atlas and how it is painted.
struct HudRegion
{
    // x1 and y1 are one past the last pixel, as InRect expects.
    int x0, y0, x1, y1;
    enum Style { Bar, Frame, Ring, Icon, Power, Gadget, Gun } style;
    Color color;
    // which power, gadget or gun a Power, Gadget or Gun region shows
    int kind = 0;
};

// The sign of each of the nine powers, in the unit square centred on (0, 0):
// speed, telekinesis, cloaking, shield, teleport, mental attack, stop time,
// puppet, regeneration.
bool InPowerSign(int power, float x, float y)
{
    const float d = std::hypot(x, y);
    // True within width on either side of the circle, so the line is twice that thick.
    const auto ring = [&](float cx, float cy, float radius, float width) {
        return std::fabs(std::hypot(x - cx, y - cy) - radius) < width;
    };
    switch (power) {
    case 0:  // two chevrons
        // Each stroke follows x = c - |y| with c at -0.12 and 0.12: the tip lies at y = 0 and the
        // arms trail to the left, so both point right.
        return std::fabs(y) < 0.25f &&
               (std::fabs(x + 0.12f + std::fabs(y)) < 0.07f || std::fabs(x - 0.12f + std::fabs(y)) < 0.07f);
    case 1:  // waves from a point at the left
        // The first two tests form a wedge that opens to the right from (-0.32, 0); it cuts three
        // circles round that point down to arcs.
        return x > -0.32f && std::fabs(y) < 0.8f * (x + 0.32f) &&
               (ring(-0.32f, 0, 0.25f, 0.04f) || ring(-0.32f, 0, 0.42f, 0.04f) || ring(-0.32f, 0, 0.59f, 0.04f));
    case 2: {  // an eye
        // e is 1 on an ellipse with half axes 0.36 and 0.2; a band round that value draws the
        // lids, and d the pupil.
        const float e = (x / 0.36f) * (x / 0.36f) + (y / 0.2f) * (y / 0.2f);
        return std::fabs(e - 1.0f) < 0.28f || d < 0.09f;
    }
    case 3: {  // a shield's outline
        // At s = 1 the half width is 0.28 down to y = 0.05 and then narrows evenly to a point at
        // 0.35. Taking a copy at 0.7 of the size out of the full shape leaves the outline.
        const auto in = [](float px, float py, float s) {
            return py > -0.3f * s && py < 0.35f * s && std::fabs(px) < 0.28f * s * std::min(1.0f, (0.35f * s - py) / (0.3f * s));
        };
        return in(x, y, 1.0f) && !in(x, y + 0.02f, 0.7f);
    }
    case 4:  // from here to there
        return std::hypot(x + 0.2f, y) < 0.12f || ring(0.2f, 0, 0.11f, 0.035f);
    case 5:  // rings round a point
        return ring(0, 0, 0.1f, 0.035f) || ring(0, 0, 0.22f, 0.035f) || ring(0, 0, 0.34f, 0.035f);
    case 6:  // a clock
        return ring(0, 0, 0.32f, 0.045f) || (std::fabs(x) < 0.04f && y > -0.24f && y < 0.02f) ||
               (std::fabs(y) < 0.04f && x > -0.02f && x < 0.18f);
    case 7:  // a figure on strings
        return (std::fabs(y + 0.3f) < 0.04f && std::fabs(x) < 0.3f) ||
               (y > -0.3f && y < 0.1f && (std::fabs(x) < 0.025f || std::fabs(std::fabs(x) - 0.22f) < 0.025f)) ||
               std::hypot(x, y - 0.2f) < 0.11f;
    default:  // a cross
        return (std::fabs(x) < 0.08f && std::fabs(y) < 0.3f) || (std::fabs(y) < 0.08f && std::fabs(x) < 0.3f);
    }
}

// The side view of each gun type (uzi, sg, mgl, mng, rpg, ft, hammer, f2b),
// muzzle to the right, in the unit rectangle.
bool InGun(int gun, float u, float v)
{
    const auto box = [&](float u0, float v0, float u1, float v1) { return u >= u0 && u <= u1 && v >= v0 && v <= v1; };
    // Shared by all the guns except 6, which has a shaft and a head instead.
    const bool grip = box(0.26f, 0.5f, 0.36f, 0.85f);
    switch (gun) {
    case 0: return box(0.18f, 0.32f, 0.62f, 0.52f) || box(0.62f, 0.38f, 0.72f, 0.46f) || grip || box(0.46f, 0.5f, 0.54f, 0.88f);
    case 1: return box(0.1f, 0.36f, 0.5f, 0.54f) || box(0.5f, 0.38f, 0.92f, 0.46f) || grip || box(0.55f, 0.47f, 0.75f, 0.54f);
    // Gun regions are 64 x 32, twice as wide as high, so u counts double to make the drum round.
    case 2: return box(0.15f, 0.34f, 0.8f, 0.48f) || grip || std::hypot((u - 0.5f) * 2.0f, v - 0.58f) < 0.22f;
    case 3:
        return box(0.12f, 0.3f, 0.45f, 0.6f) || grip || box(0.45f, 0.32f, 0.9f, 0.37f) || box(0.45f, 0.42f, 0.9f, 0.47f) ||
               box(0.45f, 0.52f, 0.9f, 0.57f);
    // The nose narrows from a half height of 0.2 at u = 0.78 to a point at 0.94.
    case 4: return box(0.08f, 0.34f, 0.78f, 0.5f) || (u > 0.78f && u < 0.94f && std::fabs(v - 0.42f) < 0.2f * (0.94f - u) / 0.16f) || grip;
    case 5: return box(0.3f, 0.38f, 0.85f, 0.46f) || box(0.1f, 0.3f, 0.3f, 0.7f) || box(0.85f, 0.32f, 0.92f, 0.52f) || grip;
    case 6: return box(0.1f, 0.45f, 0.7f, 0.55f) || box(0.68f, 0.2f, 0.86f, 0.8f);
    default: return box(0.12f, 0.36f, 0.86f, 0.5f) || box(0.4f, 0.2f, 0.62f, 0.3f) || box(0.44f, 0.3f, 0.48f, 0.36f) || grip;
    }
}

// The three gadgets: a nut, a gear, a gem.
bool InGadget(int gadget, float x, float y)
{
    const float d = std::hypot(x, y), angle = std::atan2(y, x);
    switch (gadget) {
    case 0: {
        // 0.5236 and 1.0472 are pi / 6 and pi / 3. Folding the angle into one 60-degree sector
        // gives the hexagon's reach in that direction: 1 at a corner and about 0.87 in the middle
        // of a side.
        const float hex = std::cos(0.5236f) / std::cos(std::fmod(std::fabs(angle), 1.0472f) - 0.5236f);
        return d < 0.4f * hex && d > 0.15f;
    }
    // cos(8 * angle) is positive in eight sectors, which become the teeth: they reach 0.42, the
    // gaps between them 0.32.
    case 1: return d > 0.12f && d < (std::cos(8.0f * angle) > 0.0f ? 0.42f : 0.32f);
    default: return std::fabs(x) + std::fabs(y) < 0.4f;
    }
}

Color PaintHud(const HudRegion& r, int x, int y)
{
    // Measured at the pixel's centre, so u and v stay strictly between 0 and 1: 32 pixels give
    // 1/64 to 63/64.
    float u = (x - r.x0 + 0.5f) / (r.x1 - r.x0), v = (y - r.y0 + 0.5f) / (r.y1 - r.y0);
    switch (r.style) {
    case HudRegion::Bar:
        return Shade(r.color, 0.6f + 0.4f * (1.0f - std::fabs(u - 0.5f) * 2.0f));
    case HudRegion::Frame: {
        bool rim = x - r.x0 < 3 || r.x1 - 1 - x < 3 || y - r.y0 < 3 || r.y1 - 1 - y < 3;
        return rim ? r.color : Color{0.05f, 0.05f, 0.08f, 0.45f};
    }
    case HudRegion::Ring: {
        // A circle and four ticks that start 0.2 from the centre and run to the region's edge,
        // which leaves the middle clear to see through.
        float d = std::hypot(u - 0.5f, v - 0.5f);
        bool line = std::fabs(d - 0.38f) < 0.06f || (std::fabs(u - 0.5f) < 0.04f && std::fabs(v - 0.5f) > 0.2f) ||
                    (std::fabs(v - 0.5f) < 0.04f && std::fabs(u - 0.5f) > 0.2f);
        return line ? r.color : Color{0, 0, 0, 0};
    }
    case HudRegion::Icon: {
        float edge = std::min({u, v, 1.0f - u, 1.0f - v});
        if (edge < 0.08f)
            return Color{0, 0, 0, 0};
        return Shade(r.color, 0.7f + 0.3f * std::sin(v * 3.14159f));
    }
    case HudRegion::Power: {
        // The outer 8 percent stays clear, three pixels on each side of a 32-pixel region, so the
        // powers do not touch in their row.
        float edge = std::min({u, v, 1.0f - u, 1.0f - v});
        if (edge < 0.08f)
            return Color{0, 0, 0, 0};
        if (InPowerSign(r.kind, u - 0.5f, v - 0.5f))
            return Color{0.08f, 0.08f, 0.12f, 1.0f};
        return Shade(r.color, 0.7f + 0.3f * std::sin(v * 3.14159f));
    }
    case HudRegion::Gun: {
        if (InGun(r.kind, u, v))
            return Shade(r.color, 0.7f + 0.5f * (0.6f - v));
        // a dark rim keeps the small counters' guns apart from a bright scene
        const float du = 1.5f / float(r.x1 - r.x0), dv = 1.5f / float(r.y1 - r.y0);
        // A pixel outside the gun turns dark if the shape lies 1.5 pixels away in one of four
        // directions. For 64 x 32 that is about 0.023 in u and 0.047 in v.
        if (InGun(r.kind, u + du, v) || InGun(r.kind, u - du, v) || InGun(r.kind, u, v + dv) || InGun(r.kind, u, v - dv))
            return Color{0.03f, 0.03f, 0.05f, 0.9f};
        return Color{0, 0, 0, 0};
    }
    case HudRegion::Gadget: {
        // drawn in the left part: the count stands over the right one
        const float aspect = float(r.x1 - r.x0) / float(r.y1 - r.y0);
        // The 36 x 28 regions have an aspect of about 1.29; scaling u by it puts x and y in units
        // of the height, so shapes are not stretched.
        if (!InGadget(r.kind, (u - 0.36f) * aspect, v - 0.5f))
            return Color{0, 0, 0, 0};
        return Shade(r.color, 0.75f + 0.45f * (0.5f - v));
    }
    }
    return Color{0, 0, 0, 0};
}

// Fixed rectangles come first, then the powers and guns, whose places follow from their numbers.
// No two overlap, so their order does not change the picture.
std::vector<HudRegion> HudRegions()
{
    const Color grey{0.45f, 0.45f, 0.45f};
    std::vector<HudRegion> regions{
        {0, 0, 32, 96, HudRegion::Bar, {0.85f, 0.12f, 0.1f}},     // zorvan
        {32, 0, 56, 96, HudRegion::Bar, {0.15f, 0.25f, 0.5f}},    // capsules_holders
        {56, 0, 80, 96, HudRegion::Bar, {0.2f, 0.85f, 0.95f}},    // capsules
        {80, 0, 112, 32, HudRegion::Ring, {0.2f, 1.0f, 0.3f}},     // cross
        {420, 32, 456, 68, HudRegion::Frame, {1.0f, 0.85f, 0.2f}},  // power_field_on
        {456, 32, 492, 68, HudRegion::Frame, {0.4f, 0.4f, 0.4f}},  // power_field_off
        {0, 160, 72, 200, HudRegion::Frame, {1.0f, 0.85f, 0.2f}},  // gun_field_on
        {72, 160, 144, 200, HudRegion::Frame, {0.4f, 0.4f, 0.4f}}, // gun_field_off
        {144, 160, 176, 166, HudRegion::Bar, {1.0f, 0.85f, 0.2f}}, // power_progress
        {0, 208, 400, 232, HudRegion::Bar, {0.3f, 0.8f, 0.3f}},    // progress (load bar)
        {400, 200, 436, 228, HudRegion::Gadget, {0.55f, 0.5f, 0.4f}, 0},  // gadget_trash
        {436, 200, 472, 228, HudRegion::Gadget, {0.3f, 0.6f, 0.9f}, 1},   // gadget_common
        {472, 200, 508, 228, HudRegion::Gadget, {0.9f, 0.7f, 0.2f}, 2},   // gadget_rare
    };
    // power_1 .. power_9, 32 x 32 from (128, 0)
    for (int i = 0; i < 9; ++i) {
        // Three sines about a third of a turn apart make one colour circle, which the nine powers
        // divide evenly. i = 0 gives about (0.5, 0.94, 0.06).
        float hue = i / 9.0f;
        Color c{0.5f + 0.5f * std::sin(6.283f * hue), 0.5f + 0.5f * std::sin(6.283f * (hue + 0.33f)),
                0.5f + 0.5f * std::sin(6.283f * (hue + 0.67f))};
        regions.push_back({128 + 32 * i, 0, 160 + 32 * i, 32, HudRegion::Power, c, i});
    }
    // item_<gun> at (64 i, 96), item_<gun>_off at (64 i, 128), 64 x 32
    for (int i = 0; i < 8; ++i) {
        Color c{0.4f + 0.07f * i, 0.6f - 0.05f * i, 0.3f + 0.08f * (i % 3)};
        // Both rows use the same shape number, so the off version differs only in being grey.
        // Eight guns of 64 pixels fill the atlas's width of 512 exactly.
        regions.push_back({64 * i, 96, 64 * i + 64, 128, HudRegion::Gun, c, i});
        regions.push_back({64 * i, 128, 64 * i + 64, 160, HudRegion::Gun, grey, i});
    }
    return regions;
}

}

namespace textures {

Image Hud()
{
    const std::vector<HudRegion> regions = HudRegions();
    return Fill(512, 256, [&](int x, int y) {
        for (const HudRegion& r : regions)
            if (InRect(x, y, r.x0, r.y0, r.x1, r.y1))
                return PaintHud(r, x, y);
        return Color{0, 0, 0, 0};
    });
}

}

namespace {

// A brush region of the window atlases and how it is painted. A button's
// state: 0 normal, 1 under the mouse, 2 pressed.
struct SkinRegion
{
    // Painters use state as a table index without a check: it must be 0 to 2 for buttons, arrows,
    // entries and level bars.
    int x0, y0, x1, y1;
    enum Style { Panel, Solid, Button, ArrowLeft, ArrowRight, Entry, Selection, Cursor, MenuButton, MenuCap, Logo, Rim, Portrait, Level, Goods, Night }
        style;
    // A button's state; a portrait's arms, a level bar's or a good's look.
    int state = 0;
};

bool OnRim(const SkinRegion& r, int x, int y, int width)
{
    // The right and bottom sides count from the last pixel inside, x1 - 1 and y1 - 1, so all four
    // sides are equally wide.
    return x - r.x0 < width || r.x1 - 1 - x < width || y - r.y0 < width || r.y1 - 1 - y < width;
}

Color ButtonFill(int state, float v)
{
    const Color fills[] = {{0.16f, 0.2f, 0.28f, 0.95f}, {0.24f, 0.38f, 0.58f, 0.95f}, {0.1f, 0.14f, 0.22f, 0.95f}};
    // Brightness falls from about 1.2 at the top to 0.8 at the bottom. Alpha is set again
    // afterwards, so it stays 0.95 whatever the shading does to it.
    Color c = Shade(fills[state], 1.2f - 0.4f * v);
    c.a = fills[state].a;
    return c;
}

Color ButtonRim(int state)
{
    const Color rims[] = {{0.62f, 0.68f, 0.78f}, {0.92f, 0.96f, 1.0f}, {1.0f, 0.82f, 0.3f}};
    return rims[state];
}

// A triangle pointing left or right in the middle half of the button.
bool InArrow(float u, float v, bool left)
{
    float tip = left ? 0.28f : 0.72f, base = left ? 0.68f : 0.32f;
    // t is 0 at the flat side and 1 at the tip whichever way the arrow points, since numerator and
    // denominator change sign together. For the left arrow u = 0.48 gives t = 0.5, where the half
    // height is 0.15.
    float t = (u - base) / (tip - base);
    return t >= 0.0f && t <= 1.0f && std::fabs(v - 0.5f) < 0.3f * (1.0f - t);
}

// A figure on a dim backdrop: head, body and 2 or 4 arms.
Color PaintPortrait(float u, float v, int arms)
{
    Color backdrop{0.1f + 0.08f * v, 0.12f + 0.06f * v, 0.18f, 1.0f};
    Color skin = arms == 4 ? Color{0.45f, 0.62f, 0.5f} : Color{0.78f, 0.62f, 0.45f};
    Color robe = arms == 4 ? Color{0.25f, 0.3f, 0.55f} : Color{0.55f, 0.35f, 0.2f};
    float dx = u - 0.5f;
    // The portraits are 185 x 256, so v counts 1.4 times as much to make the head round.
    if (std::hypot(dx, (v - 0.3f) * 1.4f) < 0.17f)
        return skin;
    if (v > 0.48f && std::fabs(dx) < 0.12f + 0.25f * (v - 0.48f))
        return robe;
    // a / 2 is the pair, the second 0.14 lower, and a % 2 the side. t runs from 0 near the body to
    // 1 at the hand, and the arm drops by 0.1 on the way. Head and robe were tested before, so
    // they cover the arms' inner ends.
    for (int a = 0; a < arms; a++) {
        float y0 = 0.55f + 0.14f * float(a / 2), side = a % 2 ? 1.0f : -1.0f;
        float t = (dx * side - 0.12f) / 0.3f;
        if (t > 0.0f && t < 1.0f && std::fabs(v - (y0 + 0.1f * t)) < 0.03f)
            return skin;
    }
    return backdrop;
}

// A shop good: a gun, a clip, a cross, a power orb, a sight, a capsule;
// unavailable ones grey.
Color PaintGoods(float u, float v, int kind)
{
    const Color colours[] = {{0.7f, 0.72f, 0.78f}, {0.85f, 0.7f, 0.25f}, {0.85f, 0.2f, 0.2f},
                             {0.3f, 0.6f, 1.0f},   {0.95f, 0.5f, 0.2f},  {0.3f, 0.9f, 0.5f}};
    bool off = kind >= 6;
    // Kinds 6 to 11 repeat the shapes of 0 to 5 in grey: 8 % 6 = 2 is the cross again.
    Color c = colours[kind % 6];
    if (off)
        c = Color{0.35f, 0.35f, 0.35f};
    float dx = u - 0.5f, dy = v - 0.5f, d = std::hypot(dx, dy);
    bool in = false;
    switch (kind % 6) {
    case 0: in = (v > 0.35f && v < 0.5f && u > 0.15f && u < 0.85f) || (u > 0.2f && u < 0.38f && v >= 0.5f && v < 0.8f); break;
    case 1: in = std::fabs(dx) < 0.15f && std::fabs(dy) < 0.32f; break;
    case 2: in = (std::fabs(dx) < 0.1f && std::fabs(dy) < 0.32f) || (std::fabs(dy) < 0.1f && std::fabs(dx) < 0.32f); break;
    case 3: in = d < 0.3f; break;
    case 4: in = std::fabs(d - 0.28f) < 0.05f || ((std::fabs(dx) < 0.03f || std::fabs(dy) < 0.03f) && d < 0.38f); break;
    // |dy| folds the lower half onto the upper, so one circle 0.14 from the middle rounds both
    // ends.
    case 5: in = std::fabs(dx) < 0.16f && std::fabs(dy) < 0.3f && std::hypot(dx, std::fabs(dy) - 0.14f) < 0.2f; break;
    }
    // The border is tested last but returns first, so it covers the shape. It is two pixels wide
    // at both sizes in use, 46 and 32.
    float rim = std::min({u, v, 1.0f - u, 1.0f - v});
    if (rim < 0.05f)
        return Color{0.6f, 0.65f, 0.75f, 1.0f};
    return in ? Shade(c, 0.8f + 0.4f * (0.5f - dy)) : Color{0.06f, 0.07f, 0.1f, 0.95f};
}

// A wall of 24 x 8 pixel bricks in courses offset by half a brick, with mortar between.
Color Brick(int x, int y)
{
    const int course = y / 8, along = x + (course % 2) * 12;
    // The last row of a course and the last column of a brick are mortar, leaving 23 x 7 pixels of
    // brick.
    if (y % 8 == 7 || along % 24 == 23)
        return Color{0.1f, 0.07f, 0.06f, 1.0f};
    // A sine of the brick's and the course's number serves as a repeatable random tone between
    // 0.85 and 1.15, the same for all pixels of one brick.
    const float tone = 0.85f + 0.3f * std::fabs(std::sin(float(along / 24) * 7.31f + float(course) * 3.17f));
    return Shade(Color{0.32f, 0.13f, 0.09f, 1.0f}, tone);
}

Color PaintSkin(const SkinRegion& r, int x, int y)
{
    float u = (x - r.x0 + 0.5f) / (r.x1 - r.x0), v = (y - r.y0 + 0.5f) / (r.y1 - r.y0);
    switch (r.style) {
    case SkinRegion::Solid:
    case SkinRegion::Panel:
        // The rims nest: the first test takes 2 pixels, so the 5-wide one after it leaves a ring
        // of 3. Swapping them would hide the light line.
        if (OnRim(r, x, y, 2))
            return Color{0.8f, 0.85f, 0.95f, 1.0f};
        if (OnRim(r, x, y, 5))
            return Color{0.3f, 0.36f, 0.48f, 0.9f};
        // text stands on the solid panels: nothing shows through them
        return Color{0.05f + 0.04f * (1.0f - v), 0.06f + 0.04f * (1.0f - v), 0.1f + 0.05f * (1.0f - v),
                     r.style == SkinRegion::Solid ? 1.0f : 0.92f};
    case SkinRegion::Button:
        return OnRim(r, x, y, 2) ? ButtonRim(r.state) : ButtonFill(r.state, v);
    case SkinRegion::ArrowLeft:
    case SkinRegion::ArrowRight:
        if (OnRim(r, x, y, 2) || InArrow(u, v, r.style == SkinRegion::ArrowLeft))
            return ButtonRim(r.state);
        return ButtonFill(r.state, v);
    case SkinRegion::Entry:
        return OnRim(r, x, y, 1) ? ButtonRim(r.state) : Color{0.02f, 0.03f, 0.05f, 0.9f};
    case SkinRegion::Selection: return Color{0.3f, 0.5f, 0.85f, 0.55f};
    case SkinRegion::Cursor: return Color{1, 1, 1, 1};
    case SkinRegion::MenuButton: {
        // a plate that fades out to the left, with a light edge along its bottom
        Color c = r.state ? Color{0.3f, 0.45f, 0.7f} : Color{0.12f, 0.15f, 0.22f};
        // The fade is 0 at the left edge, 0.5 at u = 0.3 and complete from 0.6 on. With 81 rows
        // the light edge takes the last 6.
        c.a = (v > 0.92f ? 1.0f : 0.75f) * SmoothStep(0.0f, 0.6f, u);
        return v > 0.92f ? Color{0.8f, 0.85f, 0.95f, c.a} : c;
    }
    case SkinRegion::MenuCap: {
        // the entries' plate carried on above the first (state 0) and, fading out, below the last (1)
        float a = 0.75f * (r.state ? 1.0f - v : 1.0f);
        return x - r.x0 < 2 ? Color{0.8f, 0.85f, 0.95f, a} : Color{0.12f, 0.15f, 0.22f, a};
    }
    case SkinRegion::Rim:
        // only the border: what lies inside stays visible
        if (OnRim(r, x, y, 3))
            return Color{0.8f, 0.85f, 0.95f, 1.0f};
        if (OnRim(r, x, y, 7))
            return Color{0.3f, 0.36f, 0.48f, 0.95f};
        return Color{0, 0, 0, 0};
    case SkinRegion::Portrait:
        return OnRim(r, x, y, 2) ? Color{0.8f, 0.85f, 0.95f, 1.0f} : PaintPortrait(u, v, r.state);
    case SkinRegion::Level: {
        const Color looks[] = {{0.3f, 0.8f, 0.4f}, {1.0f, 0.85f, 0.3f}, {0.45f, 0.45f, 0.45f}};
        return OnRim(r, x, y, 1) ? Color{0.05f, 0.05f, 0.05f, 1.0f} : Shade(looks[r.state], 1.2f - 0.5f * v);
    }
    case SkinRegion::Goods: return PaintGoods(u, v, r.state);
    case SkinRegion::Night: {
        // a dark sky over the Yard's wall: the briefing's backdrop
        if (v > 0.78f)
            return Brick(x - r.x0, y - r.y0);
        // The scaled-up sine leaves a fraction that looks random. fmod keeps the sign, so the
        // fraction lies between -1 and 1 and fabs catches both ends. x and y are atlas positions,
        // so moving the region changes the stars.
        float star = std::fmod(std::sin(float(x) * 12.9898f + float(y) * 78.233f) * 43758.547f, 1.0f);
        if (std::fabs(star) > 0.998f)
            return Color{0.9f, 0.9f, 1.0f, 1.0f};
        return Color{0.02f, 0.03f + 0.08f * v, 0.08f + 0.15f * v, 1.0f};
    }
    case SkinRegion::Logo: {
        // a ring with four arms, the hero's four hands
        float dx = (u - 0.5f) * (r.x1 - r.x0) / (r.y1 - r.y0), dy = v - 0.5f;
        // dx and dy are both in units of the region's height, so the ring is round in the 640 x
        // 255 logo and the 256 x 64 one alike.
        float d = std::hypot(dx, dy);
        bool ring = std::fabs(d - 0.3f) < 0.05f;
        // |dx| = |dy| holds on the two diagonals, which gives four arms from the ring outwards.
        bool arm = d > 0.3f && d < 0.48f && std::fabs(std::fabs(dx) - std::fabs(dy)) < 0.04f;
        return ring || arm ? Color{0.85f, 0.75f, 0.3f, 1.0f} : Color{0, 0, 0, 0};
    }
    }
    return Color{0, 0, 0, 0};
}

Image PaintAtlas(int width, int height, const std::vector<SkinRegion>& regions)
{
    return Fill(width, height, [&](int x, int y) {
        // Where regions overlap, the one listed earlier shows.
        for (const SkinRegion& r : regions)
            if (InRect(x, y, r.x0, r.y0, r.x1, r.y1))
                return PaintSkin(r, x, y);
        return Color{0, 0, 0, 0};
    });
}

// Three states side by side or one below the other, w x h each.
void AddStates(std::vector<SkinRegion>& regions, SkinRegion::Style style, int x, int y, int w, int h, int dx, int dy)
{
    // Copies stay apart only if dx is at least w or dy at least h: steps of 32 with a height of 28
    // leave 4 clear rows.
    for (int s = 0; s < 3; ++s)
        regions.push_back({x + s * dx, y + s * dy, x + s * dx + w, y + s * dy + h, style, s});
}

}

namespace textures {

Image Windows()
{
    std::vector<SkinRegion> regions{
        {0, 0, 720, 560, SkinRegion::Solid},       // dialog_frame_3
        // the windows that open in front of the in-game menu hide it
        {0, 560, 512, 1008, SkinRegion::Solid},    // dialog_frame_2
        {512, 560, 912, 760, SkinRegion::Solid},   // dialog_frame_1
        {720, 0, 920, 220, SkinRegion::Panel},     // menu_in_bg
        {890, 352, 892, 372, SkinRegion::Cursor},  // textcursor
        {720, 380, 976, 400, SkinRegion::Selection},  // list_selection
    };
    AddStates(regions, SkinRegion::Button, 720, 224, 162, 28, 0, 32);      // button2_n, _h, _p
    AddStates(regions, SkinRegion::Button, 720, 320, 100, 28, 100, 0);     // button_n, _h, _p
    AddStates(regions, SkinRegion::ArrowLeft, 720, 352, 24, 24, 28, 0);    // arrowleft_n, _h, _p
    // Left arrows start at 720, 748 and 776, right ones at 804, 832 and 860. The last ends at 884,
    // short of the text cursor at 890.
    AddStates(regions, SkinRegion::ArrowRight, 804, 352, 24, 24, 28, 0);   // arrowright_n, _h, _p
    AddStates(regions, SkinRegion::Entry, 720, 404, 300, 28, 0, 32);       // textentry_n, _h, _p
    return PaintAtlas(1024, 1024, regions);
}

Image Talk()
{
    // The number after Portrait is the count of arms, which also picks the skin and robe colours.
    return PaintAtlas(1024, 1024, {
                                      {0, 0, 1024, 320, SkinRegion::Solid},         // talking_bg
                                      {0, 320, 1024, 640, SkinRegion::Rim},         // talking_frame
                                      {0, 640, 185, 896, SkinRegion::Portrait, 4},  // image_zorvan
                                      {192, 640, 377, 896, SkinRegion::Portrait, 2},  // image_monk
                                      {384, 640, 896, 1024, SkinRegion::Night},     // brief_bg
                                  });
}

Image Shop()
{
    std::vector<SkinRegion> regions{
        {0, 0, 680, 480, SkinRegion::Solid},           // shopping_bg
        {0, 480, 680, 960, SkinRegion::Rim},           // shopping_frame
        {680, 0, 1020, 480, SkinRegion::Solid},        // stats_bg
        {680, 480, 712, 500, SkinRegion::Level, 0},    // stat_level
        {716, 480, 748, 500, SkinRegion::Level, 1},    // stat_upgrade
        {752, 480, 784, 500, SkinRegion::Level, 2},    // stat_upgrade_off
        {680, 504, 712, 536, SkinRegion::Goods, 4},    // stat_aiming
        {716, 504, 748, 536, SkinRegion::Goods, 5},    // stat_energy
    };
    // Icons are 46 wide in steps of 50, so 4 columns stay clear between them; the last spans 930
    // to 976. Adding 6 selects the grey version in PaintGoods.
    for (int i = 0; i < 6; i++) {
        regions.push_back({680 + 50 * i, 540, 726 + 50 * i, 586, SkinRegion::Goods, i});      // icon_<kind>
        regions.push_back({680 + 50 * i, 590, 726 + 50 * i, 636, SkinRegion::Goods, 6 + i});  // icon_<kind>_off
    }
    return PaintAtlas(1024, 1024, regions);
}

Image Menu()
{
    return PaintAtlas(1024, 512, {
                                     {0, 0, 640, 255, SkinRegion::Logo},              // menu_logo
                                     {640, 0, 745, 56, SkinRegion::MenuCap, 0},       // menu_top
                                     {750, 0, 815, 82, SkinRegion::MenuCap, 1},       // menu_bottom
                                     {640, 100, 896, 164, SkinRegion::Logo},          // logo_company
                                     {0, 256, 440, 337, SkinRegion::MenuButton, 0},   // menu_btn_n
                                     {0, 340, 440, 421, SkinRegion::MenuButton, 1},   // menu_btn_h
                                 });
}

}
