#ifndef N_MISCPACKAGE_H
#define N_MISCPACKAGE_H
// Registers "nconserver", "nvideoserver", "nparticleserver" and "nshadowserver".
void nmiscpackage();

#endif
