#pragma once
// Drawing uses the engine's one 2D affine map.
#include "engine/core/affine.hpp"
