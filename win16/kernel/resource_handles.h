// The handles of resources: an HRSRC for each resource found, an HGLOBAL for
// each one loaded. Loads and locks are counted as Windows 3.1 counted them;
// a loaded resource's bytes are a writable copy, shared by its loads.
#pragma once

#include <span>

#include "kernel/resource_table.h"

namespace win16 {

// The same entry always gets the same handle; 0 when the handles run out.
HRSRC ResourceHandleFor(const ResourceEntry* entry);
const ResourceEntry* ResourceEntryFor(HRSRC resource);

// LoadResource: the first load makes the memory handle, later ones count.
HGLOBAL LoadResourceHandle(HRSRC resource);
// The bytes of a loaded resource, with its lock count raised; null otherwise.
BYTE* LockResourceHandle(HGLOBAL memory);
// Whether the resource is still locked afterwards.
bool UnlockResourceHandle(HGLOBAL memory);
// Whether the handle was a loaded resource (its load count is lowered; at
// zero the handle stops working until the next load).
bool FreeResourceHandle(HGLOBAL memory);

// Called when a table is withdrawn: its handles stop working.
void ForgetResourceHandles(std::span<const ResourceEntry> table);

// The entry whose loaded bytes begin at `data` (a locked resource); null
// when none does. Lets a service that is handed only the bytes tell which
// resource they are.
const ResourceEntry* FindResourceEntryAt(const void* data);

}  // namespace win16
