#ifndef N_FUZZPERSISTSERVER_H
#define N_FUZZPERSISTSERVER_H
// The persistence server of the object-file target: loads like the real one
// and refuses to save, so an input that finds "saveas" writes nothing.
#include "script/npersistserver.h"

class nFuzzPersistServer : public nPersistServer
{
public:
    bool SaveObject(nRoot*, const char*) override { return false; }

protected:
    ~nFuzzPersistServer() override = default;
};

#endif
