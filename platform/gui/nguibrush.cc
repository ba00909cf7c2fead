/*
 * Ties a brush to a shared texture resource and converts its pixel rectangle to texture
 * coordinates, keeping the texture size so the conversion can be undone. The brush releases its
 * texture when it is defined again or destroyed.
 */
#include "gui/nguibrush.h"
#include "kernel/nlog.h"
#include "resource/nresourceserver.h"
#include "resource/ntexture2.h"
#include <algorithm>

void nGuiBrush::Define(const char* texName, int x, int y, int w, int h, const vector4& c)
{
    if (texture.isvalid())
        texture->Release();
    // Cleared before the request, so that a failed one leaves no reference to the released
    // texture.
    texture.invalidate();
    textureName = texName;
    color = c;
    nResource* res = nResourceServer::Instance()->NewResource("ntexture2", texName, nResource::Texture);
    if (res) {
        texture = static_cast<nTexture2*>(res);
        // A resource that is already loaded is used as it is.
        if (!res->IsLoaded()) {
            res->SetFilename(texName);
            res->Load();
        }
    }
    if (texture.isvalid() && texture->IsLoaded()) {
        textureWidth = float(texture->GetWidth());
        textureHeight = float(texture->GetHeight());
    } else {
        // Sizes still come out right; the renderer draws its checker in place.
        n_printf("nGuiSkin: can't read the texture '%s' of brush '%s'\n", texName, name.Get());
        // With x 16 and w 48 the width becomes 64, so uv runs from 0.25 to 1 and GetPixelSize
        // still gives 48. The minimum of 1 avoids a division by zero.
        textureWidth = float(std::max(1, x + w));
        textureHeight = float(std::max(1, y + h));
    }
    uv = nRectangle(float(x) / textureWidth, float(y) / textureHeight, float(x + w) / textureWidth,
                    float(y + h) / textureHeight);
}

nGuiBrush::~nGuiBrush()
{
    if (texture.isvalid())
        texture->Release();
}

vector2 nGuiBrush::GetPixelSize() const
{
    return vector2(uv.width() * textureWidth, uv.height() * textureHeight);
}

nTexture2* nGuiBrush::GetTexture() const
{
    return texture.get_unsafe();
}
