#pragma once

#include <string>
#include <vector>

#include "platform/registry.h"

namespace Fakes {

// Starts nothing; remembers what it was asked to start and answers as told.
class RecordingStarter : public Platform::ProgramStarter
{
public:
    bool Works = true;
    std::vector<std::string> Started;
    bool Start(const std::string& path) override
    {
        Started.push_back(path);
        return Works;
    }
};

} // namespace Fakes
