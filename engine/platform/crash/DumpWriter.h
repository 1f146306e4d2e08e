#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/platform/crash/CrashSignals.h"

// Stands in for the minidump writer. Promises one dump file per crash, written from static buffers
// with plain system calls (no heap until the report text is built), so a stack overflow or a broken
// heap still leaves a dump. Sections that need nothing but the kernel come first; a crash while the
// report text is built still leaves them on disk.
//
// Dump file format, version 1. All numbers little-endian.
//
//   File header, 16 bytes:
//     char[8]  magic "HXCRASH" followed by one 0 byte
//     u32      version, 1
//     u32      header size, 16
//   Then sections until the end of the file, each:
//     u32      type (below)
//     u32      flags, 0
//     u64      payload size in bytes
//     payload
//
//   Type 1, signal (payload 40 bytes):
//     i32 signal number, i32 signal code, u32 exception code, u32 thread id,
//     u64 fault address, u64 instruction address, u64 stack pointer
//   Type 2, registers:
//     u32 count, u32 0, then count entries of { char[8] name (0-padded), u64 value }
//   Type 3, modules: the process's memory map as text, one mapping per line:
//     "start-end perms offset device inode path" (the kernel's /proc/self/maps)
//   Type 4, stack: u64 address of the first byte, then the raw bytes of the crashing thread's
//     stack from the stack pointer upward (at most 64 KiB, never past the stack's mapping)
//   Type 5, report: UTF-8 text: the exception line, an empty line, then one line per frame
//
// Readers skip section types they do not know.

namespace hx::platform
{
namespace dump_section
{
constexpr std::uint32_t kSignal = 1;
constexpr std::uint32_t kRegisters = 2;
constexpr std::uint32_t kModules = 3;
constexpr std::uint32_t kStack = 4;
constexpr std::uint32_t kReport = 5;
} // namespace dump_section

constexpr std::size_t kDumpHeaderSize = 16;
constexpr std::size_t kDumpSectionHeaderSize = 16;
constexpr std::size_t kDumpSignalPayloadSize = 40;
constexpr std::size_t kDumpStackLimit = 64 * 1024;
constexpr std::size_t kDumpReportCapacity = 64 * 1024;

// Fills buffer (capacity bytes) with the report text and returns its length. Runs inside the
// crash handler after the other sections are on disk.
using DumpReportBuilder = std::size_t (*)(const CrashContext& context, char* buffer, std::size_t capacity);

// Creates (or replaces) the file at path (UTF-8) and writes the dump. Only for use inside the crash
// callback: it shares static buffers and is not reentrant. False when the file cannot be created.
bool WriteCrashDump(const char* path, const CrashContext& context, DumpReportBuilder buildReport);
} // namespace hx::platform
