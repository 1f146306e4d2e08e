/*
 * Collects one frame's texture changes, blend changes and draws in memory, as text lines and as
 * running totals, and turns them into a report. TextureChange selects the entry that following
 * Draw calls are charged to, so it has to come before the draws it concerns. WriteSnapshot formats
 * the report, writes it and then empties the record. The namer, output folder and clock are
 * function-local statics shared by every trace, so emptying a record leaves them in place.
 */
#include "engine/graphics/RenderTrace.h"

#include "engine/core/Log.h"
#include "engine/graphics/ResourcesTable.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureManager.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace hx
{

using platform::gpu::CGpuTexture;
using platform::gpu::Format;

namespace
{

RenderTrace::TextureNamer& Namer()
{
    static RenderTrace::TextureNamer namer;
    return namer;
}

std::string& OutputFolder()
{
    static std::string folder;
    return folder;
}

std::function<std::time_t()>& Clock()
{
    static std::function<std::time_t()> clock;
    return clock;
}

// Block-compressed formats store 4x4 texels in 8 bytes (Dxt1) or 16 bytes (Dxt3, Dxt5), which
// gives 4 or 8 bits per texel. Any format not listed is counted as 16 bits.
uint32_t BitsPerPixel(Format format)
{
    switch (format)
    {
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
        return 32;
    case Format::Dxt1:
        return 4;
    case Format::Dxt3:
    case Format::Dxt5:
        return 8;
    default:
        return 16;
    }
}

// Half the cross product: Heron's formula goes negative under the root for thin triangles.
float TriangleArea(float x0, float y0, float x1, float y1, float x2, float y2)
{
    float area = 0.5f * std::fabs((x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0));
    // A vertex with an infinite or NaN coordinate counts as no area, since adding it would spoil
    // the frame's totals for good.
    return std::isfinite(area) ? area : 0.0f;
}

// Text beyond 511 characters is cut off, so a very long texture name shortens its line in the
// report. The caller starts and ends args.
std::string VFormat(const char* format, va_list args)
{
    char buffer[512];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    return buffer;
}

std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = VFormat(format, args);
    va_end(args);
    return text;
}

// Truncation of a float total that may be out of range of int.
int32_t ToInt(float v)
{
    // The test is written as a negated range so that NaN, which fails both comparisons, also gives
    // 0. Converting an out-of-range float to an integer is undefined behaviour in C++.
    if (!(v > -2147483648.0f && v < 2147483648.0f))
    {
        return 0;
    }
    return int32_t(v);
}

uint32_t ToUnsigned(float v)
{
    if (!(v >= 0.0f && v < 4294967296.0f))
    {
        return 0;
    }
    return uint32_t(v);
}

} // namespace

void RenderTrace::SetTextureNamer(TextureNamer namer)
{
    Namer() = std::move(namer);
}
void RenderTrace::SetOutputFolder(std::string folder)
{
    OutputFolder() = std::move(folder);
}
const std::string& RenderTrace::GetOutputFolder()
{
    return OutputFolder();
}
void RenderTrace::SetClock(std::function<std::time_t()> clock)
{
    Clock() = std::move(clock);
}

void RenderTrace::AddLine(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    m_Lines.push_back(VFormat(format, args));
    va_end(args);
}

// Drops whatever was recorded and not yet written.
void RenderTrace::Begin()
{
    *this = RenderTrace();
}

