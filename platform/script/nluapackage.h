#ifndef N_LUAPACKAGE_H
#define N_LUAPACKAGE_H
// Registers "nluaserver".
void nluapackage();

#endif
