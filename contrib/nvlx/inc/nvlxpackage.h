#ifndef N_VLXPACKAGE_H
#define N_VLXPACKAGE_H
// Registers the animation package: the mixer, timelines and editor, the
// standard-shape loader, the memory and pose timelines and the shadow-skin,
// attachment and skinned shape nodes. It needs the anim, scene and nik
// packages registered before it; skin shadows draw through its shadow volumes.
void nvlx();

#endif
