#ifndef N_GUIBRUSH_H
#define N_GUIBRUSH_H
// A skin brush: a texture, the rectangle of it that is drawn (in texture
// coordinates, read and changed at run time) and a colour.
#include "gfx/nrectangle.h"
#include "kernel/nref.h"
#include "kernel/nstring.h"
#include "math/vector4.h"

class nTexture2;

class nGuiBrush
{
public:
    explicit nGuiBrush(const char* name) : name(name) {}
    ~nGuiBrush();
    nGuiBrush(const nGuiBrush&) = delete;
    nGuiBrush& operator=(const nGuiBrush&) = delete;

    // Loads the texture; the pixel rectangle becomes texture coordinates.
    // A brush defined again keeps its identity, so holders see the change.
    void Define(const char* textureName, int x, int y, int w, int h, const vector4& color);
    const char* GetName() const { return name.Get(); }
    const char* GetTextureName() const { return textureName.Get(); }
    // Null when the texture could not be made.
    nTexture2* GetTexture() const;
    void SetUvRect(const nRectangle& r) { uv = r; }
    const nRectangle& GetUvRect() const { return uv; }
    void SetColor(const vector4& c) { color = c; }
    const vector4& GetColor() const { return color; }
    // The texture rectangle in texels.
    vector2 GetPixelSize() const;

private:
    nString name;
    nString textureName;
    nRef<nTexture2> texture;
    nRectangle uv;
    vector4 color;
    float textureWidth = 1.0f;
    float textureHeight = 1.0f;
};

#endif
