/*
 * Renders glyphs with FreeType on first use and packs them into one growing image, which is handed
 * to a texture. Load opens the face and sets the size; GetGlyph then fills the glyph cache and
 * marks the image dirty, and GetAtlas uploads it if it has changed. Glyphs must be fetched or
 * measured before GetAtlas is called, or new ones are missing from the texture.
 */
#include "gfx/nfont2.h"
#include "file/nfileserver2.h"
#include "resource/nresourceserver.h"
#include "resource/ntexture2.h"
#include "kernel/nlog.h"
#include <ft2build.h>
#include FT_FREETYPE_H
#include <algorithm>
#include <cstring>

namespace {

const char* const FontDir = "/usr/share/fonts/truetype/dejavu/";
const int AtlasWidth = 512;
const int MaxAtlasHeight = 4096;

FT_Library Library()
{
    static FT_Library library = nullptr;
    // A failed start leaves the pointer null, so the next call tries again.
    if (!library && FT_Init_FreeType(&library))
        library = nullptr;
    return library;
}

}

nFont2::nFont2() = default;

nFont2::~nFont2()
{
    if (face)
        FT_Done_Face(static_cast<FT_Face>(face));
    if (texture.isvalid())
        texture->Release();
}

nString nFont2::FamilyFile(const char* family, bool bold, bool italic)
{
    nString key(family);
    key.ToLower();
    key = key.Substitute(" ", "");
    const char* base = "DejaVuSans";
    bool serif = false;
    // "Courier New" in bold italic gives DejaVuSansMono-BoldOblique.ttf, "Times" in italic
    // DejaVuSerif-Italic.ttf. A family that matches nothing falls back to DejaVuSans.
    if (key.Contains("mono") || key.Contains("courier"))
        base = "DejaVuSansMono";
    else if (key.Contains("serif") || key.Contains("times")) {
        base = "DejaVuSerif";
        serif = true;
    }
    nString file = nString(FontDir) + base;
    if (bold || italic)
        file += "-";
    if (bold)
        file += "Bold";
    if (italic)
        file += serif ? "Italic" : "Oblique";
    file += ".ttf";
    return file;
}

bool nFont2::Load(const char* fileOrFamily, int height, bool bold, bool italic)
{
    nString name(fileOrFamily);
    bool isFile = name.Contains("/") || name.Contains(":") || name.CheckExtension("ttf") || name.CheckExtension("otf");
    nString path = isFile ? name : FamilyFile(fileOrFamily, bold, italic);
    if (height < 1 || height > 512) {
        n_printf("nFont2: bad pixel height %d for '%s'\n", height, fileOrFamily);
        return false;
    }
    FT_Face ftFace = nullptr;
    bool read;
    if (isFile) {
        read = nFileServer2::Instance()->ReadFile(path.Get(), fileData);
    } else {
        // A script may load a font by family, yet the system folder is neither "home:" nor
        // "user:", so the limits are lifted for this one read. A file named by the caller is read
        // with them in force.
        nFileServer2::EngineScope systemFont;
        read = nFileServer2::Instance()->ReadFile(path.Get(), fileData);
    }
    // FreeType does not copy the buffer, so fileData must stay unchanged while the face is in use.
    if (!Library() || !read
        || FT_New_Memory_Face(Library(), reinterpret_cast<const FT_Byte*>(fileData.data()), FT_Long(fileData.size()), 0, &ftFace)) {
        n_printf("nFont2: can't load font '%s' ('%s')\n", fileOrFamily, path.Get());
        return false;
    }
    FT_Set_Pixel_Sizes(ftFace, 0, FT_UInt(height));
    face = ftFace;
    pixelHeight = height;
    // FreeType gives these metrics in 1/64 pixel: 1216 >> 6 is 19 pixels.
    ascender = int(ftFace->size->metrics.ascender >> 6);
    lineHeight = int(ftFace->size->metrics.height >> 6);
    atlas.Resize(AtlasWidth, 256);
    texture = static_cast<nTexture2*>(nResourceServer::Instance()->NewResource("ntexture2", nullptr, nResource::Texture));
    return true;
}

