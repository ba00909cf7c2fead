#pragma once
// Convenience include for all vector types.
#include "math/vector2.h"
#include "math/vector3.h"
#include "math/vector4.h"
