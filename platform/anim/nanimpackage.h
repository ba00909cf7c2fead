#ifndef N_ANIMPACKAGE_H
#define N_ANIMPACKAGE_H
// Registers the classes of the character animation layer: "nanimationserver",
// "nmemoryanimation" and "nskinshadowcaster". The resource package must
// come first: the resources derive from "nresource".
void nanimpackage();

#endif
