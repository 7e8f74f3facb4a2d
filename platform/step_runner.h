#pragma once

#include <functional>

namespace Platform {

// Runs one step of work that may fail with a Platform::FileError and says whether the step ran
// to its end (false: it failed and the failure was passed over). The windows pass the
// disk-error policy bound to their message boxes; work without a window passes RunStraight.
using StepRunner = std::function<bool(const std::function<void()>& step)>;

// Runs the step; a failure goes through to the caller.
inline bool RunStraight(const std::function<void()>& step)
{
    step();
    return true;
}

} // namespace Platform
