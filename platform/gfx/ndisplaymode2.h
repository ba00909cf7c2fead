#ifndef N_DISPLAYMODE2_H
#define N_DISPLAYMODE2_H
// A display mode: window position and size, windowed or fullscreen, colour
// depth, vertical sync, window title and icon name. The default is the
// engine's: 0, 0; 640 x 480; windowed; 32-bit; vertical sync on.
#include "kernel/nstring.h"
#include <cstdint>

class nDisplayMode2
{
public:
    enum Type { Windowed = 0, Fullscreen = 1 };
    enum Bpp { Bpp16 = 0, Bpp32 = 1 };

    void SetXPos(uint16_t x) { xPos = x; }
    uint16_t GetXPos() const { return xPos; }
    void SetYPos(uint16_t y) { yPos = y; }
    uint16_t GetYPos() const { return yPos; }
    void SetWidth(uint16_t w) { width = w; }
    uint16_t GetWidth() const { return width; }
    void SetHeight(uint16_t h) { height = h; }
    uint16_t GetHeight() const { return height; }
    void SetType(Type t) { type = t; }
    Type GetType() const { return type; }
    void SetBpp(Bpp b) { bpp = b; }
    Bpp GetBpp() const { return bpp; }
    void SetVerticalSync(bool b) { vsync = b; }
    bool GetVerticalSync() const { return vsync; }
    void SetWindowTitle(const char* t) { title = t; }
    const char* GetWindowTitle() const { return title.Get(); }
    void SetIcon(const char* name) { icon = name; }
    const char* GetIcon() const { return icon.Get(); }

private:
    uint16_t xPos = 0;
    uint16_t yPos = 0;
    uint16_t width = 640;
    uint16_t height = 480;
    Type type = Windowed;
    Bpp bpp = Bpp32;
    bool vsync = true;
    nString title = "Zorvan";
    nString icon;
};

#endif
