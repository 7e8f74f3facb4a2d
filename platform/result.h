#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace Platform {

// Why something could not be done, in every layer: a file or an edit that cannot be what was
// asked of it, a disk that failed, a user who stopped the work. Its kind chooses the box the
// windows show (Commands::ShowFailure) and the line quorvant-tool prints; both say
// Assembler::FailureText's words.
struct Failure
{
    enum class Kind {
        UnsupportedFormat, // a picture file of a kind, or a size, this program does not read
        Damaged,           // headers that contradict themselves or the file's size
        PartlyTransparent, // a PNG with a pixel neither opaque nor fully transparent
        Incomplete,        // a picture with gaps: steps of its read were passed over
        NotATile,          // no 96 x 72 tile of 8 or 24 bits, or no tile at all
        GridFull,          // the grid holds its 132 tiles
        NotRippable,       // no tileset that can be cut into tiles
        NotOpenable,       // no tileset the Assembler can take into its grid
        NotToBeWritten,    // a name whose file must not be written (the source itself, none)
        NoPalette,         // a file that gives no palette to use
        Recipe,            // a recipe that cannot be read or used, for the reason given
        CannotBeDone,      // a request that cannot be carried out, for the reason given
        Disk,              // the disk failed: DiskNumber is its number in the disk-error table
        Cancelled,         // the user stopped the work
        BadCommandLine,    // quorvant-tool was given a command line it does not take
    };

    Failure() = default;
    Failure(Kind what, std::string reason, std::string path = {}, int diskNumber = 0)
        : What(what), Reason(std::move(reason)), Path(std::move(path)), DiskNumber(diskNumber)
    {}

    Kind What = Kind::Damaged;
    std::string Reason; // why, in words, without the file's name
    std::string Path;   // the file or folder concerned; empty when there is none
    int DiskNumber = 0; // for a Disk failure, its number in the disk-error table
    bool Told = false;  // already put to the user (by the disk-error policy): not to be told again

    static Failure Disk(int number, std::string description, std::string path = {})
    {
        return {Kind::Disk, std::move(description), std::move(path), number};
    }

    friend bool operator==(const Failure&, const Failure&) = default;
};

// A value, or the failure that stopped it; modelled on SerenityOS's ErrorOr. Test it (it converts
// to bool), then take Value() or Error(); TRY passes a failure on to the caller.
template<typename T> class [[nodiscard]] Result
{
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool Ok() const { return state_.index() == 0; }
    explicit operator bool() const { return Ok(); }

    T& Value() &
    {
        assert(Ok());
        return std::get<0>(state_);
    }
    const T& Value() const&
    {
        assert(Ok());
        return std::get<0>(state_);
    }
    T&& Value() &&
    {
        assert(Ok());
        return std::get<0>(std::move(state_));
    }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }

    const Failure& Error() const
    {
        assert(!Ok());
        return std::get<1>(state_);
    }
    Failure ReleaseError() { return std::get<1>(std::move(state_)); }
    T ReleaseValue() { return std::get<0>(std::move(state_)); }

private:
    std::variant<T, Failure> state_;
};

template<> class [[nodiscard]] Result<void>
{
public:
    Result() = default;
    Result(Failure failure) : failure_(std::move(failure)) {}

    bool Ok() const { return !failure_; }
    explicit operator bool() const { return Ok(); }

    const Failure& Error() const
    {
        assert(!Ok());
        return *failure_;
    }
    Failure ReleaseError() { return std::move(*failure_); }
    void ReleaseValue() {}

private:
    std::optional<Failure> failure_;
};

// Whether `result` failed for this kind of reason.
template<typename T> bool FailedWith(const Result<T>& result, Failure::Kind kind)
{
    return !result && result.Error().What == kind;
}

} // namespace Platform

// Evaluates a Result; on a failure, returns it from the calling function, else gives its value.
#define TRY(expression)                                                                            \
    ({                                                                                             \
        auto tryResult_ = (expression);                                                            \
        if (!tryResult_)                                                                           \
            return tryResult_.ReleaseError();                                                      \
        tryResult_.ReleaseValue();                                                                 \
    })
