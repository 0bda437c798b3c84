// The desktop of a headless run: the windows a test says are there, and
// the activations asked for.
#include "backend/headless/headless_presentation.h"

namespace win16::headless {

std::unique_ptr<user::DesktopWindowReading> HeadlessPresentation::ReadDesktopWindows() {
    return std::make_unique<user::WholeDesktopWindows>(desktop_);
}

void HeadlessPresentation::ActivateDesktopWindow(uint64_t id) { activations_.push_back(id); }

}  // namespace win16::headless
