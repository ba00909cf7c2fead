#include "ailib_fixture.h"
