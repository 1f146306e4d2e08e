#include "engine/platform/gpu/GpuTexture.h"

#include "engine/platform/gpu/Dxt.h"
#include "engine/platform/gpu/GlShared.h"
#include "engine/platform/gpu/GpuSurface.h"

#include <cstring>

namespace hx::platform::gpu
{
namespace
{

struct GlUpload
{
    GLint internalFormat;
    GLenum format;
    GLenum type;
};

GlUpload UploadFormat(Format format)
{
    switch (format)
    {
    case Format::A4R4G4B4:
        return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    case Format::R5G6B5:
        return {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case Format::A1R5G5B5:
        return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    default:
        return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE};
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

} // namespace

CGpuTexture::CGpuTexture(std::shared_ptr<GlShared> shared, uint32_t width, uint32_t height, Format format,
                         Pool pool, uint32_t pitchPadding)
    : m_Shared(std::move(shared)), m_Width(width), m_Height(height), m_Format(format), m_Pool(pool),
      m_Pitch(PackedRowBytes(format, width) + pitchPadding)
{
    if (m_Pool == Pool::Managed)
    {
        m_Shadow.assign(size_t(m_Pitch) * PackedRowCount(format, height), 0);
    }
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
    gl.GenTextures(1, &m_GlName);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, m_GlName);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    GlUpload up = UploadFormat(m_Format);
    if (IsBlockCompressed(m_Format))
    {
        up = UploadFormat(Format::A8R8G8B8);
    }
    // Blank contents until the first upload, as a fresh texture of the original device reads.
    gl.TexImage2D(GL_TEXTURE_2D, 0, up.internalFormat, GLsizei(m_Width), GLsizei(m_Height), 0, up.format,
                  up.type, nullptr);
    m_Shared->pipelineDirty = true;
    if (IsRenderTarget())
    {
        gl.GenFramebuffers(1, &m_GlFramebuffer);
        gl.BindFramebuffer(GL_FRAMEBUFFER, m_GlFramebuffer);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_GlName, 0);
        bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        gl.BindFramebuffer(GL_FRAMEBUFFER, m_Shared->backFramebuffer);
        m_Shared->pipelineDirty = true;
        return complete;
    }
    SendShadow();
    return gl.GetError() == GL_NO_ERROR;
}

void CGpuTexture::DestroyGlObjects()
{
    if (m_Shared->alive)
    {
        if (m_GlFramebuffer != 0)
        {
            m_Shared->gl.DeleteFramebuffers(1, &m_GlFramebuffer);
        }
        if (m_GlName != 0)
        {
            m_Shared->gl.DeleteTextures(1, &m_GlName);
        }
        m_Shared->pipelineDirty = true;
    }
    m_GlName = 0;
    m_GlFramebuffer = 0;
}

void CGpuTexture::SendShadow()
{
    if (!m_Shared->alive || m_GlName == 0 || m_Shadow.empty())
    {
        return;
    }
    GlApi& gl = m_Shared->gl;
    uint32_t packed = PackedRowBytes(m_Format, m_Width);
    uint32_t rows = PackedRowCount(m_Format, m_Height);
    std::vector<uint8_t> repacked;
    const uint8_t* data = m_Shadow.data();
    if (m_Pitch != packed)
    {
        repacked.resize(size_t(packed) * rows);
        for (uint32_t row = 0; row < rows; ++row)
        {
            std::memcpy(repacked.data() + size_t(row) * packed, data + size_t(row) * m_Pitch, packed);
        }
        data = repacked.data();
    }
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, m_GlName);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (IsBlockCompressed(m_Format))
    {
        if (m_Shared->driverCompression && m_Shared->compressionAllowed)
        {
            gl.CompressedTexImage2D(GL_TEXTURE_2D, 0, CompressedFormat(m_Format), GLsizei(m_Width),
                                    GLsizei(m_Height), 0, GLsizei(size_t(packed) * rows), data);
        }
        else
        {
            std::vector<uint32_t> pixels(size_t(m_Width) * m_Height);
            DecodeDxt(m_Format, data, size_t(packed) * rows, packed, m_Width, m_Height, pixels.data());
            gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(m_Width), GLsizei(m_Height), 0, GL_BGRA,
                          GL_UNSIGNED_BYTE, pixels.data());
        }
    }
    else
    {
        GlUpload up = UploadFormat(m_Format);
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(m_Width), GLsizei(m_Height), up.format, up.type,
                         data);
    }
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    m_Shared->pipelineDirty = true;
}

Result CGpuTexture::LockRect(LockedRect& out, uint32_t flags)
{
    out = {};
    if (!m_Shared->alive || IsRenderTarget() || m_Locked)
    {
        return kInvalidCall;
    }
    m_Locked = true;
    m_LockFlags = flags;
    out.pitch = int32_t(m_Pitch);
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
    if (data == nullptr || bytes < size_t(packed) * rows)
    {
        return kInvalidCall;
    }
    LockedRect rect;
    Result r = LockRect(rect, kLockDiscard | kLockNoSysLock);
    if (Failed(r))
    {
        return r;
    }
    for (uint32_t row = 0; row < rows; ++row)
    {
        std::memcpy(static_cast<uint8_t*>(rect.bits) + size_t(row) * rect.pitch,
                    static_cast<const uint8_t*>(data) + size_t(row) * packed, packed);
    }
    return UnlockRect();
}

GpuRef<CGpuSurface> CGpuTexture::GetSurfaceLevel()
{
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
        gl.ReadPixels(0, 0, GLsizei(m_Width), GLsizei(m_Height), GL_BGRA, GL_UNSIGNED_BYTE, argb.data());
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        m_Shared->pipelineDirty = true;
        return true;
    }
    if (IsBlockCompressed(m_Format))
    {
        return DecodeDxt(m_Format, m_Shadow.data(), m_Shadow.size(), m_Pitch, m_Width, m_Height, argb.data());
    }
    uint32_t bpp = PackedRowBytes(m_Format, 1);
    for (uint32_t y = 0; y < m_Height; ++y)
    {
        for (uint32_t x = 0; x < m_Width; ++x)
        {
            argb[size_t(y) * m_Width + x] =
                ExpandPixel(m_Format, m_Shadow.data() + size_t(y) * m_Pitch + x * bpp);
        }
    }
    return true;
}

} // namespace hx::platform::gpu
