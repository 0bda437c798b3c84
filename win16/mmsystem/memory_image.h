// What the sound service can learn about a memory image (a pointer to a
// RIFF file that a program passes with SND_MEMORY) from whoever knows the
// memory: the resource module, which stores the program's resources.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace win16 {

// The name of the resource that starts at a pointer, "" when unknown. The
// sound log writes it in place of the pointer.
void SetMemoryImageNamer(std::function<std::string(const void*)> namer);

namespace mmsystem {

// "<memory>" when no namer knows the pointer.
std::string MemoryImageName(const void* image);
// How many bytes may be read from a pointer: the size of the program's
// resource that starts there, 0 when unknown (the image's own RIFF header
// then gives its length).
size_t MemoryImageExtent(const void* image);

}  // namespace mmsystem
}  // namespace win16
