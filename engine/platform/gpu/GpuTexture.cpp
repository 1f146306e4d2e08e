/*
 * Moves pixels between callers, an optional CPU copy (the shadow) and GL storage. LockRect fills
 * the shadow from GL, UnlockRect sends it back, and Upload bypasses it when a plain texture has
 * none. The first send goes through DefineStorage and later ones refill the storage in place,
 * except for compressed blocks, which are defined anew each time. Two flags track the storage:
 * allocated means GL holds memory of the right size, defined means the pixels in it are this
 * texture's own. Code that changes GL bindings here also sets the shared pipelineDirty flag.
 */
#include "engine/platform/gpu/GpuTexture.h"

#include "engine/platform/gpu/Dxt.h"
#include "engine/platform/gpu/GlShared.h"
#include "engine/platform/gpu/GpuSurface.h"

#include <cstring>

namespace hx::platform::gpu
{
namespace
{

// How one format is handed to GL: the stored format, the layout of the source texels, and whether
// sampling must exchange red and blue.
struct GlUpload
{
    GLint internalFormat;
    GLenum format;
    GLenum type;
    bool swapRedBlue;
};

// 32-bit texels lie B, G, R, A in memory and are handed over as BGRA: the software driver then
// stores them in that order, copies rows as they are, and draws plain textured quads on its
// fast path, which a red-blue swizzle on RGBA storage would rule out.
constexpr GlUpload kBgraBytes = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, false};

// The _REV types put the first component, blue, in the lowest bits, so the A4R4G4B4 value 0xF00F
// is opaque blue. R5G6B5 has red in the top bits already and needs no reversal.
GlUpload UploadFormat(Format format)
{
    switch (format)
    {
    case Format::A4R4G4B4:
        return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, false};
    case Format::R5G6B5:
        return {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false};
    case Format::A1R5G5B5:
        return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false};
    default:
        return kBgraBytes;
    }
}

GLenum CompressedFormat(Format format)
{
    switch (format)
    {
    case Format::Dxt1:
        return 0x83F1; // RGBA variant: three-colour blocks carry transparent texels
    case Format::Dxt3:
        return 0x83F2;
    default:
        return 0x83F3;
    }
}

// Swizzles are state of the bound texture, so the texture must be bound before this call.
void SetChannelOrder(GlApi& gl, bool swapRedBlue)
{
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swapRedBlue ? GL_BLUE : GL_RED);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swapRedBlue ? GL_RED : GL_BLUE);
}

} // namespace

// Sets up members and counters only; the GL objects come from CreateGlObjects. Padding widens the
// rows of the shadow alone: 100 texels of 32 bits with a padding of 28 give a pitch of 428, while
// packed rows stay at 400 bytes.
CGpuTexture::CGpuTexture(std::shared_ptr<GlShared> shared, uint32_t width, uint32_t height, Format format,
                         Pool pool, uint32_t pitchPadding)
    : m_Shared(std::move(shared)), m_Width(width), m_Height(height), m_Format(format), m_Pool(pool),
      m_Pitch(PackedRowBytes(format, width) + pitchPadding)
{
    // The set holds a plain pointer and no reference, so the destructor has to take it out again.
    m_Shared->liveTextures.insert(this);
    if (IsRenderTarget())
    {
        ++m_Shared->liveRenderTargets;
    }
}

CGpuTexture::~CGpuTexture()
{
    DestroyGlObjects();
    m_Shared->liveTextures.erase(this);
    if (IsRenderTarget())
    {
        --m_Shared->liveRenderTargets;
    }
}

