#include "app/settings.h"

// Empty until the main window sets the startup values and reads the file
// over them.
SETTINGS Settings;
