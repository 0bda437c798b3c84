#include "app/program.h"

HINSTANCE hInst;
HWND      MainWindow;
char      ProductCaption[PRODUCT_CAPTION_SIZE];

// The name part of a path: what follows its last backslash or colon.
static LPSTR FileNameOf(LPSTR path) {
    LPSTR name = path;
    for (LPSTR p = path; *p != '\0'; p = AnsiNext(p))
        if (*p == '\\' || *p == ':') name = p + 1;
    return name;
}

// A file of the program's beside the program file, whatever that file is
// called and however deep it lies. FALSE when the system cannot name the
// program file, names it only in part, or the path does not fit `size`.
BOOL ProgramFilePath(LPSTR path, int size, LPCSTR name, LPCSTR ext) {
    char modulePath[FULL_PATH_SIZE];
    int length = GetModuleFileName(hInst, modulePath, sizeof(modulePath));
    if (length <= 0 || length >= (int)sizeof(modulePath) - 1) return FALSE;
    LPSTR fileName = FileNameOf(modulePath);
    if ((int)(fileName - modulePath) + lstrlen(name) + lstrlen(ext) >= size) return FALSE;
    lstrcpy(fileName, name);
    lstrcat(fileName, ext);
    lstrcpy(path, modulePath);
    return TRUE;
}

// The same file in the Windows directory, where the program file cannot be
// named; `path` holds FULL_PATH_SIZE bytes, which any directory fits. Where
// even that directory cannot be named, the bare name, which the system
// looks for there itself.
void WindowsDirectoryFilePath(LPSTR path, LPCSTR name, LPCSTR ext) {
    UINT room = FULL_PATH_SIZE - 2 - lstrlen(name) - lstrlen(ext);
    UINT length = GetWindowsDirectory(path, room);
    if (length == 0 || length >= room)
        path[0] = '\0';
    else if (lstrlen(path) != 3 || path[2] != '\\')
        lstrcat(path, "\\");
    lstrcat(path, name);
    lstrcat(path, ext);
}
