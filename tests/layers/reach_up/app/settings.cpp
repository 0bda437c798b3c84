#include "app/settings.h"
#include "shell/sysmenu.h"

void SaveSettings(void) {}
