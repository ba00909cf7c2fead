#ifndef N_FILEPACKAGE_H
#define N_FILEPACKAGE_H
// Registers "nfileserver2" and "nnpkfileserver".
void nfilepackage();

#endif
