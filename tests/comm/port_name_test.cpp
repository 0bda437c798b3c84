#include <gtest/gtest.h>

#include "comm/port_name.h"
#include "comm_fixtures.h"

namespace {

using win16::comm::DevicePathOf;
using win16::comm::ParsePortName;

TEST(PortName, AcceptsComOneToNineInAnyCaseWithOptionalColon) {
    struct Case {
        const char* name;
        std::optional<int> number;
    };
    const Case cases[] = {
        {"COM1", 1}, {"com2", 2}, {"CoM9", 9}, {"COM5:", 5}, {"com3:", 3},
        {"COM0", std::nullopt}, {"COM10", std::nullopt}, {"COM1::", std::nullopt},
        {"COM", std::nullopt}, {"", std::nullopt}, {"COM 1", std::nullopt},
        {" COM1", std::nullopt}, {"COM1 ", std::nullopt}, {"LPT1", std::nullopt},
        {"AUX", std::nullopt}, {"COMA", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParsePortName(c.name), c.number) << '"' << c.name << '"';
    EXPECT_EQ(ParsePortName(nullptr), std::nullopt);
}

TEST(PortName, MapsToTtySUnlessTheEnvironmentNamesADevice) {
    comm_test::ScopedEnv unset1("NOZOS_COM1", std::nullopt);
    comm_test::ScopedEnv unset9("NOZOS_COM9", std::nullopt);
    EXPECT_EQ(DevicePathOf(1), "/dev/ttyS0");
    EXPECT_EQ(DevicePathOf(9), "/dev/ttyS8");
    {
        comm_test::ScopedEnv mapped("NOZOS_COM1", "/dev/ttyUSB0");
        EXPECT_EQ(DevicePathOf(1), "/dev/ttyUSB0");
        EXPECT_EQ(DevicePathOf(9), "/dev/ttyS8");
    }
    // Read at every call: the mapping is gone with the variable.
    EXPECT_EQ(DevicePathOf(1), "/dev/ttyS0");
    comm_test::ScopedEnv empty("NOZOS_COM9", "");
    EXPECT_EQ(DevicePathOf(9), "/dev/ttyS8");
}

}  // namespace
