/*
 * Hands out bytes from a chain of malloc blocks, first fit: Allocate walks from the head, appends
 * a block when none has room, and carves from the front of the unused tail. A block's free count
 * is the only record of its use, so memory goes back in whole blocks.
 */
#include "engine/misc/BlockArena.h"

#include <cstdlib>
#include <new>

namespace hx
{
namespace
{
constexpr std::uint32_t kSpecHeader = 8;
constexpr std::uint32_t kPoolBlockSize = 65536;
} // namespace

CBlockArena::Block* CBlockArena::NewBlock(std::uint32_t blockSize)
{
    void* raw = std::malloc(sizeof(Block) + (blockSize - kSpecHeader));
    if (raw == nullptr)
    {
        return nullptr;
    }
    Block* block = new (raw) Block{nullptr, blockSize - kSpecHeader};
    return block;
}

unsigned char* CBlockArena::DataOf(Block* block)
{
    return reinterpret_cast<unsigned char*>(block) + sizeof(Block);
}

void* CBlockArena::Allocate(std::uint32_t blockSize, std::uint32_t byteCount)
{
    // The blockSize test comes first because the unsigned subtraction would wrap for a size under
    // 8.
    if (blockSize < kSpecHeader || byteCount > blockSize - kSpecHeader)
    {
        return nullptr;
    }
    const std::uint32_t dataSize = blockSize - kSpecHeader;
    if (m_Head == nullptr)
    {
        m_Head = NewBlock(blockSize);
        if (m_Head == nullptr)
        {
            return nullptr;
        }
    }
    Block* block = m_Head;
    while (block->free < byteCount)
    {
        if (block->next == nullptr)
        {
            block->next = NewBlock(blockSize);
            if (block->next == nullptr)
            {
                return nullptr;
            }
        }
        block = block->next;
    }
    // With 65536-byte blocks dataSize is 65528: after a first request of 100 bytes free is 65428,
    // so the next one starts at offset 100.
    unsigned char* at = DataOf(block) + (dataSize - block->free);
    block->free -= byteCount;
    return at;
}

void CBlockArena::FreeAll()
{
    Block* block = m_Head;
    while (block != nullptr)
    {
        // Read before the free, which takes the link with it.
        Block* next = block->next;
        std::free(block);
        block = next;
    }
    m_Head = nullptr;
}

void* ArenaAlloc(std::uint32_t byteCount)
{
    // Lives to the end of the process: pooled keys point into it.
    static CBlockArena* arena = new CBlockArena();
    return arena->Allocate(kPoolBlockSize, byteCount);
}
} // namespace hx
