/*
 * Maps exception codes to the names printed in a crash report by a linear search of a fixed table.
 * The names are string literals, so the returned pointer stays valid and needs no allocation or
 * freeing.
 */
#include "engine/diag/ExceptionNames.h"

#include "engine/platform/crash/CrashSignals.h"

namespace hx::diag
{
namespace c = platform::crash_code;

// The extern declaration in the header gives this const array external linkage. The size is part
// of that declaration too, so a new entry means changing both.
const ExceptionName kExceptionNames[20] = {
    {c::kAccessViolation, "EXCEPTION_ACCESS_VIOLATION"},
    {c::kArrayBoundsExceeded, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {c::kBreakpoint, "EXCEPTION_BREAKPOINT"},
    {c::kDatatypeMisalignment, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {c::kFltDenormalOperand, "EXCEPTION_FLT_DENORMAL_OPERAND"},
    {c::kFltDivideByZero, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
    {c::kFltInexactResult, "EXCEPTION_FLT_INEXACT_RESULT"},
    {c::kFltInvalidOperation, "EXCEPTION_FLT_INVALID_OPERATION"},
    {c::kFltOverflow, "EXCEPTION_FLT_OVERFLOW"},
    {c::kFltStackCheck, "EXCEPTION_FLT_STACK_CHECK"},
    {c::kFltUnderflow, "EXCEPTION_FLT_UNDERFLOW"},
    {c::kIllegalInstruction, "EXCEPTION_ILLEGAL_INSTRUCTION"},
    {c::kInPageError, "EXCEPTION_IN_PAGE_ERROR"},
    {c::kIntDivideByZero, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {c::kIntOverflow, "EXCEPTION_INT_OVERFLOW"},
    {c::kInvalidDisposition, "EXCEPTION_INVALID_DISPOSITION"},
    {c::kNoncontinuableException, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
    {c::kPrivInstruction, "EXCEPTION_PRIV_INSTRUCTION"},
    {c::kSingleStep, "EXCEPTION_SINGLE_STEP"},
    {c::kStackOverflow, "EXCEPTION_STACK_OVERFLOW"},
};

const char* FindExceptionName(std::uint32_t code)
{
    for (const ExceptionName& entry : kExceptionNames)
    {
        if (entry.code == code)
        {
            return entry.name;
        }
    }
    // BuildCrashReport takes null as its cue for the "Unknown exception" line.
    return nullptr;
}
} // namespace hx::diag
