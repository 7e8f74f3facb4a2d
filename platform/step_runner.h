#pragma once

#include <functional>
#include <new>
#include <optional>
#include <type_traits>

#include "platform/file_error.h"
#include "platform/result.h"

namespace Platform {

// Runs one step of work that may fail with a Platform::FileError, or return a failed Result, and
// gives the step's result: a failure is what stopped it (a Disk failure that the policy passed
// over, a cancel) or a refusal the step returned. The windows pass the disk-error policy bound to
// their message boxes; work without a window passes RunStraight. A step returns nothing or a
// Result<void>.
class StepRunner
{
public:
    using Step = std::function<Result<void>()>;
    using Policy = std::function<Result<void>(const Step& step)>;

    explicit StepRunner(Policy policy) : policy_(std::move(policy)) {}

    template<typename Work> Result<void> operator()(Work&& work) const
    {
        if constexpr (std::is_void_v<std::invoke_result_t<Work&>>)
            return policy_([&]() -> Result<void> {
                work();
                return {};
            });
        else
            return policy_([&]() -> Result<void> { return work(); });
    }

private:
    Policy policy_;
};

// Runs `step` once and gives its result; a FileError it throws comes back as the failure it
// carries, running out of memory as a Disk failure number 7.
inline Result<void> RunStep(const StepRunner::Step& step)
{
    try {
        return step();
    } catch (const FileError& error) {
        return error.Carried();
    } catch (const std::bad_alloc&) {
        return Failure::Disk(DiskError::OutOfMemory, "Out of memory");
    }
}

// Runs the step; a failure comes straight back to the caller.
inline const StepRunner RunStraight{[](const StepRunner::Step& step) { return RunStep(step); }};

template<typename T> struct IsResult : std::false_type
{};
template<typename T> struct IsResult<Result<T>> : std::true_type
{};

// Runs `work` once, straight, and gives its value (or the Result it returns) or the failure that
// stopped it.
template<typename Work> auto Attempt(Work&& work)
{
    using T = std::invoke_result_t<Work&>;
    if constexpr (std::is_void_v<T> || std::is_same_v<T, Result<void>>) {
        return RunStep([&]() -> Result<void> {
            if constexpr (std::is_void_v<T>) {
                work();
                return {};
            } else {
                return work();
            }
        });
    } else {
        using Value = std::conditional_t<IsResult<T>::value, T, Result<T>>;
        std::optional<Value> value;
        if (auto ran = RunStep([&]() -> Result<void> {
                value.emplace(work());
                return {};
            });
            !ran)
            return Value(ran.ReleaseError());
        return std::move(*value);
    }
}

} // namespace Platform