bool CGpuTexture::CreateGlObjects()
{
    GlApi& gl = m_Shared->gl;
    if (!IsRenderTarget() && !IsBlockCompressed(m_Format))
    {
        m_GlName = m_Shared->texturePool.Take(m_Width, m_Height, m_Format);
        if (m_GlName != 0)
        {
            // Only the allocated flag is set. The pixels are left over from a former texture, so
            // the storage counts as undefined and the texture still reads blank until its first
            // upload.
            m_StorageAllocated = true;
            ++m_Shared->counters.texturesReused;
            return true;
        }
    }
    gl.GenTextures(1, &m_GlName);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, m_GlName);
    // Level 0 is the only level. With GL's default maximum level, a mipmapping filter would treat
    // the texture as incomplete.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    m_Shared->pipelineDirty = true;
    if (IsRenderTarget())
    {
        // Drawn into, never uploaded: stored in the order the framebuffer writes.
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(m_Width), GLsizei(m_Height), 0, GL_BGRA,
                      GL_UNSIGNED_BYTE, nullptr);
        m_StorageDefined = true;
        m_StorageAllocated = true;
        gl.GenFramebuffers(1, &m_GlFramebuffer);
        gl.BindFramebuffer(GL_FRAMEBUFFER, m_GlFramebuffer);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_GlName, 0);
        // The check applies to the framebuffer bound at this moment, so it has to come before the
        // back framebuffer is bound again.
        bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        gl.BindFramebuffer(GL_FRAMEBUFFER, m_Shared->backFramebuffer);
        return complete;
    }
    // The storage waits for the first upload, which then allocates and fills it in one transfer.
    return gl.GetError() == GL_NO_ERROR;
}

// Gives the texture name to the pool or deletes it, then clears names and flags, so a second call
// finds nothing to free. Once the device is no longer alive the names are simply forgotten.
void CGpuTexture::DestroyGlObjects()
{
    if (m_Shared->alive)
    {
        if (m_GlFramebuffer != 0)
        {
            m_Shared->gl.DeleteFramebuffers(1, &m_GlFramebuffer);
        }
        // Storage never allocated must stay out of the pool: a texture that takes a pooled name
        // refills it with TexSubImage2D, which needs existing storage.
        const bool poolable = !IsRenderTarget() && !IsBlockCompressed(m_Format) && m_StorageAllocated;
        // When Keep returns true the pool owns the name; otherwise it is still ours to delete.
        if (m_GlName != 0 &&
            !(poolable && m_Shared->texturePool.Keep(m_Shared->gl, m_GlName, m_Width, m_Height, m_Format)))
        {
            m_Shared->gl.DeleteTextures(1, &m_GlName);
        }
        m_Shared->pipelineDirty = true;
    }
    m_GlName = 0;
    m_GlFramebuffer = 0;
    m_StorageDefined = false;
    m_StorageAllocated = false;
}

void CGpuTexture::EnsureStorage()
{
    if (m_StorageDefined || !m_Shared->alive || m_GlName == 0)
    {
        return;
    }
    // Blank as a fresh texture of the original device reads. Compressed blocks are always sent
    // from the copy, so they get theirs here too.
    if (IsBlockCompressed(m_Format))
    {
        // With nothing defined yet, a new shadow is all zeros, and SendShadow then defines the
        // storage from it.
        MakeShadow();
        SendShadow();
        return;
    }
    // The vector starts zeroed, and sending it also overwrites the stale pixels of storage taken
    // from the pool.
    std::vector<uint8_t> blank(size_t(PackedRowBytes(m_Format, m_Width)) *
                               PackedRowCount(m_Format, m_Height));
    DefineStorage(blank.data());
}

// Fills level 0 from rows without padding, in one of four ways: compressed blocks as they are,
// blocks decoded to 32-bit texels on the CPU, a refill of storage already allocated, or a first
// allocation.
void CGpuTexture::DefineStorage(const uint8_t* packed)
{
    GlApi& gl = m_Shared->gl;
    const uint32_t rowBytes = PackedRowBytes(m_Format, m_Width);
    const uint32_t rows = PackedRowCount(m_Format, m_Height);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, m_GlName);
    // Packed rows may end off a 4-byte boundary: three 16-bit texels take 6 bytes, but GL's
    // default alignment of 4 would step 8 bytes per row.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (IsBlockCompressed(m_Format) && m_Shared->driverCompression && m_Shared->compressionAllowed)
    {
        SetChannelOrder(gl, false);
        gl.CompressedTexImage2D(GL_TEXTURE_2D, 0, CompressedFormat(m_Format), GLsizei(m_Width),
                                GLsizei(m_Height), 0, GLsizei(size_t(rowBytes) * rows), packed);
    }
    else if (IsBlockCompressed(m_Format))
    {
        std::vector<uint32_t> pixels(size_t(m_Width) * m_Height);
        DecodeDxt(m_Format, packed, size_t(rowBytes) * rows, rowBytes, m_Width, m_Height, pixels.data());
        SetChannelOrder(gl, kBgraBytes.swapRedBlue);
        gl.TexImage2D(GL_TEXTURE_2D, 0, kBgraBytes.internalFormat, GLsizei(m_Width), GLsizei(m_Height), 0,
                      kBgraBytes.format, kBgraBytes.type, pixels.data());
    }
    else if (m_StorageAllocated)
    {
        const GlUpload up = UploadFormat(m_Format);
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(m_Width), GLsizei(m_Height), up.format, up.type,
                         packed);
    }
    else
    {
        const GlUpload up = UploadFormat(m_Format);
        SetChannelOrder(gl, up.swapRedBlue);
        gl.TexImage2D(GL_TEXTURE_2D, 0, up.internalFormat, GLsizei(m_Width), GLsizei(m_Height), 0, up.format,
                      up.type, packed);
        m_StorageAllocated = true;
    }
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    m_StorageDefined = true;
    m_Shared->pipelineDirty = true;
}

