// The spoken time, built from recorded fragments.
#pragma once

#include <windows.h>

void AnnounceTime(SHORT hour, SHORT minute);
void AnnounceTimeNow(void);
