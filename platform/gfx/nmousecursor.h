#ifndef N_MOUSECURSOR_H
#define N_MOUSECURSOR_H
// A custom mouse cursor: a texture and its hot spot in pixels.
#include "kernel/nstring.h"

class nMouseCursor
{
public:
    nMouseCursor() = default;
    nMouseCursor(const char* textureName, int x, int y) : texture(textureName), hotX(x), hotY(y) {}
    void SetFilename(const char* name) { texture = name; }
    const char* GetFilename() const { return texture.Get(); }
    void SetHotspot(int x, int y) { hotX = x; hotY = y; }
    int GetHotspotX() const { return hotX; }
    int GetHotspotY() const { return hotY; }

private:
    nString texture;
    int hotX = 0;
    int hotY = 0;
};

#endif
