// USER that starts on a backend's own presentation.
#include "backend/headless/headless_presentation.h"
#include "user/windows/context.h"
