#ifndef N_IKPACKAGE_H
#define N_IKPACKAGE_H
// Registers the IK package: "nikskeleton", then "nikserver".
void nik();

#endif
