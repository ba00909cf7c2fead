#ifndef N_DEVICEDATA_H
#define N_DEVICEDATA_H
// What a graphics backend keeps for one resource (GL buffers, textures).
// The resource owns it and drops it when it unloads or dies, always on the
// main thread.
class nDeviceData
{
public:
    virtual ~nDeviceData() = default;
};

#endif
