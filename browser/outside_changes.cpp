#include "browser/outside_changes.h"

#include <QTimer>
#include <algorithm>

namespace Browser {

void OutsideChanges::Post(const std::string& key, std::function<void()> change)
{
    if (holds_ == 0 && queued_.empty()) {
        change();
        return;
    }
    const auto same = std::find_if(queued_.begin(), queued_.end(),
                                   [&key](const auto& queued) { return queued.first == key; });
    if (same != queued_.end())
        same->second = std::move(change);
    else
        queued_.emplace_back(key, std::move(change));
}

void OutsideChanges::Release()
{
    // Not at once: the command that showed the box may still hold what a change would delete.
    // The event loop runs the changes after the command has returned to it.
    if (--holds_ == 0 && !queued_.empty() && !flushPlanned_) {
        flushPlanned_ = true;
        QTimer::singleShot(0, this, &OutsideChanges::Flush);
    }
}

void OutsideChanges::Flush()
{
    flushPlanned_ = false;
    // A box up again (a change's own, or one of a command run meanwhile): its end plans anew.
    while (holds_ == 0 && !queued_.empty()) {
        auto next = std::move(queued_.front());
        queued_.erase(queued_.begin());
        const Hold hold(*this); // what this change posts waits for it
        next.second();
    }
}

} // namespace Browser
