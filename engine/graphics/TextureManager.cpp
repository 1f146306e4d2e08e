/*
 * Ties the resource table's surfaces and images to textures, fills them from files on demand and
 * keeps their memory within bounds. CreateTextureInfo builds a texture per surface and a handle
 * per image without touching the device; the first use of a texture arrives at LoadSurface, which
 * creates and fills it. Creation reports its bytes to AddMemory, which may evict the least
 * recently used textures. The table must stay alive until ReleaseTextureInfo, since textures and
 * handles point into it.
 */
#include "engine/graphics/TextureManager.h"

#include "engine/core/Log.h"
#include "engine/core/TimeSystem.h"
#include "engine/graphics/PackFileViews.h"
#include "engine/graphics/PvrTexture.h"
#include "engine/graphics/ResourcesTable.h"
#include "engine/misc/NameLookups.h"
#include "engine/misc/imagelib/ImageFile.h"
#include "engine/misc/imagelib/PvrContainer.h"

#include <chrono>
#include <cstring>
#include <string>

namespace hx
{

CTextureManager& CTextureManager::Instance()
{
    static CTextureManager* manager = []
    {
        auto* created = new CTextureManager(); // lives to the end of the process
        created->SetFileSource(&CPackFileViews::Instance());
        return created;
    }();
    return *manager;
}

CTextureManager::CTextureManager() : m_List(*this) {}

CTextureManager::~CTextureManager()
{
    // Handles go before the textures they refer to. The textures are cleared here by hand because
    // their destructors still call SubtractMemory and Unlink on this manager.
    m_Images.clear();
    m_List.Textures().clear();
}

uint32_t CTextureManager::CurrentStamp() const
{
    // CTexture compares stamps only for equality, so a source just has to return a different value
    // for each frame.
    return m_StampSource ? m_StampSource() : CTimeSystem::GetPublishedTime();
}

void CTextureManager::SetMemoryMarks(uint32_t high, uint32_t low)
{
    // New marks evict nothing by themselves; the next AddMemory applies them.
    m_HighMark = high;
    m_LowMark = low;
}

void CTextureManager::SetDevice(platform::gpu::CGpuDevice* device)
{
    if (device != m_Device)
    {
        m_List.ReleaseAll(); // textures of another device cannot be used with this one
        m_DecodeScratch.Clear();
    }
    m_Device = device;
}

void CTextureManager::CreateTextureInfo(const CResourcesTable& table)
{
    // Runs once per table: another call does nothing until ReleaseTextureInfo.
    if (m_InfoCreated || !table.IsLoaded())
        return;
    const auto start = std::chrono::steady_clock::now();
    m_Table = &table;
    const uint32_t surfaces = table.GetSurfaceCount();
    // Both vectors are indexed by surface number, which is how the image loop below finds an
    // image's texture.
    std::vector<CTexture*> textures(surfaces, nullptr);
    std::vector<bool> sizedFromFile(surfaces, false);
    for (uint32_t k = 0; k < surfaces; ++k)
    {
        const SurfaceRecord& surface = *table.GetSurface(k);
        const uint8_t stored = uint8_t(surface.m_Flags);
        // On-demand mode makes each surface texture evictable; otherwise the stored flags decide.
        const uint8_t flags = m_OnDemand ? uint8_t(stored | kTextureEvictable | kTextureWaiting) : stored;
        uint16_t width = surface.m_Width;
        uint16_t height = surface.m_Height;
        uint8_t format = uint8_t(surface.m_Format);
        const std::string path(surface.m_Path.View());
        // The table's size holds unless the file may differ from it: a language version exists or
        // the surface asks for the file's size. kSurfaceKeepStored overrules both.
        if (!(stored & kSurfaceKeepStored) &&
            ((m_Files && m_Files->HasLanguageVersion(path)) || (stored & kSurfaceSizeFromFile)))
        {
            uint32_t w = 0;
            uint32_t h = 0;
            uint8_t f = 1;
            // ReadImageSize reports no format, so f stays 1, the one format LoadImageSurface
            // accepts.
            const bool ok = m_Files && (path.find(".pvr") != std::string::npos
                                            ? ReadPvrInfo(*m_Files, path, w, h, f)
                                            : misc::imagelib::ReadImageSize(*m_Files, path, w, h));
            // Sizes are kept in 16 bits. A surface that fails here gets 0x0, which
            // CreateD3DTexture refuses later.
            if (!ok || w > 65535 || h > 65535)
            {
                CLog::Instance().Write("texman", kLogError, "Cannot load surface dimensions: \"%s\"",
                                       path.c_str());
                w = h = 0;
            }
            width = uint16_t(w);
            height = uint16_t(h);
            format = f;
            sizedFromFile[k] = true;
        }
        CTexture* texture = m_List.Add(width, height, flags);
        texture->SetFormat(format);
        texture->SetSurface(&surface);
        textures[k] = texture;
    }

    const uint32_t images = table.GetImageCount();
    // In place when the count fits: a second application in the process gets the handles the first
    // had, so nothing that outlived it points at freed memory.
    m_Images.assign(images, CImage());
    for (uint32_t k = 0; k < images; ++k)
    {
        const ImageInfo* info = table.ImageAt(*table.GetIndexRecord(k));
        // Handles follow the order of the index records, because GetImage uses the image number as
        // the position in m_Images.
        CImage& handle = m_Images[k];
        const int surfaceIndex = table.SurfaceIndexAt(info->m_SurfaceOffset);
        // An image whose path names no surface keeps its description but has no texture.
        CTexture* texture = surfaceIndex < 0 ? nullptr : textures[size_t(surfaceIndex)];
        handle.SetTexture(texture);
        // The table's frames may not fit a size taken from the file, so such an image becomes one
        // frame covering the texture. The flag test also covers surfaces that kept their stored
        // size.
        if (texture && (sizedFromFile[size_t(surfaceIndex)] || (texture->GetFlags() & kSurfaceSizeFromFile)))
        {
            // A "_2!" path reports half the texture's size: 512x256 gives a 256x128 image.
            const bool half =
                table.GetSurface(uint32_t(surfaceIndex))->m_Path.View().find("_2!") != std::string::npos;
            handle.SetSingleFrameInfo(info->m_Id,
                                      uint16_t(half ? texture->GetWidth() / 2 : texture->GetWidth()),
                                      uint16_t(half ? texture->GetHeight() / 2 : texture->GetHeight()));
        }
        else
        {
            handle.SetSharedInfo(info);
        }
    }
    m_InfoCreated = true;
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    CLog::Instance().Write("texman", kLogDetail, "Texture information created in %dms", int(ms.count()));
}

void CTextureManager::ReleaseTextureInfo()
{
    // Handles let go first, since the sweep below spares textures that are still in use. The
    // handles themselves stay in m_Images, emptied, so pointers to them remain valid.
    for (CImage& handle : m_Images)
    {
        handle.SetTexture(nullptr);
        handle.SetSharedInfo(nullptr);
    }
    // A surface texture still held past its handles (a copy of one) keeps its object but not its
    // record, which goes with the table.
    m_List.Textures().remove_if([](const CTexture& texture)
                                { return texture.GetSurface() != nullptr && texture.GetUseCount() == 0; });
    for (CTexture& texture : m_List.Textures())
        if (texture.GetSurface() != nullptr)
        {
            texture.Unload();
            texture.SetSurface(nullptr);
        }
    m_DecodeScratch.Clear();
    m_Table = nullptr;
    m_InfoCreated = false;
}

// Null for an empty or unknown name and while no table is set up. The lookup is reported before
// the table is checked, so early requests are reported too.
CImage* CTextureManager::GetImage(const char* name)
{
    if (!name || !*name)
        return nullptr;
    names::ReportLookup(names::Kind::Image, name);
    if (!m_InfoCreated || !m_Table)
        return nullptr;
    // Hashed once here: the search compares against a const key, which would hash it again at
    // every step.
    NameKey key(name);
    key.UpdateHash();
    const ImageIndexRecord* record = m_Table->FindImage(key);
    const int number = m_Table->GetImageNumber(record);
    return number < 0 ? nullptr : &m_Images[size_t(number)];
}

// Makes a blank 32-bit texture with its device texture at once, not on first use. Its use count
// starts at zero, so without an AddUse the next PurgeUnused deletes it.
CTexture* CTextureManager::CreateTexture(uint32_t width, uint32_t height)
{
    if (width > 65535 || height > 65535)
        return nullptr;
    CTexture* texture = m_List.Add(uint16_t(width), uint16_t(height), 0);
    texture->SetFormat(1);
    if (!texture->CreateD3DTexture())
        return nullptr;
    return texture;
}

void CTextureManager::PurgeUnused()
{
    m_List.PurgeUnused();
}

CTexture* CTextureManager::FindTexture(const platform::gpu::CGpuTexture* texture)
{
    return m_List.FindByD3DTexture(texture);
}

void CTextureManager::ReleaseRenderTargets()
{
    m_List.ReleaseRenderTargets();
}

void CTextureManager::ReleaseAllTextures()
{
    m_List.ReleaseAll();
    m_DecodeScratch.Clear();
}

void CTextureManager::LoadSurface(CTexture& texture)
{
    // Without a device texture nothing can be filled; stop here rather than letting the upload ask
    // for the load again.
    if (!m_List.EnsureCreated(texture))
        return;
    // A pixel copy takes precedence over the file; EnsureCreated has dealt with it already.
    if (texture.GetPixels())
        return;
    // Textures made by code have no file and stay as created.
    const SurfaceRecord* surface = texture.GetSurface();
    if (!surface || surface->m_Path.Empty())
        return;
    const std::string path(surface->m_Path.View());
    if (path.find(".pvr") != std::string::npos)
    {
        // A failed fill is logged but not retried on the next use, because the device texture now
        // exists and EnsureLoaded looks no further.
        if (!LoadPvrSurface(texture, path.c_str()))
            CLog::Instance().Write("texman", kLogError,
                                   "Cannot load surface data with pvrimagecontainer: \"%s\"", path.c_str());
        return;
    }
    if (!LoadImageSurface(texture, path.c_str()))
        CLog::Instance().Write("texman", kLogError, "Cannot load surface data with imagelib: \"%s\"",
                               path.c_str());
}

bool CTextureManager::LoadPvrSurface(CTexture& texture, const char* path)
{
    return m_Files && LoadPvrTexture(*m_Files, path, &texture);
}

bool CTextureManager::LoadImageSurface(CTexture& texture, const char* path)
{
    if (!m_Files)
        return false;
    // One buffer serves all decodes, so its contents last only until the next image is loaded.
    ImageBuffer& image = m_DecodeScratch;
    std::string error;
    // A failed decode leaves the scratch empty: nothing of the picture before it can be uploaded.
    if (!misc::imagelib::DecodeImageFile(*m_Files, path, image, &error))
    {
        if (!error.empty())
            CLog::Instance().Write("texman", kLogError, "%s: %s", path, error.c_str());
        return false;
    }
    // The picture must be the texture's size: a smaller file would be read past its end.
    if (image.m_Width != texture.GetWidth() || image.m_Height != texture.GetHeight())
    {
        CLog::Instance().Write("texman", kLogError, "%s is %ux%u, its surface %ux%u", path, image.m_Width,
                               image.m_Height, unsigned(texture.GetWidth()), unsigned(texture.GetHeight()));
        return false;
    }
    // The decoded picture is 32-bit and is not converted here.
    if (texture.GetFormat() != 1)
        return false;
    // UploadToDevice rather than Upload, because this runs inside the texture's own load.
    return texture.UploadToDevice(image.m_Pixels.get(), size_t(image.m_Width) * image.m_Height * 4,
                                  image.m_Width, image.m_Height);
}

void CTextureManager::AddMemory(uint32_t bytes)
{
    m_MemoryInUse += bytes;
    // Eviction starts above the high mark and aims for the low one, so a total hovering near the
    // limit does not evict on each creation.
    if (m_MemoryInUse > m_HighMark)
        Evict();
}

void CTextureManager::SubtractMemory(uint32_t bytes)
{
    // Stops at zero instead of wrapping round to a huge total.
    m_MemoryInUse = bytes > m_MemoryInUse ? 0 : m_MemoryInUse - bytes;
}

// Walks from the least recently used texture until the total is down to the low mark. With marks
// 100 and 80, a total of 104 and evictable textures of 10 each, it unloads three: 94, 84, 74.
// Textures that cannot be evicted are passed over, so the total may stay above the mark.
void CTextureManager::Evict()
{
    if (m_Evicting)
        return;
    m_Evicting = true;
    CTexture* texture = m_UsageHead;
    while (texture && m_MemoryInUse > m_LowMark)
    {
        // Read before Unload, which unlinks the texture and clears its pointers.
        CTexture* next = texture->GetNext();
        // A texture made by code has no file to come back from: dropping it would lose its pixels.
        const bool reloadable = texture->GetSurface() && !texture->GetSurface()->m_Path.Empty();
        if ((texture->GetFlags() & kTextureEvictable) && reloadable)
            texture->Unload();
        texture = next;
    }
    m_Evicting = false;
}

void CTextureManager::LinkAtTail(CTexture& texture)
{
    // The texture must not be linked already: its old neighbours would keep pointing at it. Touch
    // unlinks first for that reason.
    texture.m_Previous = m_UsageTail;
    texture.m_Next = nullptr;
    if (m_UsageTail)
        m_UsageTail->m_Next = &texture;
    else
        m_UsageHead = &texture;
    m_UsageTail = &texture;
}

void CTextureManager::Unlink(CTexture& texture)
{
    // Unlinking a texture that is not in the list has to do nothing, as Touch also calls this for
    // new ones. The head is tested separately because it has no previous texture.
    const bool linked = texture.m_Previous || m_UsageHead == &texture;
    if (!linked)
        return;
    if (texture.m_Previous)
        texture.m_Previous->m_Next = texture.m_Next;
    else
        m_UsageHead = texture.m_Next;
    if (texture.m_Next)
        texture.m_Next->m_Previous = texture.m_Previous;
    else
        m_UsageTail = texture.m_Previous;
    // IsInUsageList reads m_Previous, so a stale link would make the texture look listed.
    texture.m_Next = nullptr;
    texture.m_Previous = nullptr;
}

} // namespace hx
