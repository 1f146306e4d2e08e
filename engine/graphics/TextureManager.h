#pragma once

#include "engine/graphics/Image.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureList.h"
#include "engine/misc/imagelib/FileViewSource.h"
#include "engine/misc/imagelib/ImageBuffer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace hx
{

namespace platform::gpu
{
class CGpuDevice;
}
class CResourcesTable;

// Owns every texture of the game: one per surface of the resources table and one image handle per
// named image, plus textures made by code. Device textures are made and their files decoded on first
// use; above the high memory mark the least recently used evictable textures are dropped until the
// count is at the low mark, and come back on their next use. Main thread only.
class CTextureManager
{
public:
    static constexpr uint32_t kHighMark = 134217728; // 128 MiB
    static constexpr uint32_t kLowMark = 100663296;  // 96 MiB

    // Created on first use, never destroyed: it outlives every application of the process.
    static CTextureManager& Instance();

    CTextureManager();
    ~CTextureManager();
    CTextureManager(const CTextureManager&) = delete;
    CTextureManager& operator=(const CTextureManager&) = delete;

    void SetOnDemand(uint8_t onDemand) { m_OnDemand = onDemand; }
    void CreateTextureInfo(const CResourcesTable& table);
    // Lets the table go before it is released (an application's shutdown): the handles stay where
    // they are, emptied, so whatever still points at one draws nothing rather than reading a former
    // table, and the next CreateTextureInfo fills the same handles again. The surfaces' textures go.
    void ReleaseTextureInfo();
    bool IsInfoCreated() const { return m_InfoCreated; }
    // Counts the tables made into images: a holder of image handles looks them up again when it
    // changed, as handles of an earlier table may be gone and names missing then may be there now.
    uint32_t GetInfoGeneration() const { return m_InfoGeneration; }
    CImage* GetImage(const char* name);
    CTexture* CreateTexture(uint32_t width, uint32_t height);
    void PurgeUnused();
    CTexture* FindTexture(const platform::gpu::CGpuTexture* texture);
    void ReleaseRenderTargets();
    void ReleaseAllTextures();
    void LoadSurface(CTexture& texture);
    void AddMemory(uint32_t bytes);
    void SubtractMemory(uint32_t bytes);
    void Evict();
    // All loading happens on first use; nothing waits here.
    void ProcessLoadQueue() {}

    // What the manager runs on. The renderer hands over its device when it has one (and null when it
    // lets it go); files come through the pack file system's views.
    void SetDevice(platform::gpu::CGpuDevice* device);
    platform::gpu::CGpuDevice* GetDevice() const { return m_Device; }
    void SetFileSource(misc::imagelib::CFileViewSource* files) { m_Files = files; }
    misc::imagelib::CFileViewSource* GetFileSource() const { return m_Files; }
    // The frame time that stamps uses; the engine clock's published time by default.
    void SetStampSource(std::function<uint32_t()> source) { m_StampSource = std::move(source); }
    uint32_t CurrentStamp() const;
    void SetMemoryMarks(uint32_t high, uint32_t low);

    uint32_t GetMemoryInUse() const { return m_MemoryInUse; }
    CTexture* GetUsageHead() const { return m_UsageHead; }
    CTexture* GetUsageTail() const { return m_UsageTail; }
    CTextureList& GetTextureList() { return m_List; }
    size_t GetImageCount() const { return m_Images.size(); }
    CImage* GetImageByNumber(size_t number) { return number < m_Images.size() ? &m_Images[number] : nullptr; }

private:
    friend class CTexture;
    void LinkAtTail(CTexture& texture);
    void Unlink(CTexture& texture);
    bool LoadPvrSurface(CTexture& texture, const char* path);
    bool LoadImageSurface(CTexture& texture, const char* path);

    CTextureList m_List;
    uint8_t m_OnDemand = 1;
    bool m_InfoCreated = false;
    uint32_t m_InfoGeneration = 0;
    const CResourcesTable* m_Table = nullptr;
    std::vector<CImage> m_Images;
    uint32_t m_MemoryInUse = 0;
    uint32_t m_HighMark = kHighMark;
    uint32_t m_LowMark = kLowMark;
    CTexture* m_UsageHead = nullptr; // least recently used
    CTexture* m_UsageTail = nullptr;
    platform::gpu::CGpuDevice* m_Device = nullptr;
    misc::imagelib::CFileViewSource* m_Files = nullptr;
    std::function<uint32_t()> m_StampSource;
    bool m_Evicting = false;
    // Decoded files pass through here on their way to the device; kept between loads so a fresh
    // block is not faulted in for every picture. Nothing points into it once an upload returns.
    ImageBuffer m_DecodeScratch;
};

} // namespace hx
