#ifndef N_SCRIPTPACKAGE_H
#define N_SCRIPTPACKAGE_H
// Registers "npersistserver" and "ntclserver".
void nscriptpackage();

#endif
