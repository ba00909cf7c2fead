/*
 * Opens a decoder only to learn the sound's length, then gives that and the clock to a silent
 * player.
 */
#include "audio/nnullaudiobackend.h"
#include "audio/naudiodecoder.h"
#include "audio/nnullsoundplayer.h"
#include "audio/nsound3.h"

std::unique_ptr<nSoundPlayer> nNullAudioBackend::Load(const nSound3& sound)
{
    std::unique_ptr<nAudioDecoder> decoder = nAudioDecoder::Open(sound.GetFilename());
    if (!decoder)
        return nullptr;
    return std::make_unique<nNullSoundPlayer>(clock, decoder->GetLength());
}
