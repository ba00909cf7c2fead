// Program entry: the engine object lives on the stack for the whole run.
#include "ZRV_Engine.h"

int main()
{
    ZRV_Engine engine;
    engine.start();
    engine.finish();
    return 0;
}
