// Strict alternation between the test's thread and the program's: only the
// side that holds the baton runs, so the single-threaded platform is never
// entered by both at once. Whatever one side writes before passing the
// baton, the other reads after taking it.
#pragma once

#include <condition_variable>
#include <mutex>

namespace win16::testing {

class Baton {
public:
    enum class Side { kTest, kProgram };

    // Gives the baton to the other side and waits until it comes back.
    void Pass(Side from);
    // Gives it to the other side for good (the program's thread ends).
    void Release(Side from);
    // Waits until `side` holds it.
    void Await(Side side);

private:
    static Side Other(Side side) { return side == Side::kTest ? Side::kProgram : Side::kTest; }

    std::mutex mutex_;
    std::condition_variable changed_;
    Side holder_ = Side::kTest;
};

}  // namespace win16::testing
