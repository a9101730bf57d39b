#pragma once
#include "runtime/events/Event.h"
