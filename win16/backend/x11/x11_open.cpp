#include "backend/x11/x11_open.h"

#include "backend/x11/x11_presentation.h"

namespace win16::x11 {

std::unique_ptr<user::Presentation> OpenX11Presentation(const char* display_name, int scale) {
    return X11Presentation::Open(display_name, scale);
}

}  // namespace win16::x11
