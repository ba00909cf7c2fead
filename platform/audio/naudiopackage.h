#ifndef N_AUDIOPACKAGE_H
#define N_AUDIOPACKAGE_H
// Registers the audio server class "naudioserver3".
void naudiopackage();

#endif
