// Whether another process has a device open, as /proc shows it.
#pragma once

#include <sys/types.h>

namespace win16::comm {

// True when a process other than this one holds a descriptor on the
// character device `device`. Only the processes whose descriptors this one
// may read are seen: the user's own (every process for the superuser), in
// this process's view of /proc.
bool HeldOpenByAnotherProcess(dev_t device);

}  // namespace win16::comm
