#ifndef N_GUIPACKAGE_H
#define N_GUIPACKAGE_H
// Registers the GUI classes: "nguiserver", "nguiwidget" and "nguiwindow".
void nguipackage();

#endif
