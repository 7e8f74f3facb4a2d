/*
 * Brings the followed files in step with the workshop's sources: followers of dropped files are
 * erased, and only paths not yet followed get a new one.
 */
#include "app/source_watch.h"

void SourceWatch::Update()
{
    const std::set<std::string> sources = workshop_.SourceFiles();
    for (auto at = followed_.begin(); at != followed_.end();)
        at = sources.contains(at->first) ? std::next(at) : followed_.erase(at);
    for (const std::string& path : sources) {
        if (followed_.contains(path))
            continue;
        // The flag says whether the file is gone.
        auto follower = make_([this, path] { workshop_.SourceChanged(path, false); },
                              [this, path] { workshop_.SourceChanged(path, true); });
        follower->Follow(path);
        followed_.emplace(path, std::move(follower));
    }
}
