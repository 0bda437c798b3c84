#include "gdi/display.h"

namespace win16::gdi {
namespace {

SIZE& Current() {
    static SIZE size{1024, 768};
    return size;
}

}  // namespace

SIZE DisplaySize() { return Current(); }

void SetDisplaySize(SIZE size) {
    if (size.cx > 0 && size.cy > 0) Current() = size;
}

}  // namespace win16::gdi