std::vector<uint32_t> nFont2::DecodeUtf8(const char* text)
{
    std::vector<uint32_t> out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (p && *p) {
        uint32_t c = *p++;
        // The bytes C3 A9 give extra 1 and c = 3, then (3 << 6) | 0x29 = 0xE9. A sequence cut
        // short ends at the first byte that is no continuation, so the closing zero is not
        // skipped.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (extra)
            c &= (0x3F >> extra);
        for (int i = 0; i < extra && (*p & 0xC0) == 0x80; i++)
            c = (c << 6) | (*p++ & 0x3F);
        out.push_back(c);
    }
    return out;
}

bool nFont2::Place(int w, int h, int& x, int& y)
{
    // Glyphs stand in rows; one that does not fit starts a new row below the tallest glyph of the
    // last, with a pixel between neighbours.
    if (shelfX + w > AtlasWidth) {
        shelfX = 0;
        shelfY += shelfHeight + 1;
        shelfHeight = 0;
    }
    while (shelfY + h > atlas.GetHeight()) {
        if (atlas.GetHeight() * 2 > MaxAtlasHeight)
            return false;
        nImage bigger(AtlasWidth, atlas.GetHeight() * 2);
        // Only the height grows, from 256 by doubling up to 4096, so the rows can be copied as one
        // block and positions already given out stay valid.
        std::memcpy(bigger.GetData(), atlas.GetData(), size_t(AtlasWidth) * size_t(atlas.GetHeight()) * 4);
        atlas = bigger;
    }
    x = shelfX;
    y = shelfY;
    shelfX += w + 1;
    shelfHeight = std::max(shelfHeight, h);
    return true;
}

const nFont2::Glyph& nFont2::GetGlyph(uint32_t codepoint)
{
    auto it = glyphs.find(codepoint);
    if (it != glyphs.end())
        return it->second;
    // The entry is made before rendering, so a code point that fails or finds no room stays cached
    // and is not tried again.
    Glyph& g = glyphs[codepoint];
    FT_Face ftFace = static_cast<FT_Face>(face);
    if (!ftFace || FT_Load_Char(ftFace, codepoint, FT_LOAD_RENDER))
        return g;
    FT_GlyphSlot slot = ftFace->glyph;
    g.advance = float(slot->advance.x) / 64.0f;
    g.bearingX = slot->bitmap_left;
    g.bearingY = slot->bitmap_top;
    int w = int(slot->bitmap.width), h = int(slot->bitmap.rows);
    // A space has no bitmap but keeps the advance set above.
    if (w == 0 || h == 0 || !Place(w, h, g.x, g.y))
        return g;
    g.w = w;
    g.h = h;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint8_t* p = atlas.Pixel(g.x + x, g.y + y);
            p[0] = p[1] = p[2] = 255;
            p[3] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
        }
    atlasDirty = true;
    return g;
}

float nFont2::GetLineWidth(const std::vector<uint32_t>& line)
{
    float w = 0.0f;
    for (uint32_t c : line)
        w += GetGlyph(c).advance;
    return w;
}

void nFont2::GetExtent(const char* utf8, float& width, float& height)
{
    std::vector<uint32_t> text = DecodeUtf8(utf8);
    width = 0.0f;
    int lines = 1;
    std::vector<uint32_t> line;
    for (uint32_t c : text) {
        if (c == '\n') {
            width = std::max(width, GetLineWidth(line));
            line.clear();
            lines++;
        } else {
            line.push_back(c);
        }
    }
    width = std::max(width, GetLineWidth(line));
    // With a line height of 19, "a\nb" is 38 high; empty text still counts as one line.
    height = float(lines * lineHeight);
}

nTexture2* nFont2::GetAtlas()
{
    if (!texture.isvalid())
        return nullptr;
    if (atlasDirty) {
        texture->SetImage(atlas);
        atlasDirty = false;
    }
    return texture.get();
}
