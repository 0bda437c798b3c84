#include "kernel/task_block.h"

namespace win16::kernel {
namespace {

BlockingHook& Hook() {
    static BlockingHook hook = nullptr;
    return hook;
}

}  // namespace

void SetBeforeBlockingHook(BlockingHook hook) { Hook() = hook; }

void BeforeTaskBlocks() {
    if (BlockingHook hook = Hook()) hook();
}

}  // namespace win16::kernel
