#pragma once

// Inside the GPU layer only: the GL entry points and the state one device shares with the
// textures, surfaces and queries it made.

#include "engine/platform/gpu/GpuTexturePool.h"
#include "engine/platform/gpu/GpuTypes.h"

#include <GL/glcorearb.h>

#include <array>
#include <cstdint>
#include <unordered_set>

namespace hx::platform::gpu
{

class CGpuTexture;
class CGpuSurface;

#define HX_GL_FUNCTIONS(X)                                                                                   \
    X(PFNGLGETSTRINGPROC, GetString)                                                                         \
    X(PFNGLGETSTRINGIPROC, GetStringi)                                                                       \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                                     \
    X(PFNGLGETERRORPROC, GetError)                                                                           \
    X(PFNGLENABLEPROC, Enable)                                                                               \
    X(PFNGLDISABLEPROC, Disable)                                                                             \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                                                         \
    X(PFNGLBLENDEQUATIONPROC, BlendEquation)                                                                 \
    X(PFNGLCOLORMASKPROC, ColorMask)                                                                         \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                                       \
    X(PFNGLCLEARPROC, Clear)                                                                                 \
    X(PFNGLVIEWPORTPROC, Viewport)                                                                           \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                                     \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                                       \
    X(PFNGLFLUSHPROC, Flush)                                                                                 \
    X(PFNGLFINISHPROC, Finish)                                                                               \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                                     \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                                               \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                                     \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                                 \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                                       \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                                                 \
    X(PFNGLCOMPRESSEDTEXIMAGE2DPROC, CompressedTexImage2D)                                                   \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                                 \
    X(PFNGLGETTEXIMAGEPROC, GetTexImage)                                                                     \
    X(PFNGLGENSAMPLERSPROC, GenSamplers)                                                                     \
    X(PFNGLDELETESAMPLERSPROC, DeleteSamplers)                                                               \
    X(PFNGLBINDSAMPLERPROC, BindSampler)                                                                     \
    X(PFNGLSAMPLERPARAMETERIPROC, SamplerParameteri)                                                         \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                                             \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                                       \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                                             \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                                   \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                               \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                                                             \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                                       \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                                 \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                                       \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                                       \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                                                 \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                             \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                                       \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                             \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                             \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                                     \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                                       \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                                   \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                                   \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                                 \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                                     \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                                           \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                                   \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                                 \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                                   \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                                       \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                                     \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                                   \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                                 \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                                       \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                                       \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                                         \
    X(PFNGLUNIFORM2IPROC, Uniform2i)                                                                         \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                                         \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                                                         \
    X(PFNGLUNIFORM3IVPROC, Uniform3iv)                                                                       \
    X(PFNGLFENCESYNCPROC, FenceSync)                                                                         \
    X(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync)                                                               \
    X(PFNGLDELETESYNCPROC, DeleteSync)

struct GlApi
{
#define HX_GL_MEMBER(type, name) type name = nullptr;
    HX_GL_FUNCTIONS(HX_GL_MEMBER)
#undef HX_GL_MEMBER
    // Optional: null where the driver lacks it (then the back buffer is never the window).
    PFNGLCLIPCONTROLPROC ClipControl = nullptr;
    bool Load();
};

// One texture stage as the device sees it.
struct StageStates
{
    std::array<uint32_t, 12> values{}; // indexed by StageState
    std::array<uint32_t, 8> sampler{}; // indexed by SamplerState
    CGpuTexture* texture = nullptr;    // holds a reference
};

struct GlShared
{
    GlApi gl;
    bool alive = false; // false once the device (and its context) is gone
    void* window = nullptr;
    void* context = nullptr;

    // device status
    enum class Status
    {
        Ok,
        Lost,
        NotReset
    } status = Status::Ok;
    uint32_t failResets = 0;
    bool queriesSupported = true;
    bool driverCompression = false; // the driver has S3TC
    bool compressionAllowed = true;
    uint32_t pitchPadding = 0;
    bool inScene = false;

    // back buffer: the window's own framebuffer when that has the back buffer's size (direct),
    // else an offscreen framebuffer kept top-down that Present stretches onto the window
    uint32_t width = 0;
    uint32_t height = 0;
    bool direct = false;
    bool originTop = false;     // the clip control origin is the upper left (window drawing)
    GLuint backTexture = 0;     // 0 while direct
    GLuint backFramebuffer = 0; // 0 while direct: the window's

    uint32_t backBufferRefs = 0;

    // pipeline objects
    // Programs: 0 the general two-stage combiner, 1 the common case (texture x vertex colour,
    // second stage off) without the per-fragment branching, which a software driver feels, and
    // 2 that case with a texture bound, plain enough for the driver's fast path.
    struct Program
    {
        GLuint id = 0;
        GLint uTargetSize = -1;
        GLint uHasTex = -1;
        GLint uColorOp = -1;
        GLint uAlphaOp = -1;
        GLint uLineBias = -1;
    };
    std::array<Program, 3> programs{};
    Program* program = nullptr;
    GLuint vertexArray = 0;
    // One streaming buffer takes every draw's vertices at a rising offset; when full it is
    // orphaned, so the driver never waits for draws still reading the old storage.
    GLuint vertexBuffer = 0;
    size_t vertexBufferBytes = 0;
    size_t vertexOffset = 0;
    uint32_t vertexStride = 0; // the stride the attribute pointers were set for; 0: not yet
    std::array<GLuint, kStageCount> samplers{};
    bool lineBiasSet = false;

    // states
    std::array<uint32_t, static_cast<size_t>(RenderState::Count)> renderStates{};
    std::array<StageStates, kStageCount> stages{};
    CGpuSurface* renderTarget = nullptr; // holds a reference; null = back buffer
    bool pipelineDirty = true;

    std::unordered_set<CGpuTexture*> liveTextures;
    CGpuTexturePool texturePool;
    uint32_t liveRenderTargets = 0;
    DeviceCounters counters;
};

} // namespace hx::platform::gpu
