#ifndef GAMECLASSPACKAGE_H
#define GAMECLASSPACKAGE_H
// The game's class package: registers every game class with the kernel.
class nClass;

void gameClassPackage();
// The command table of a class without commands of its own.
void initEmptyCommands(nClass* cl);

#endif
