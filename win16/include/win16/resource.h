// KERNEL's resource functions: the program's dialogs, strings, icons,
// bitmaps and recordings, compiled into it from its resource script.
#pragma once

#include "win16/types.h"

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_FONTDIR MAKEINTRESOURCE(7)
#define RT_FONT MAKEINTRESOURCE(8)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)

// lpName and lpType: MAKEINTRESOURCE ordinals, "#123", or names in any case.
// 0 when hInstance is not the program's or nothing matches.
HRSRC WINAPI FindResource(HINSTANCE hInstance, LPCSTR lpName, LPCSTR lpType);

// Loading the same resource again returns the same handle and counts the load.
HGLOBAL WINAPI LoadResource(HINSTANCE hInstance, HRSRC hResInfo);

// The resource's bytes (read-only), its lock count raised; NULL when the
// handle is not a loaded resource.
void FAR* WINAPI LockResource(HGLOBAL hResData);

// Nonzero while the resource stays locked, FALSE once its lock count is zero.
BOOL WINAPI UnlockResource(HGLOBAL hResData);

// As in Windows 3.1: FALSE when the load was released, nonzero when the
// handle was no loaded resource.
BOOL WINAPI FreeResource(HGLOBAL hResData);

DWORD WINAPI SizeofResource(HINSTANCE hInstance, HRSRC hResInfo);

// Copies string uID into lpBuffer, at most nBufferMax - 1 bytes and a
// terminating zero, never half a double-byte character. Returns the number of
// bytes copied, 0 for an empty or missing string (the buffer is left alone
// when no string of that block of 16 exists).
int WINAPI LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int nBufferMax);
