// The fixture files beside good.rc, read as the tests compare them with
// what the compiled resources hold.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

inline std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(RC_FIXTURE_DIR) + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