// Entries are matched by texture pointer and kept in order of first use, which is the number shown
// in the report. A null texture gets an entry of its own with zero size.
void RenderTrace::TextureChange(const CGpuTexture* texture)
{
    int32_t index = -1;
    for (size_t i = 0; i < m_Textures.size(); ++i)
    {
        if (m_Textures[i].texture == texture)
        {
            index = int32_t(i);
            break;
        }
    }
    if (index < 0)
    {
        TextureEntry entry;
        entry.texture = texture;
        if (texture != nullptr)
        {
            entry.width = texture->GetWidth();
            entry.height = texture->GetHeight();
            // A 256x256 Dxt1 texture gives 65536 * 4 / 8 = 32768 bytes. Only the size passed here
            // is counted, without further mip levels.
            entry.videoMemory = entry.width * entry.height * BitsPerPixel(texture->GetFormat()) / 8;
            if (Namer())
            {
                entry.name = Namer()(texture);
            }
            else if (const CTexture* owner = CTextureManager::Instance().FindTexture(texture))
            {
                // Textures made by code have no file behind them and list with an empty name.
                if (const SurfaceRecord* surface = owner->GetSurface())
                {
                    entry.name.assign(reinterpret_cast<const char*>(surface->m_Path.TextBytes()),
                                      surface->m_Path.Length());
                }
            }
        }
        // Added only when the entry is made, so a texture set several times counts once.
        m_VideoMemory += entry.videoMemory;
        m_Textures.push_back(std::move(entry));
        index = int32_t(m_Textures.size() - 1);
    }
    TextureEntry& entry = m_Textures[size_t(index)];
    // Every set after the first counts as sub-optimal: the order A, B, A gives one, because both
    // uses of A could have shared a batch.
    if (++entry.setCount > 1)
    {
        ++m_SubOptimalChanges;
    }
    // An index is stored, not a pointer, because m_Textures may reallocate as it grows.
    m_Current = index;
    if (texture != nullptr)
    {
        AddLine("texture change: #%d(%dx%d): %s", index + 1, int(entry.width), int(entry.height),
                entry.name.c_str());
    }
    else
    {
        AddLine("texture change: #%d(%dx%d): %s", index + 1, 0, 0, "zero texture");
    }
    ++m_TextureChanges;
}

// Modes outside 1 to 3 leave no line in the log but still count as a change.
void RenderTrace::BlendChange(int32_t mode)
{
    static const char* const names[] = {"BlendNone", "BlendNormal", "BlendAdditive"};
    if (mode >= 1 && mode <= 3)
    {
        AddLine("blend mode change: %s", names[mode - 1]);
    }
    ++m_BlendChanges;
}

// Type is a one-based index into the names; other values are ignored entirely. Vertices are logged
// and counted for every type, but triangles, pixels and texels only for triangle lists (type 4).
// Before the first TextureChange the pixels reach the frame total only, and no texels are counted.
void RenderTrace::Draw(uint32_t type, const RenderVertex* vertices, uint32_t count)
{
    static const char* const names[] = {"PointList",    "LineList",      "LineStrip",
                                        "TriangleList", "TriangleStrip", "RenderTriangleFan"};
    if (type < 1 || type > 6)
    {
        return;
    }
    AddLine("push a %s with %u vertices:", names[type - 1], count);
    TextureEntry* current = m_Current >= 0 ? &m_Textures[size_t(m_Current)] : nullptr;
    if (current != nullptr)
    {
        current->vertices += count;
    }
    if (type == 4)
    {
        m_Triangles += int32_t(count / 3);
        // Leftover vertices are skipped, in step with count / 3: with 7 vertices, i takes 0 and 3
        // and two triangles are measured.
        for (uint32_t i = 0; i + 2 < count; i += 3)
        {
            const RenderVertex* t = vertices + i;
            float pixels = TriangleArea(t[0].x, t[0].y, t[1].x, t[1].y, t[2].x, t[2].y);
            m_Pixels += pixels;
            if (current != nullptr)
            {
                current->pixels += pixels;
                if (current->texture != nullptr)
                {
                    float w = float(current->width);
                    float h = float(current->height);
                    // Scaling u and v by the texture size gives the area in texels: corners (0,0),
                    // (1,0), (0,1) on a 64x32 texture cover 64 * 32 / 2 = 1024. Repeated texels
                    // count again, so the sum can exceed the texture's own size.
                    float texels =
                        TriangleArea(t[0].u * w, t[0].v * h, t[1].u * w, t[1].v * h, t[2].u * w, t[2].v * h);
                    m_Texels += texels;
                    current->texels += texels;
                }
            }
        }
    }
    // The ">" marks the first vertex of each triangle or line in list types; the other types share
    // vertices or have single points and get no marks.
    uint32_t group = type == 4 ? 3 : (type == 2 ? 2 : 0);
    for (uint32_t i = 0; i < count; ++i)
    {
        const RenderVertex& v = vertices[i];
        // Both prefixes have the same width, so the columns line up.
        const char* prefix = group != 0 && i % group == 0 ? "    >" : "     ";
        AddLine("%sx=%6.1f y=%6.1f u=%2.2f v=%2.2f a=%3d r=%3d g=%3d b=%3d", prefix, double(v.x), double(v.y),
                double(v.u), double(v.v), int(v.diffuse >> 24), int((v.diffuse >> 16) & 255),
                int((v.diffuse >> 8) & 255), int(v.diffuse & 255));
    }
}

