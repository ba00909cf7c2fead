// Sound blocks, the sound space with its music playlist, and sound agents.
#include "level_fixture.h"
#include "ZRV_Level.h"
#include "ZRV_PRM_Prototype.h"
#include "ZRV_PRM_Sound.h"
#include "ZRV_SND_Agent.h"
#include "ZRV_SND_Space.h"
#include "audio/naudioserver3.h"
#include "audio/nsound3.h"
#include <cstdlib>

int dummy_sound_test_marker;
