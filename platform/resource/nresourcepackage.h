#ifndef N_RESOURCEPACKAGE_H
#define N_RESOURCEPACKAGE_H
// Registers the resource classes: nresourceserver, nresource,
// nresourceloader, ntexture2, nshader2.
void nresourcepackage();

#endif
