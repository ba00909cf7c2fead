#ifndef N_ODEPACKAGE_H
#define N_ODEPACKAGE_H
// Registers the ODE wrapper classes and sets ODE up once per process:
// dInitODE2, and ODE's error, debug and message handlers into the log.
void nodepackage();

#endif
