#ifndef N_LOCALEPACKAGE_H
#define N_LOCALEPACKAGE_H
// Registers "nlocaleserver"; the text server makes the object itself.
void nlocalepackage();

#endif
