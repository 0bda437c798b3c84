// What a task finishes before it blocks outside its message loop (in a
// synchronous sound): the loop would have done it before waiting, and the
// user must not wait for it. USER hangs the showing of what was drawn here,
// so that a window's pixels reach the screen at once, as Windows drew them,
// even when the program holds its DC through the block.
#pragma once

namespace win16::kernel {

using BlockingHook = void (*)();

// One hook at a time (USER's); null takes it away.
void SetBeforeBlockingHook(BlockingHook hook);

// Runs the hook, if any; called on the program's thread.
void BeforeTaskBlocks();

}  // namespace win16::kernel
