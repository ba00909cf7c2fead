#ifndef N_TEXTURE2_H
#define N_TEXTURE2_H
// A texture resource: DDS (uncompressed, DXT1/3/5), PNG or JPEG, chosen by
// the file's content, kept decoded as RGBA. One that can't be read stays
// unloaded, and the renderer draws a checker pattern in its place.
#include "resource/nresource.h"
#include "resource/nimage.h"

class nTexture2 : public nResource
{
public:
    int GetWidth() const { return image.GetWidth(); }
    int GetHeight() const { return image.GetHeight(); }
    // The decoded picture; read it while the texture is loaded.
    const nImage& GetImage() const { return image; }
    // Makes the texture from pixels in memory; it counts as loaded.
    void SetImage(const nImage& img);

protected:
    bool LoadResource() override;
    void UnloadResource() override;

private:
    nImage image;
};

#endif
