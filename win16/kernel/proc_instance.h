// Book-keeping of callback instances (MakeProcInstance), so that a test
// can see that a program freed every instance it made.
#pragma once

#include <cstddef>

namespace win16::kernel {

// Instances made and not yet freed since the module started.
size_t LiveProcInstances();
// FreeProcInstance calls for something that was not a live instance.
size_t UnmatchedProcInstanceFrees();
// Starts both counts again from zero.
void ResetProcInstances();

}  // namespace win16::kernel
