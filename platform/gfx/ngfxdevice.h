#ifndef N_GFXDEVICE_H
#define N_GFXDEVICE_H
// The device handle that the graphics server hands out while a display is
// open; the standard-shape builders take it as their device.
class nGfxDevice
{
};

#endif
