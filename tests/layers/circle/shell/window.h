#pragma once
#include "clock/tick.h"
