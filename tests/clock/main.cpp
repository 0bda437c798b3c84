// The clock's state is the program's global state, so every test needs a
// process of its own. CTest runs them one by one already; run directly,
// this main runs each selected test in a child process of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kChildMark = "NOZOS_CLOCK_TEST_CHILD";

// The tests that the command line selects, as gtest itself lists them.
std::string SelfPath() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

std::vector<std::string> SelectedTests(const std::string& filter) {
    std::vector<std::string> names;
    const std::string command = "'" + SelfPath() + "' --gtest_list_tests '--gtest_filter=" + filter + "'";
    FILE* list = popen(command.c_str(), "r");
    if (list == nullptr) return names;
    char line[512];
    std::string suite;
    while (std::fgets(line, sizeof line, list) != nullptr) {
        std::string text(line);
        text = text.substr(0, text.find_first_of("#\n"));
        while (!text.empty() && text.back() == ' ') text.pop_back();
        if (text.empty()) continue;
        if (text[0] != ' ')
            suite = text;
        else
            names.push_back(suite + text.substr(text.find_first_not_of(' ')));
    }
    pclose(list);
    return names;
}

int RunInChild(const char* self, const std::string& name) {
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string filter = "--gtest_filter=" + name;
        execl(self, self, filter.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (std::getenv(kChildMark) != nullptr || testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    setenv(kChildMark, "1", 1);
    const std::vector<std::string> tests = SelectedTests(testing::GTEST_FLAG(filter));
    if (tests.size() <= 1) return RUN_ALL_TESTS();

    std::vector<std::string> failed;
    for (const std::string& name : tests)
        if (RunInChild(SelfPath().c_str(), name) != 0) failed.push_back(name);
    std::printf("\n%zu tests, each in its own process: %zu failed\n", tests.size(), failed.size());
    for (const std::string& name : failed) std::printf("  FAILED %s\n", name.c_str());
    return failed.empty() ? 0 : 1;
}
