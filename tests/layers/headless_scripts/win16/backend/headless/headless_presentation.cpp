// A headless backend that answers the tests' boxes itself.
#include "testing/scripted_presentation.h"
#include "user/presentation.h"
