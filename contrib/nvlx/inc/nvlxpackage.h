#ifndef NVLXPACKAGE_H
#define NVLXPACKAGE_H
// The package function of the game's engine extension "nvlx": registers
// its classes with the kernel.
void nvlx();

#endif
