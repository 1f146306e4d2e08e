#pragma once

#include "engine/graphics/RenderVertex.h"
#include "engine/platform/gpu/GpuTexture.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace hx
{

// Record of one frame of the vertex batch: every texture change, blend change and draw with the
// pixel and texel areas involved, written at the frame's end as a render snapshot text file.
class RenderTrace
{
public:
    // The file name a texture is listed under. Without a namer it is the path of the texture
    // manager's surface for the texture (empty for textures made by code).
    using TextureNamer = std::function<std::string(const platform::gpu::CGpuTexture*)>;
    static void SetTextureNamer(TextureNamer namer);
    // Folder the snapshot goes to (the user folder); empty is the working folder.
    static void SetOutputFolder(std::string folder);
    static const std::string& GetOutputFolder();
    // Time in the file name; the local wall time unless a test fixes it.
    static void SetClock(std::function<std::time_t()> clock);

    void Begin();
    void TextureChange(const platform::gpu::CGpuTexture* texture);
    void BlendChange(int32_t mode);
    void Draw(uint32_t type, const RenderVertex* vertices, uint32_t count);
    // Writes the snapshot; false when the file cannot be written. Returns the path written.
    bool WriteSnapshot(std::string* writtenPath = nullptr);

    // The snapshot's text, as written.
    std::string FormatSnapshot() const;
    // "render_snapshot_at_" and the time with colons and blanks as underscores.
    static std::string SnapshotFileName(std::time_t time);

private:
    struct TextureEntry
    {
        const platform::gpu::CGpuTexture* texture = nullptr;
        uint32_t width = 0;
        uint32_t height = 0;
        std::string name;
        uint32_t videoMemory = 0;
        uint32_t setCount = 0;
        float pixels = 0;
        float texels = 0;
        uint32_t vertices = 0;
    };
    void AddLine(const char* format, ...) __attribute__((format(printf, 2, 3)));

    std::vector<TextureEntry> m_Textures;
    std::vector<std::string> m_Lines;
    int32_t m_TextureChanges = 0;
    int32_t m_BlendChanges = 0;
    uint32_t m_VideoMemory = 0;
    int32_t m_Triangles = 0;
    int32_t m_SubOptimalChanges = 0;
    float m_Pixels = 0;
    float m_Texels = 0;
    int32_t m_Current = -1;
};

} // namespace hx
