/*
 * Fills a texture's image from pixels handed in or from its file, and empties it again on unload.
 */
#include "resource/ntexture2.h"
#include "resource/nimagereader.h"
#include "file/nfileserver2.h"
#include "kernel/nlog.h"

void nTexture2::SetImage(const nImage& img)
{
    // Unload can clear the image, so it runs before the new pixels go in; Load then finds them and
    // skips the file.
    Unload();
    LockMutex();
    image = img;
    UnlockMutex();
    Load();
}

bool nTexture2::LoadResource()
{
    if (!image.IsEmpty())
        return true;
    std::string data;
    std::string error;
    if (!nFileServer2::Instance()->ReadFile(GetFilename(), data))
        error = "file not found or unreadable";
    else if (nImageReader::Decode(data, image, error))
        return true;
    n_printf("nTexture2: can't load '%s'\n", GetFilename());
    n_printf("nTexture2: '%s': %s\n", GetFilename(), error.c_str());
    image = nImage();
    return false;
}

void nTexture2::UnloadResource()
{
    image = nImage();
}
