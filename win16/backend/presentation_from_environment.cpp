#include "backend/presentation_from_environment.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "backend/headless/headless_presentation.h"
#include "backend/x11/x11_open.h"
#include "kernel/module_state.h"

namespace win16::user {
namespace {

int ScaleFromEnvironment() {
    const char* scale = std::getenv("NOZOS_SCALE");
    if (scale == nullptr) return 0;
    if (std::strcmp(scale, "1") == 0) return 1;
    if (std::strcmp(scale, "2") == 0) return 2;
    if (std::strcmp(scale, "3") == 0) return 3;
    return 0;
}

}  // namespace

std::unique_ptr<Presentation> PresentationFromEnvironment() {
    const char* choice = std::getenv("NOZOS_DISPLAY");
    const char* display = std::getenv("DISPLAY");
    const bool wanted = !(choice != nullptr && std::strcmp(choice, "none") == 0) && display != nullptr && *display != '\0';
    if (wanted) {
        if (std::unique_ptr<Presentation> x11 = x11::OpenX11Presentation(display, ScaleFromEnvironment())) return x11;
        std::fprintf(stderr, "%s: cannot open the X display \"%s\"; running without one\n", kernel::ModuleName().c_str(), display);
    }
    return std::make_unique<headless::HeadlessPresentation>();
}

}  // namespace win16::user
