#pragma once

#include <cstddef>
#include <cstdint>

namespace hx
{
// A chain of equally sized blocks from the heap. Allocations are packed back to back with no
// alignment padding and are never freed one by one; the whole chain goes at once with FreeAll.
// Each block offers block size - 8 bytes of data (the header's share on the original layout); the
// wider 64-bit header is kept in front of that so the rule holds unchanged. Not thread-safe.
class CBlockArena
{
public:
    CBlockArena() = default;
    ~CBlockArena() { FreeAll(); }
    CBlockArena(const CBlockArena&) = delete;
    CBlockArena& operator=(const CBlockArena&) = delete;

    // byteCount bytes from the first block with room (a new block appended when none has);
    // null when byteCount exceeds blockSize - 8. Every call on one arena uses the same blockSize.
    void* Allocate(std::uint32_t blockSize, std::uint32_t byteCount);
    // Frees every block; earlier results dangle afterwards.
    void FreeAll();

    bool Empty() const { return m_Head == nullptr; }

private:
    struct Block
    {
        Block* next;
        std::uint32_t free;
    };
    static Block* NewBlock(std::uint32_t blockSize);
    static unsigned char* DataOf(Block* block);

    Block* m_Head = nullptr;
};

// Bytes from the string pool's process-wide arena (65536-byte blocks). Main thread only.
void* ArenaAlloc(std::uint32_t byteCount);
} // namespace hx
