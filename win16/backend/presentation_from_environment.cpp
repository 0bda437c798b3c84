#include "backend/presentation_from_environment.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "backend/x11/x11_open.h"
#include "kernel/display_scope.h"
#include "kernel/module_state.h"
#include "user/headless/headless_presentation.h"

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
    if (const std::optional<std::string> display = kernel::WantedXDisplay()) {
        if (std::unique_ptr<Presentation> x11 = x11::OpenX11Presentation(display->c_str(), ScaleFromEnvironment())) return x11;
        std::fprintf(stderr, "%s: cannot open the X display \"%s\"; running without one\n", kernel::ModuleName().c_str(),
                     display->c_str());
    }
    return std::make_unique<HeadlessPresentation>();
}

}  // namespace win16::user
