#pragma once

#include "platform/registry.h"

namespace Platform {

// Windows' registry, read only: keys opened with KEY_READ, strings read as UTF-16 and handed on in
// UTF-8.
class WindowsRegistry : public Registry
{
public:
    bool OpenForReading(Root root, const std::string& key) override;
    std::optional<Value> ReadValue(Root root, const std::string& key, const std::string& valueName,
                                   std::size_t bufferSize) override;
};

// Starts a program through CreateProcess, in a normal window.
class WindowsProgramStarter : public ProgramStarter
{
public:
    bool Start(const std::string& path) override;
};

} // namespace Platform
