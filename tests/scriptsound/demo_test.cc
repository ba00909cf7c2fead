// The demo level plays.
#include "level_fixture.h"
