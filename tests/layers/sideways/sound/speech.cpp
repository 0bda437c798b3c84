#include "sound/speech.h"
#include "clock/face.h"
