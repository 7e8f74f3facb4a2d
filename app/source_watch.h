#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/commands/workshop.h"
#include "browser/followed_file.h"

// The files the grid's tiles were read from, followed on disk: a file saved again or replaced
// by a rename, or one gone, is told to the workshop, which marks its tiles.
class SourceWatch
{
public:
    // Makes a follower that runs `changed` or `gone` as a command (Page::FollowFile).
    using Maker = std::function<std::unique_ptr<Browser::FollowedFile>(std::function<void()>,
                                                                       std::function<void()>)>;
    SourceWatch(Commands::Workshop& workshop, Maker make)
        : workshop_(workshop), make_(std::move(make))
    {}

    // Follows the files the grid's tiles come from now, and no others.
    void Update();
    std::size_t Followed() const { return followed_.size(); }

private:
    Commands::Workshop& workshop_;
    Maker make_;
    std::map<std::string, std::unique_ptr<Browser::FollowedFile>> followed_;
};
