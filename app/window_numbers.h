#pragma once

#include <cstdint>
#include <string>

// A count or a size as the window writes it, everywhere: thousands grouped as the desktop's
// language groups them ("166,966" in English). A Commands::NumberText.
std::string WindowNumber(std::int64_t number);
