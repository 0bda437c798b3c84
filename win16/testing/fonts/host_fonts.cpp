// Test programs and benchmarks draw their text with the host's faces, as
// the program does once its start has plugged them in: linked as an object,
// this plugs them in before main.
#include "backend/freetype/freetype_backend.h"

namespace {

const bool plugged = (win16::gdi::SetHostRasterizer(win16::freetype::CreateRasterizer), true);

}  // namespace
