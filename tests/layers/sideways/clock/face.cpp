#include "clock/face.h"
#include "sound/speech.h"