// Only reads the record, so it can be called mid-frame. The column order in the row format below
// has to match the heading line.
std::string RenderTrace::FormatSnapshot() const
{
    std::string out;
    out += "General statistics:\n";
    out += Printf("Total video memory used to draw this frame: %d bytes\n", int(m_VideoMemory));
    out += Printf("Total texture state changes occurs: %d\n", m_TextureChanges);
    out += Printf("Total texture blend state changes occurs: %d\n", m_BlendChanges);
    out += Printf("Total triangles drawn: %d\n", m_Triangles);
    out += Printf("Total sub-optimal texture changes (non-batching): %d\n", m_SubOptimalChanges);
    out += Printf("Total pixels rasterized: %d\n", ToInt(m_Pixels));
    out += Printf("Total texels fetched: %d\n\n", ToInt(m_Texels));
    out += "Used surfaces list:\n";
    out += "# - order of appearance\n";
    out += "sx - texture dimension, width\n";
    out += "sy - texture dimension, height\n";
    out += "vmem - texture size in video memory\n";
    out += "tc - amount of texture state changes to this texture\n";
    out += "vp - amount of vertices pushed with this texture\n";
    out += "pr - total pixels rendered with this texture\n";
    out += "tf - total texels fetched from this texture\n";
    out += "bf - total bytes fetched from this texture\n";
    out += "  #,   sx,   sy,    vmem, tc,     vp,     pr,     tf,      bf, bf/vmem, filename\n";
    for (size_t i = 0; i < m_Textures.size(); ++i)
    {
        const TextureEntry& e = m_Textures[i];
        uint32_t area = e.width * e.height;
        // A texture whose size is unknown fetched nothing that could be counted in bytes.
        uint32_t bytes = area != 0 ? ToUnsigned(e.texels * float(e.videoMemory) / float(area)) : 0;
        double ratio = e.videoMemory != 0 ? double(bytes) / double(e.videoMemory) : 0.0;
        const char* name = e.texture != nullptr ? e.name.c_str() : "zero texture";
        out += Printf("%3d, %4d, %4d, %7d, %2d, %6u, %6u, %6u, %7u, %7.2f, %s\n", int(i + 1), int(e.width),
                      int(e.height), int(e.videoMemory), int(e.setCount), e.vertices, ToUnsigned(e.pixels),
                      ToUnsigned(e.texels), bytes, ratio, name);
    }
    out += "\nRender log:\n";
    for (const std::string& line : m_Lines)
    {
        out += line;
        out += '\n';
    }
    out += "End of render log.\n";
    return out;
}

std::string RenderTrace::SnapshotFileName(std::time_t time)
{
    std::tm local = {};
    localtime_r(&time, &local);
    char stamp[64] = {};
    // %e pads a one-digit day with a blank, so such names contain two underscores in a row before
    // the day.
    std::strftime(stamp, sizeof stamp, "%a %b %e %H:%M:%S %Y", &local);
    std::string name = "render_snapshot_at_";
    for (const char* c = stamp; *c != 0; ++c)
    {
        name += (*c == ':' || *c == ' ') ? '_' : *c;
    }
    return name;
}

// The record is emptied even when writing fails, so a failed snapshot cannot be retried. The path
// is handed back in both cases.
bool RenderTrace::WriteSnapshot(std::string* writtenPath)
{
    std::time_t now = Clock() ? Clock()() : std::time(nullptr);
    std::string path = OutputFolder();
    if (!path.empty() && path.back() != '/')
    {
        path += '/';
    }
    // The name is exact to the second, so two snapshots within one second share a file and the
    // later one replaces the earlier.
    path += SnapshotFileName(now);
    std::string text = FormatSnapshot();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool ok = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Buffered data may reach the disk only at the close, so an error there also means the file is
    // incomplete.
    if (file != nullptr && std::fclose(file) != 0)
    {
        ok = false;
    }
    if (!ok)
    {
        CLog::Instance().Write("renderer", kLogError, "cannot write the render snapshot \"%s\"",
                               path.c_str());
    }
    if (writtenPath != nullptr)
    {
        *writtenPath = path;
    }
    *this = RenderTrace();
    return ok;
}

} // namespace hx
