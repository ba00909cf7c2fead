/*
 * Picks the decoder class by file extension, opens the file through the file server and hands its
 * reference to the decoder, whose destructor gives it back.
 */
#include "audio/naudiodecoder.h"
#include "audio/noggdecoder.h"
#include "audio/nwavdecoder.h"
#include "file/nfile.h"
#include "file/nfileserver2.h"
#include "kernel/nstring.h"

nAudioDecoder::~nAudioDecoder()
{
    if (file)
        file->Release();
}

std::unique_ptr<nAudioDecoder> nAudioDecoder::Open(const char* filename)
{
    nString name(filename);
    std::unique_ptr<nAudioDecoder> decoder;
    if (name.CheckExtension("wav"))
        decoder = std::make_unique<nWavDecoder>();
    else if (name.CheckExtension("ogg"))
        decoder = std::make_unique<nOggDecoder>();
    else
        return nullptr;
    nFile* f = nFileServer2::Instance()->NewFileObject();
    if (!f->Open(filename, "rb")) {
        f->Release();
        return nullptr;
    }
    // Set before Start, so that a file whose header fails is still released by the destructor.
    decoder->file = f;
    if (!decoder->Start(f))
        return nullptr;
    return decoder;
}
