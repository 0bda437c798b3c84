// FindResource and the functions that load, lock and free what it finds.
#include "win16/resource.h"

#include "kernel/module.h"
#include "kernel/resource_handles.h"

HRSRC WINAPI FindResource(HINSTANCE hInstance, LPCSTR lpName, LPCSTR lpType) {
    return win16::ResourceHandleFor(win16::FindResourceEntry(hInstance, lpName, lpType));
}

HGLOBAL WINAPI LoadResource(HINSTANCE hInstance, HRSRC hResInfo) {
    if (hInstance != win16::kAppInstance) return 0;
    return win16::LoadResourceHandle(hResInfo);
}

void FAR* WINAPI LockResource(HGLOBAL hResData) {
    return win16::LockResourceHandle(hResData);
}

BOOL WINAPI UnlockResource(HGLOBAL hResData) { return win16::UnlockResourceHandle(hResData) ? TRUE : FALSE; }

BOOL WINAPI FreeResource(HGLOBAL hResData) { return win16::FreeResourceHandle(hResData) ? FALSE : TRUE; }

DWORD WINAPI SizeofResource(HINSTANCE hInstance, HRSRC hResInfo) {
    if (hInstance != win16::kAppInstance) return 0;
    const win16::ResourceEntry* entry = win16::ResourceEntryFor(hResInfo);
    return entry == nullptr ? 0 : entry->size;
}
