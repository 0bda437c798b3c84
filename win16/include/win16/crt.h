// The C run-time functions of a Windows 3.1 program that deal with DOS
// paths and the time, working on this platform's drives (C: the home
// directory, Z: the root) and on its time source.
#pragma once

#include <time.h>

#include <ctime>

#include "win16/types.h"

#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256

// The working directory in DOS form ("C:\WORK"). With a NULL buffer one of
// at least `size` bytes is allocated with malloc. NULL when it does not fit
// or has no DOS spelling.
char* _getcwd(char* buffer, int size);
// 0, or -1 when the directory does not exist.
int _chdir(const char* dirname);
// Drives are numbered 1 = A: ... 26 = Z:.
int _getdrive(void);
// 0, or -1 for a drive that does not exist.
int _chdrive(int drive);

// Splits a path into drive ("C:"), directory (with its trailing
// backslash), name and extension (with its dot); any part may be NULL.
// The second byte of a double-byte character is never a separator.
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);
// Joins the parts, adding the ':', a backslash after the directory and the
// extension's dot where they are missing.
void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext);

#define _A_NORMAL 0x00
#define _A_RDONLY 0x01
#define _A_HIDDEN 0x02
#define _A_SYSTEM 0x04
#define _A_VOLID 0x08
#define _A_SUBDIR 0x10
#define _A_ARCH 0x20

// One file found. `name` is the file's own name (not cut to 8.3); names
// that code page 932 cannot spell are never found.
struct find_t {
    char reserved[21];  // which search this is
    char attrib;
    unsigned wr_time;  // DOS packed: hours << 11 | minutes << 5 | seconds / 2
    unsigned wr_date;  // DOS packed: (year - 1980) << 9 | month << 5 | day
    long size;
    char name[_MAX_PATH];
};

// Finds the files that match the last component of `path` (* and ?,
// case ignored). Ordinary files always match; directories, hidden and
// system files only when `attrib` asks for them. 0 on success, else a DOS
// error (2: nothing found).
unsigned _dos_findfirst(const char* path, unsigned attrib, struct find_t* fileinfo);
// The next file of the same search; 18 when there are no more.
unsigned _dos_findnext(struct find_t* fileinfo);

// time and localtime as the platform provides them: they read the
// platform's clock, which a test or the fake-time setting may have moved.
time_t win16_time(time_t* timer);
struct tm* win16_localtime(const time_t* timer);

#define time(t) win16_time(t)
#define localtime(t) win16_localtime(t)
