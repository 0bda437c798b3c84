// The Windows 3.1 services as this platform provides them. A program
// includes this header and nothing else of the platform.
#pragma once

#include "win16/types.h"
#include "win16/kernel.h"
#include "win16/resource.h"
#include "win16/gdi.h"
#include "win16/user.h"
#include "win16/crt.h"
#include "win16/mmsystem.h"
#include "win16/comm.h"
#include "win16/notify.h"

// The program's entry point, called by the platform's main().
int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
