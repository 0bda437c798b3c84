// The accessibility bus's names for USER's accessible objects: their paths,
// and the numbers and words of their roles and states.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "user/accessibility/accessible.h"

namespace win16::atspi {

constexpr const char* kPathPrefix = "/org/a11y/atspi/accessible/";
constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";
constexpr const char* kNullPath = "/org/a11y/atspi/null";

std::string PathOf(const user::AccessibleRef& object);
std::optional<user::AccessibleRef> ObjectAt(std::string_view path);

uint32_t RoleNumber(user::AccessibleRole role);
std::string RoleName(user::AccessibleRole role);

// The two words of a state set, as GetState answers.
struct StateWords {
    uint32_t low = 0;
    uint32_t high = 0;
};
StateWords StateSet(const user::AccessibleStates& states);
// The state's name in a state-changed event ("checked"), as readers
// listen for it.
const char* StateEventName(user::AccessibleState state);

}  // namespace win16::atspi
