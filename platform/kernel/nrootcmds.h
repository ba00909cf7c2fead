#ifndef N_ROOTCMDS_H
#define N_ROOTCMDS_H
// Registration functions of the kernel's own classes.
class nClass;
class nKernelServer;

bool nroot_init(nClass* cl, nKernelServer* ks);
bool ntimeserver_init(nClass* cl, nKernelServer* ks);
bool nenv_init(nClass* cl, nKernelServer* ks);
bool nvariableserver_init(nClass* cl, nKernelServer* ks);

#endif
