#ifndef N_GUIPACKAGE_H
#define N_GUIPACKAGE_H
// Registers the GUI classes: the server, the skin, windows and widgets.
void nguipackage();

#endif
