#include "user/input.h"
#include "user/presentation.h"
#include "user/windows/context.h"
