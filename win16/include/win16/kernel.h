// KERNEL: profile files, the module and task, callback instances, memory
// and the string functions, as a Windows 3.1 program calls them.
#pragma once

#include "win16/types.h"

// Private profile files (INI). Sections and keys match without regard to
// the case of ASCII letters. A file name without a directory lies in the
// Windows directory.
//
// A value is the rest of its line after '=', surrounding blanks dropped.
// GetPrivateProfileInt reads an optional '-' and the leading decimal digits
// (none gives 0; an empty value gives the default), taken as a signed
// 16-bit number that is returned sign-extended, so "-1" and "65535" both
// read as (UINT)-1.
UINT GetPrivateProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault, LPCSTR lpszFilename);
// Copies the value, or the default, cut to at most cbReturnBuffer - 1 bytes
// on a character boundary; returns the bytes copied. A NULL entry lists the
// section's key names (a NULL section the section names), each ending in
// a zero and the list in a second zero.
int GetPrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault, LPSTR lpszReturnBuffer,
                            int cbReturnBuffer, LPCSTR lpszFilename);
// Every key of the section as "key=value" (the value as a read gives it),
// each ending in a zero and the list in a second one, cut as the lists
// above are. Not in Windows 3.1: later Windows versions have it, and it
// tells in one call whether any value of a section changed.
int GetPrivateProfileSection(LPCSTR lpszSection, LPSTR lpszReturnBuffer, int cbReturnBuffer, LPCSTR lpszFilename);
// Creates the file and the section when needed. A NULL string deletes the
// key, a NULL entry the whole section. Nonzero when the file on disk holds
// the change.
BOOL WritePrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszString, LPCSTR lpszFilename);

// The same on WIN.INI in the Windows directory.
UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
int GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault, LPSTR lpszReturnBuffer,
                     int cbReturnBuffer);
BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszString);

// The running program's module: its handle when lpszModuleName names it
// (directory and extension optional, case ignored) or is NULL, else 0.
HMODULE GetModuleHandle(LPCSTR lpszModuleName);
// The DOS path of the program file, cut to cbFileName - 1 bytes; 0 when
// there is none or hInst is not the program's.
int GetModuleFileName(HINSTANCE hInst, LPSTR lpszFileName, int cbFileName);
// The per-user directory that stands for the Windows directory (created
// when missing). Return values as in Windows: the length copied, or the
// size needed when cbSysPath is too small, or 0.
UINT GetWindowsDirectory(LPSTR lpszSysPath, UINT cbSysPath);
// The same directory.
UINT GetSystemDirectory(LPSTR lpszSysPath, UINT cbSysPath);

HTASK GetCurrentTask(void);
// Gives free memory back to the system; returns the bytes free.
DWORD GlobalCompact(DWORD dwMinFree);

// A callback instance for a window, dialog or enumeration procedure. Each
// one made must be freed.
FARPROC MakeProcInstance(FARPROC lpProc, HINSTANCE hInst);
void FreeProcInstance(FARPROC lpProc);

// Strings in code page 932. lstrcmp compares bytes; lstrcmpi ignores the
// case of ASCII letters only.
LPSTR lstrcpy(LPSTR lpszString1, LPCSTR lpszString2);
LPSTR lstrcat(LPSTR lpszString1, LPCSTR lpszString2);
// At most cchString1 - 1 bytes and the terminator, never half a double-byte
// character.
LPSTR lstrcpyn(LPSTR lpszString1, LPCSTR lpszString2, int cchString1);
int lstrlen(LPCSTR lpszString);
int lstrcmp(LPCSTR lpszString1, LPCSTR lpszString2);
int lstrcmpi(LPCSTR lpszString1, LPCSTR lpszString2);
// The next character (the end stays the end) and the previous one (the
// start stays the start).
LPSTR AnsiNext(LPCSTR lpchCurrentChar);
LPSTR AnsiPrev(LPCSTR lpchStart, LPCSTR lpchCurrentChar);
BOOL IsDBCSLeadByte(BYTE bTestChar);
