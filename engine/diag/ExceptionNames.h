#pragma once

#include <cstdint>

namespace hx::diag
{
struct ExceptionName
{
    std::uint32_t code;
    const char* name;
};

// The 20 exception codes a crash report names, in table order.
extern const ExceptionName kExceptionNames[20];

// The name of code ("EXCEPTION_ACCESS_VIOLATION" ...), or null for a code not in the table.
const char* FindExceptionName(std::uint32_t code);
} // namespace hx::diag
