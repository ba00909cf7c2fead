#ifndef N_FONT2_H
#define N_FONT2_H
// A TrueType font at one pixel height, rasterised by FreeType into a glyph
// atlas texture on demand. Measures need no display.
#include "kernel/nstring.h"
#include "kernel/nref.h"
#include "resource/nimage.h"
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class nTexture2;

class nFont2
{
public:
    struct Glyph
    {
        int x = 0, y = 0, w = 0, h = 0;    // atlas rectangle
        int bearingX = 0, bearingY = 0;    // pen to bitmap top left, y up
        float advance = 0.0f;
    };

    nFont2();
    ~nFont2();
    nFont2(const nFont2&) = delete;
    nFont2& operator=(const nFont2&) = delete;

    // A font file (engine path) or a family name ("DejaVu Sans", "DejaVu Sans
    // Mono", "DejaVu Serif"; unknown families use DejaVu Sans). Logs and
    // answers false when the font can't be read.
    bool Load(const char* fileOrFamily, int pixelHeight, bool bold, bool italic);
    int GetPixelHeight() const { return pixelHeight; }
    int GetAscender() const { return ascender; }
    int GetLineHeight() const { return lineHeight; }
    // Widest line and line count times line height, in pixels.
    void GetExtent(const char* utf8, float& width, float& height);
    float GetLineWidth(const std::vector<uint32_t>& line);
    const Glyph& GetGlyph(uint32_t codepoint);
    // The atlas, brought up to date with every glyph asked for so far.
    nTexture2* GetAtlas();
    int GetAtlasWidth() const { return atlas.GetWidth(); }
    int GetAtlasHeight() const { return atlas.GetHeight(); }

    static std::vector<uint32_t> DecodeUtf8(const char* text);
    // The host file of a family and style.
    static nString FamilyFile(const char* family, bool bold, bool italic);

private:
    bool Place(int w, int h, int& x, int& y);

    void* face = nullptr;
    std::string fileData;
    int pixelHeight = 0;
    int ascender = 0;
    int lineHeight = 0;
    std::map<uint32_t, Glyph> glyphs;
    nImage atlas;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    bool atlasDirty = false;
    nRef<nTexture2> texture;
};

#endif
