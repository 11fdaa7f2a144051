/*
 * Stores textures in one mutex-guarded library and paints small procedural pictures. A handle is
 * an entry's position plus one, which leaves 0 for none, and entries are not removed, so handles
 * stay good. A painted entry holds a function until Get runs it; Replace swaps the pixels and
 * raises the version by which a reader notices the change. The pattern functions compute each
 * pixel from its coordinates and their arguments, so equal arguments give equal pictures.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace engine {

namespace {
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

void TextureData::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    // The size may have been set with no pixels behind it. Added bytes are zero, so pixels not yet
    // set read as transparent black.
    if (pixels.size() < static_cast<std::size_t>(width) * height * 4)
        pixels.resize(static_cast<std::size_t>(width) * height * 4);
    pixels[i] = ToByte(c.r);
    pixels[i + 1] = ToByte(c.g);
    pixels[i + 2] = ToByte(c.b);
    pixels[i + 3] = ToByte(c.a);
}

Color TextureData::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    // Testing the last channel's index covers all four when the pixels are fewer than the size
    // promises.
    if (i + 3 >= pixels.size()) return Color::Clear();
    return {pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f, pixels[i + 3] / 255.0f};
}

namespace {
struct Entry {
    TextureData data;
    unsigned version = 1;
    std::string name;
    std::function<TextureData()> paint;  // set until the first read
};
struct Library {
    std::mutex mutex;
    // Held by pointer so that an entry stays put when the vector grows; the address Get returned
    // would dangle otherwise.
    std::vector<std::unique_ptr<Entry>> entries;
    std::unordered_map<std::string, TextureHandle> byName;
};
Library& Lib() {
    static Library library;
    return library;
}
}  // namespace

TextureHandle TextureLibrary::Add(TextureData texture, std::string name) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    lib.entries.push_back(std::make_unique<Entry>(Entry{std::move(texture), 1, name, {}}));
    const auto handle = static_cast<TextureHandle>(lib.entries.size());
    // A repeated name now finds the newer texture; the older one is still reachable by its handle.
    if (!name.empty()) lib.byName[name] = handle;
    return handle;
}

TextureHandle TextureLibrary::AddPainted(std::function<TextureData()> paint, std::string name) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    lib.entries.push_back(std::make_unique<Entry>(Entry{{}, 1, name, std::move(paint)}));
    const auto handle = static_cast<TextureHandle>(lib.entries.size());
    if (!name.empty()) lib.byName[name] = handle;
    return handle;
}

void TextureLibrary::Replace(TextureHandle handle, TextureData texture) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    if (handle == 0 || handle > lib.entries.size()) return;
    lib.entries[handle - 1]->data = std::move(texture);
    // Drops a painter that has not run yet, or the next Get would paint over the new pixels.
    lib.entries[handle - 1]->paint = nullptr;
    lib.entries[handle - 1]->version += 1;
}

const TextureData* TextureLibrary::Get(TextureHandle handle) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    if (handle == 0 || handle > lib.entries.size()) return nullptr;
    Entry& entry = *lib.entries[handle - 1];
    // The painter is taken out of the entry before it runs, so it runs at most once. It runs with
    // the lock held and must not call the library itself, as the mutex is not recursive. The
    // version stays as it was.
    if (entry.paint) entry.data = std::exchange(entry.paint, nullptr)();
    return &entry.data;
}

unsigned TextureLibrary::Version(TextureHandle handle) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    if (handle == 0 || handle > lib.entries.size()) return 0;
    return lib.entries[handle - 1]->version;
}

TextureHandle TextureLibrary::Find(std::string_view name) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    auto it = lib.byName.find(std::string(name));
    return it == lib.byName.end() ? 0 : it->second;
}

namespace textures {
namespace {
TextureData Blank(int size) {
    TextureData t;
    // A size of zero or less becomes 1, so the pattern loops have at least one pixel. It starts as
    // opaque white.
    t.width = t.height = std::max(size, 1);
    t.pixels.assign(static_cast<std::size_t>(t.width) * t.height * 4, 255);
    return t;
}
// Unsigned arithmetic wraps without being undefined, so the same inputs give the same value, from
// 0 to 1.
float Hash(unsigned x, unsigned y, unsigned seed) {
    unsigned h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float(h ^ (h >> 16)) / 4294967295.0f;
}
// Alpha is kept. A factor above 1 may push a channel past 1; ToByte clamps it when the pixel is
// stored.
Color Shade(const Color& c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}
}  // namespace

TextureData Checker(const Color& a, const Color& b, int tiles, int size, const Color& grout) {
    TextureData t = Blank(size);
    tiles = std::max(tiles, 1);
    // At size 64 with 2 tiles a cell is 32 pixels, so pixel (40, 10) lies in cell (1, 0), whose
    // odd sum picks the second colour. The minimum of 1 keeps the divisions below valid.
    const int cell = std::max(size / tiles, 1);
    for (int y = 0; y < t.height; ++y) {
        for (int x = 0; x < t.width; ++x) {
            const bool odd = ((x / cell) + (y / cell)) % 2 == 1;
            Color c = odd ? b : a;
            const int gx = x % cell, gy = y % cell;
            if (grout.a > 0 && (gx == 0 || gy == 0)) c = grout;
            // A faint bevel so tiles read as tiles under flat light.
            else if (gx == 1 || gy == 1)
                c = Shade(c, 1.06f);
            else if (gx == cell - 1 || gy == cell - 1)
                c = Shade(c, 0.92f);
            t.SetPixel(x, y, c);
        }
    }
    return t;
}

TextureData Stripes(const Color& a, const Color& b, int stripes, int size) {
    TextureData t = Blank(size);
    stripes = std::max(stripes, 1);
    // When the stripes do not divide the size, the rest starts another band: 64 / 5 gives 12, so
    // rows 60 to 63 form a sixth.
    const int band = std::max(size / stripes, 1);
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) t.SetPixel(x, y, ((y / band) % 2) ? b : a);
    return t;
}

TextureData Bricks(const Color& brick, const Color& mortar, int rows, int size) {
    TextureData t = Blank(size);
    rows = std::max(rows, 1);
    // At least 2, so that a row of brick remains beside each mortar line.
    const int rowH = std::max(size / rows, 2);
    const int brickW = rowH * 2;
    for (int y = 0; y < t.height; ++y) {
        const int row = y / rowH;
        // Odd rows shift by half a brick. At size 64 with 4 rows a brick is 32 wide, so even rows
        // have joints at x = 0 and 32, odd rows at 16 and 48.
        const int offset = (row % 2) ? brickW / 2 : 0;
        for (int x = 0; x < t.width; ++x) {
            const bool line = (y % rowH) == 0 || ((x + offset) % brickW) == 0;
            // Hashing the brick's index, not the pixel, gives a whole brick one shade, between
            // 0.94 and 1.02.
            const float n = 0.94f + 0.08f * Hash((x + offset) / brickW, row, 7);
            t.SetPixel(x, y, line ? mortar : Shade(brick, n));
        }
    }
    return t;
}

TextureData Grain(const Color& base, float strength, unsigned seed, int size) {
    TextureData t = Blank(size);
    for (int y = 0; y < t.height; ++y) {
        for (int x = 0; x < t.width; ++x) {
            // The first part is shared by a pair of rows, the second by runs of 8 pixels, which
            // makes horizontal streaks. The weights add up to 1, so a strength of 0.2 keeps the
            // brightness between 0.9 and 1.1.
            const float streak = Hash(0, y / 2, seed) * 0.6f + Hash(x / 8, y, seed) * 0.4f;
            t.SetPixel(x, y, Shade(base, 1.0f + (streak - 0.5f) * strength));
        }
    }
    return t;
}

}  // namespace textures
}  // namespace engine