void CGpuTexture::SendPacked(const uint8_t* packed)
{
    if (!m_Shared->alive || m_GlName == 0)
    {
        return;
    }
    // Compressed textures come through DefineStorage every time, since that is where the choice
    // between sending blocks and decoding them is made.
    if (!m_StorageDefined || IsBlockCompressed(m_Format))
    {
        DefineStorage(packed);
        return;
    }
    GlApi& gl = m_Shared->gl;
    const GlUpload up = UploadFormat(m_Format);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, m_GlName);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(m_Width), GLsizei(m_Height), up.format, up.type, packed);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    m_Shared->pipelineDirty = true;
}

void CGpuTexture::SendShadow()
{
    if (m_Shadow.empty())
    {
        return;
    }
    uint32_t packed = PackedRowBytes(m_Format, m_Width);
    uint32_t rows = PackedRowCount(m_Format, m_Height);
    // Without padding the shadow is already packed. Otherwise the end of each row is cut off
    // first, because GL is given no row length that would let it skip the padding.
    if (m_Pitch == packed)
    {
        SendPacked(m_Shadow.data());
        return;
    }
    std::vector<uint8_t> repacked(size_t(packed) * rows);
    for (uint32_t row = 0; row < rows; ++row)
    {
        std::memcpy(repacked.data() + size_t(row) * packed, m_Shadow.data() + size_t(row) * m_Pitch, packed);
    }
    SendPacked(repacked.data());
}

// Reads the pixels back from GL as packed rows. A texture with undefined storage succeeds with
// zeros, which hides the stale pixels of a pooled name; false means the pixels could not be read.
bool CGpuTexture::FetchPacked(std::vector<uint8_t>& packed)
{
    const uint32_t rowBytes = PackedRowBytes(m_Format, m_Width);
    packed.assign(size_t(rowBytes) * PackedRowCount(m_Format, m_Height), 0);
    if (!m_StorageDefined)
    {
        return true;
    }
    // Compressed textures always keep their copy, so only plain formats come back from the driver.
    if (!m_Shared->alive || m_GlName == 0 || IsBlockCompressed(m_Format))
    {
        return false;
    }
    GlApi& gl = m_Shared->gl;
    const GlUpload up = UploadFormat(m_Format);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, m_GlName);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.GetTexImage(GL_TEXTURE_2D, 0, up.format, up.type, packed.data());
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    m_Shared->pipelineDirty = true;
    return gl.GetError() == GL_NO_ERROR;
}

void CGpuTexture::MakeShadow()
{
    if (!m_Shadow.empty())
    {
        return;
    }
    const uint32_t rowBytes = PackedRowBytes(m_Format, m_Width);
    const uint32_t rows = PackedRowCount(m_Format, m_Height);
    // Zeroed first, so that the row padding is blank, and the whole copy too if the fetch fails.
    m_Shadow.assign(size_t(m_Pitch) * rows, 0);
    std::vector<uint8_t> packed;
    if (!FetchPacked(packed))
    {
        return;
    }
    for (uint32_t row = 0; row < rows; ++row)
    {
        std::memcpy(m_Shadow.data() + size_t(row) * m_Pitch, packed.data() + size_t(row) * rowBytes,
                    rowBytes);
    }
}

