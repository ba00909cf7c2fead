#ifndef N_ANIMPACKAGE_H
#define N_ANIMPACKAGE_H
// Registers the classes of the character animation layer.
void nanimpackage();

#endif
