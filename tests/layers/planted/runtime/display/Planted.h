#pragma once
#include "game/GameRoot.h"
