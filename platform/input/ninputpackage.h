#ifndef N_INPUTPACKAGE_H
#define N_INPUTPACKAGE_H
// Registers the input classes: "ninputserver" and "ndi8server".
void ninputpackage();

#endif
