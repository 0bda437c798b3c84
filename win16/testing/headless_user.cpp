#include "testing/headless_user.h"

#include <memory>

#include "user/windows/user_system.h"

namespace win16::testing {

ScriptedPresentation& StartHeadlessUser() {
    auto presentation = std::make_unique<ScriptedPresentation>();
    ScriptedPresentation& screen = *presentation;
    user::StartUser(user::UserConfig{std::move(presentation)});
    return screen;
}

}  // namespace win16::testing