Result CGpuTexture::LockRect(LockedRect& out, uint32_t flags)
{
    out = {};
    if (!m_Shared->alive || IsRenderTarget() || m_Locked)
    {
        return kInvalidCall;
    }
    // The copy is filled whatever the flags say; they are only looked at on unlock, where
    // read-only skips the send.
    MakeShadow();
    m_Locked = true;
    m_LockFlags = flags;
    out.pitch = int32_t(m_Pitch);
    // The shadow is not resized once it has been made, so this pointer stays good for the whole
    // lock.
    out.bits = m_Shadow.data();
    return kOk;
}

Result CGpuTexture::UnlockRect()
{
    if (!m_Locked)
    {
        return kInvalidCall;
    }
    m_Locked = false;
    if ((m_LockFlags & kLockReadOnly) == 0)
    {
        SendShadow();
    }
    return kOk;
}

Result CGpuTexture::Upload(const void* data, uint32_t bytes)
{
    uint32_t packed = PackedRowBytes(m_Format, m_Width);
    uint32_t rows = PackedRowCount(m_Format, m_Height);
    // Bytes beyond the packed image are accepted and ignored.
    if (data == nullptr || bytes < size_t(packed) * rows)
    {
        return kInvalidCall;
    }
    if (!m_Shared->alive || IsRenderTarget() || m_Locked)
    {
        return kInvalidCall;
    }
    // Compressed textures take the lock route even on their first upload, because it makes the
    // copy that FetchPacked could not rebuild from the driver.
    if (m_Shadow.empty() && !IsBlockCompressed(m_Format))
    {
        SendPacked(static_cast<const uint8_t*>(data));
        return kOk;
    }
    LockedRect rect;
    Result r = LockRect(rect, kLockDiscard | kLockNoSysLock);
    if (Failed(r))
    {
        return r;
    }
    for (uint32_t row = 0; row < rows; ++row)
    {
        // The source advances by the packed row size and the destination by the pitch, which may
        // be larger.
        std::memcpy(static_cast<uint8_t*>(rect.bits) + size_t(row) * rect.pitch,
                    static_cast<const uint8_t*>(data) + size_t(row) * packed, packed);
    }
    return UnlockRect();
}

GpuRef<CGpuSurface> CGpuTexture::GetSurfaceLevel()
{
    // Adopt takes the one reference the new surface is born with, while Share adds one to this
    // texture, which therefore lives at least as long as the surface.
    return GpuRef<CGpuSurface>::Adopt(new CGpuSurface(m_Shared, GpuRef<CGpuTexture>::Share(this)));
}

bool CGpuTexture::ReadPixels(std::vector<uint32_t>& argb)
{
    argb.assign(size_t(m_Width) * m_Height, 0);
    if (IsRenderTarget())
    {
        if (!m_Shared->alive || m_GlFramebuffer == 0)
        {
            return false;
        }
        GlApi& gl = m_Shared->gl;
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_GlFramebuffer);
        gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
        // On a little-endian machine the bytes B, G, R, A form one 0xAARRGGBB word: 11, 22, 33, 44
        // in hex become 0x44332211.
        gl.ReadPixels(0, 0, GLsizei(m_Width), GLsizei(m_Height), GL_BGRA, GL_UNSIGNED_BYTE, argb.data());
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        m_Shared->pipelineDirty = true;
        return true;
    }
    // A shadow takes precedence over the driver, so a read during a lock shows writes that have
    // not been sent yet.
    const uint8_t* source = m_Shadow.data();
    uint32_t pitch = m_Pitch;
    std::vector<uint8_t> fetched;
    if (m_Shadow.empty())
    {
        if (!FetchPacked(fetched))
        {
            return false;
        }
        source = fetched.data();
        // Fetched rows have no padding, so the pitch has to change along with the source.
        pitch = PackedRowBytes(m_Format, m_Width);
    }
    if (IsBlockCompressed(m_Format))
    {
        return DecodeDxt(m_Format, source, size_t(pitch) * PackedRowCount(m_Format, m_Height), pitch, m_Width,
                         m_Height, argb.data());
    }
    // For the plain formats left here, a row one texel wide gives the bytes per texel.
    uint32_t bpp = PackedRowBytes(m_Format, 1);
    for (uint32_t y = 0; y < m_Height; ++y)
    {
        for (uint32_t x = 0; x < m_Width; ++x)
        {
            argb[size_t(y) * m_Width + x] = ExpandPixel(m_Format, source + size_t(y) * pitch + x * bpp);
        }
    }
    return true;
}

} // namespace hx::platform::gpu
