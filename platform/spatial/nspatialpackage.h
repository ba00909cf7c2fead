#ifndef N_SPATIALPACKAGE_H
#define N_SPATIALPACKAGE_H
// Registers the spatial database's script classes: "nspatialsector".

void nspatialpackage();

#endif
