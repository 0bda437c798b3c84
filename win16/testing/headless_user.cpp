#include "testing/headless_user.h"

#include <memory>

#include "user/windows/user_system.h"

namespace win16::testing {

headless::HeadlessPresentation& StartHeadlessUser() {
    auto presentation = std::make_unique<headless::HeadlessPresentation>();
    headless::HeadlessPresentation& screen = *presentation;
    user::StartUser(user::UserConfig{std::move(presentation)});
    return screen;
}

}  // namespace win16::testing
