/*
 * Implements a two-stage, fixed-function style drawing device on an OpenGL 3.3 core context made
 * through SDL. Create builds the context, programs, vertex buffer and back buffer; after that the
 * state setters only store values and mark the pipeline dirty, and the next draw turns them into
 * GL calls. Drawing goes to a texture or to the back buffer, which is either the window's own
 * framebuffer or an offscreen one that Present copies to the window. A status field gates the
 * work: once the device is lost, it must be restored and then Reset successfully before drawing
 * resumes.
 */
#include "engine/platform/gpu/GpuDevice.h"

#include "engine/platform/gpu/GlShared.h"

#include <SDL.h>

// Only the surface queries are used; the window-system types stay opaque.
#define EGL_NO_X11
#include <EGL/egl.h>

#include <algorithm>
#include <cstring>

namespace hx::platform::gpu
{
namespace
{

// Positions arrive in target pixels. For a target 100 wide, x = -0.5 becomes 0 and maps to -1, the
// left edge, while x = 99.5 becomes 100 and maps to 1.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform vec2 uTargetSize;
uniform float uLineBias;
out vec4 vColor;
out vec2 vUv;
void main()
{
    // The engine moves every vertex by -0.5 for pixel centres on whole coordinates; GL's
    // centres sit on halves, so the half pixel goes back here. Row 0 of the target is y = 0.
    // A line on whole coordinates then runs along pixel edges, where the diamond rule lights
    // neither neighbour: it is nudged onto the row below and the column to the right, the
    // pixels a fill starting at the same coordinate covers. The window's own framebuffer has
    // its row 0 at the bottom: drawing there, the clip control turns the picture over.
    vec2 p = (aPosition.xy + 0.5 + uLineBias) * 2.0 / uTargetSize - 1.0;
    gl_Position = vec4(p, 0.0, 1.0);
    vColor = aColor;
    vUv = aUv;
}
)";

// Two fixed-function texture stages: per stage an operation over two arguments, for colour and
// for alpha. Operation 1 disables, 2 and 3 select an argument, 4 multiplies. Argument 2 is the
// stage's texture, 1 the result so far, 0 the vertex colour.
const char* const kFragmentShader = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTex0;
uniform sampler2D uTex1;
uniform ivec2 uHasTex;
uniform ivec3 uColorOp[2];
uniform ivec3 uAlphaOp[2];
out vec4 fragColor;
vec4 Arg(int a, vec4 tex, vec4 cur)
{
    return a == 2 ? tex : (a == 1 ? cur : vColor);
}
vec4 Combine(int op, vec4 a1, vec4 a2, vec4 cur)
{
    if (op == 2) return a1;
    if (op == 3) return a2;
    if (op == 4) return a1 * a2;
    return cur;
}
void main()
{
    vec4 tex[2];
    tex[0] = uHasTex.x != 0 ? texture(uTex0, vUv) : vec4(1.0);
    tex[1] = uHasTex.y != 0 ? texture(uTex1, vUv) : vec4(1.0);
    vec4 cur = vColor;
    for (int s = 0; s < 2; ++s)
    {
        if (uColorOp[s].x == 1) break;
        vec4 c = Combine(uColorOp[s].x, Arg(uColorOp[s].y, tex[s], cur), Arg(uColorOp[s].z, tex[s], cur), cur);
        vec4 a = Combine(uAlphaOp[s].x, Arg(uAlphaOp[s].y, tex[s], cur), Arg(uAlphaOp[s].z, tex[s], cur), cur);
        cur = vec4(c.rgb, a.a);
    }
    fragColor = cur;
}
)";

// Measured in pixels: a line that lies at y = 10 once the half pixel is back moves to about
// 10.004, just inside the row spanning 10 to 11.
constexpr float kLineBias = 1.0f / 256.0f;

// Room for several frames of a full batch (192000 bytes a flush), so orphaning is rare.
constexpr size_t kStreamBufferBytes = size_t(4) << 20;

const char* const kModulateFragmentShader = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTex0;
uniform ivec2 uHasTex;
out vec4 fragColor;
void main()
{
    fragColor = (uHasTex.x != 0 ? texture(uTex0, vUv) : vec4(1.0)) * vColor;
}
)";

// The modulate case with a texture bound: nothing but the sample times the colour, which a
// software driver can run on its fast path for plain textured quads.
const char* const kTexturedModulateFragmentShader = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTex0;
out vec4 fragColor;
void main()
{
    fragColor = texture(uTex0, vUv) * vColor;
}
)";

// Returns 0 on failure, after logging the driver's message and deleting the shader, so callers
// only have to compare the name with 0.
GLuint Compile(GlApi& gl, GLenum kind, const char* source)
{
    GLuint shader = gl.CreateShader(kind);
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char log[1024] = {};
        gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        SDL_LogError(SDL_LOG_CATEGORY_RENDER, "gpu: shader does not compile: %s", log);
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

// The default covers kBlendOne and also any value not listed, since SetRenderState stores what it
// is given without checking it.
GLenum BlendToGl(uint32_t factor)
{
    switch (factor)
    {
    case kBlendZero:
        return GL_ZERO;
    case kBlendSrcAlpha:
        return GL_SRC_ALPHA;
    case kBlendInvSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    default:
        return GL_ONE;
    }
}

// Whatever is not linear samples the nearest texel, kFilterNone included.
GLint FilterToGl(uint32_t filter)
{
    return filter == kFilterLinear ? GL_LINEAR : GL_NEAREST;
}

GLint AddressToGl(uint32_t address)
{
    return address == kAddressClamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
}

// Pairs a fragment shader with the common vertex shader and records where its uniforms are. It
// leaves the new program current, so the caller has to select the one it wants afterwards.
bool BuildProgram(GlApi& gl, const char* fragment, GlShared::Program& program)
{
    GLuint vs = Compile(gl, GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = Compile(gl, GL_FRAGMENT_SHADER, fragment);
    if (vs == 0 || fs == 0)
    {
        return false;
    }
    program.id = gl.CreateProgram();
    gl.AttachShader(program.id, vs);
    gl.AttachShader(program.id, fs);
    gl.LinkProgram(program.id);
    // The linked program keeps its attached shaders alive; deleting them here means they go when
    // the program does.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint linked = 0;
    gl.GetProgramiv(program.id, GL_LINK_STATUS, &linked);
    if (!linked)
    {
        return false;
    }
    // Uniform calls act on the current program, so it must be in use before the texture units are
    // assigned. A uniform the shader lacks has location -1, which GL ignores, and that lets the
    // plainer shaders share this code.
    gl.UseProgram(program.id);
    gl.Uniform1i(gl.GetUniformLocation(program.id, "uTex0"), 0);
    gl.Uniform1i(gl.GetUniformLocation(program.id, "uTex1"), 1);
    program.uTargetSize = gl.GetUniformLocation(program.id, "uTargetSize");
    program.uHasTex = gl.GetUniformLocation(program.id, "uHasTex");
    program.uColorOp = gl.GetUniformLocation(program.id, "uColorOp");
    program.uAlphaOp = gl.GetUniformLocation(program.id, "uAlphaOp");
    program.uLineBias = gl.GetUniformLocation(program.id, "uLineBias");
    gl.Uniform1f(program.uLineBias, 0.0f);
    return true;
}

size_t Index(RenderState s)
{
    return static_cast<size_t>(s);
}

// A core profile has no single extension string, so the names are fetched one by one. Whole names
// are compared, so a longer name with the same beginning does not match.
bool HasExtension(GlApi& gl, const char* name)
{
    GLint count = 0;
    gl.GetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        const char* ext = reinterpret_cast<const char*>(gl.GetStringi(GL_EXTENSIONS, GLuint(i)));
        if (ext != nullptr && std::strcmp(ext, name) == 0)
        {
            return true;
        }
    }
    return false;
}

// The size the window's framebuffer really has. The headless driver's surface keeps the size
// its window was made with whatever SDL reports after a resize, so EGL is asked where the
// context is EGL's; elsewhere SDL's drawable size is the surface's.
void WindowSurfaceSize(SDL_Window* window, int& width, int& height)
{
    EGLDisplay display = eglGetCurrentDisplay();
    EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    EGLint w = 0;
    EGLint h = 0;
    // Both queries must succeed before either output is written. When EGL has no current display
    // or surface, the SDL size below is used.
    if (display != EGL_NO_DISPLAY && surface != EGL_NO_SURFACE &&
        eglQuerySurface(display, surface, EGL_WIDTH, &w) && eglQuerySurface(display, surface, EGL_HEIGHT, &h))
    {
        width = w;
        height = h;
        return;
    }
    SDL_GL_GetDrawableSize(window, &width, &height);
}

// GL rows run bottom-up; callers get the top row first.
void FlipRows(std::vector<uint32_t>& pixels, uint32_t width, uint32_t height)
{
    // Whole rows copied: a swap a pixel at a time is most of a read-back in a debug build.
    std::vector<uint32_t> row(width);
    const size_t bytes = size_t(width) * sizeof(uint32_t);
    // The two ends move towards each other and a middle row stays put: height 5 swaps rows 0 and
    // 4, then 1 and 3. Heights 0 and 1 skip the loop.
    for (uint32_t top = 0, bottom = height; top + 1 < bottom; ++top)
    {
        --bottom;
        uint32_t* upper = pixels.data() + size_t(top) * width;
        uint32_t* lower = pixels.data() + size_t(bottom) * width;
        std::memcpy(row.data(), upper, bytes);
        std::memcpy(upper, lower, bytes);
        std::memcpy(lower, row.data(), bytes);
    }
}

} // namespace

// Needs a current context. Each name in the list gets its "gl" prefix pasted on, and one missing
// entry point makes the result false. ClipControl is not in the list, so its absence does not fail
// the load.
bool GlApi::Load()
{
    bool ok = true;
#define HX_GL_LOAD(type, name)                                                                               \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                                        \
    ok = ok && name != nullptr;
    HX_GL_FUNCTIONS(HX_GL_LOAD)
#undef HX_GL_LOAD
    return ok;
}

CGpuDevice::CGpuDevice(std::shared_ptr<GlShared> shared) : m_Shared(std::move(shared)) {}

// Sets result on every path. When Init fails, the unique_ptr destroys the half-built device, and
// the destructor then frees whatever GL objects already exist.
std::unique_ptr<CGpuDevice> CGpuDevice::Create(NativeWindow window, const PresentParams& params,
                                               Result& result)
{
    if (window == nullptr)
    {
        result = kInvalidCall;
        return nullptr;
    }
    std::unique_ptr<CGpuDevice> device(new CGpuDevice(std::make_shared<GlShared>()));
    device->m_Shared->window = window;
    if (!device->Init(params, result))
    {
        return nullptr;
    }
    result = kOk;
    return device;
}

bool CGpuDevice::Init(const PresentParams& params, Result& result)
{
    GlShared& s = *m_Shared;
    auto* window = reinterpret_cast<SDL_Window*>(s.window);
    // SDL reads the version and profile when it creates the context, so these calls have to come
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // SDL also makes the new context current, which loading the entry points and every GL call
    // below depend on.
    s.context = SDL_GL_CreateContext(window);
    if (s.context == nullptr)
    {
        SDL_LogError(SDL_LOG_CATEGORY_RENDER, "gpu: no OpenGL 3.3 core context: %s", SDL_GetError());
        result = kNotAvailable;
        return false;
    }
    if (!s.gl.Load())
    {
        // The context is deleted by hand here because alive is still false, and the destructor
        // leaves the context alone in that case.
        SDL_GL_DeleteContext(s.context);
        s.context = nullptr;
        result = kNotAvailable;
        return false;
    }
    // From here on the destructor does the cleaning up, so later failures can simply return.
    s.alive = true;
    SDL_GL_SetSwapInterval(params.waitForRetrace ? 1 : 0);
    GlApi& gl = s.gl;
    s.driverCompression = HasExtension(gl, "GL_EXT_texture_compression_s3tc");
    // Clip control is not part of OpenGL 3.3, so the entry point is fetched only when the driver
    // lists the extension. A null pointer keeps the back buffer offscreen.
    if (HasExtension(gl, "GL_ARB_clip_control"))
    {
        gl.ClipControl = reinterpret_cast<PFNGLCLIPCONTROLPROC>(SDL_GL_GetProcAddress("glClipControl"));
    }

    // The order is fixed by PrepareDraw, which picks programs by index: 0 general, 1 modulate, 2
    // modulate with a texture bound.
    const char* const fragments[3] = {kFragmentShader, kModulateFragmentShader,
                                      kTexturedModulateFragmentShader};
    for (size_t i = 0; i < s.programs.size(); ++i)
    {
        if (!BuildProgram(gl, fragments[i], s.programs[i]))
        {
            result = kNotAvailable;
            return false;
        }
    }
    s.program = &s.programs[0];
    gl.UseProgram(s.program->id);

    // A core profile cannot draw without a vertex array bound. The attribute pointers are stored
    // in it later, when StreamVertices first sees a stride.
    gl.GenVertexArrays(1, &s.vertexArray);
    gl.BindVertexArray(s.vertexArray);
    gl.GenBuffers(1, &s.vertexBuffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, s.vertexBuffer);
    s.vertexBufferBytes = kStreamBufferBytes;
    // Null data only reserves the storage; StreamVertices fills it piece by piece.
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(s.vertexBufferBytes), nullptr, GL_STREAM_DRAW);
    gl.GenSamplers(GLsizei(kStageCount), s.samplers.data());
    // These tests stay off for the life of the device, since PrepareDraw only ever switches
    // blending.
    gl.Disable(GL_DITHER);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Disable(GL_SCISSOR_TEST);
    gl.BlendEquation(GL_FUNC_ADD);

    // The order matters: the size is settled first, then the window mode, which may change the
    // window's size, and only then can the path be chosen by comparing the two.
    if (!ResizeBackBuffer(params))
    {
        result = kInvalidCall;
        return false;
    }
    ApplyWindowMode(params);
    if (!ChooseBackBufferPath())
    {
        result = kOutOfMemory;
        return false;
    }
    RestoreDefaultStates();
    return true;
}

CGpuDevice::~CGpuDevice()
{
    GlShared& s = *m_Shared;
    // Runs first, while alive is still true and the context exists, because dropping the last
    // reference to a texture may free GL objects.
    DropBindings();
    // The holder of the device can outlive SDL at process exit: then there is no context left
    // and every GL object went with it.
    bool haveContext = s.alive && SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (haveContext)
    {
        GlApi& gl = s.gl;
        // The loop walks the live set itself, so DestroyGlObjects must not add or remove entries
        // in it.
        for (CGpuTexture* texture : s.liveTextures)
        {
            texture->DestroyGlObjects();
        }
        s.texturePool.Drain(gl);
        gl.DeleteSamplers(GLsizei(kStageCount), s.samplers.data());
        gl.DeleteBuffers(1, &s.vertexBuffer);
        gl.DeleteVertexArrays(1, &s.vertexArray);
        for (GlShared::Program& program : s.programs)
        {
            gl.DeleteProgram(program.id);
        }
        ReleaseOffscreenBackBuffer();
    }
    // The shared record can outlive the device through the objects made with it, so it is marked
    // dead before the context goes. The context is deleted last because the deletions above need
    // it.
    s.alive = false;
    if (haveContext && s.context != nullptr)
    {
        SDL_GL_DeleteContext(s.context);
    }
    s.context = nullptr;
}

bool CGpuDevice::ResizeBackBuffer(const PresentParams& params)
{
    GlShared& s = *m_Shared;
    uint32_t width = params.backBufferWidth;
    uint32_t height = params.backBufferHeight;
    // In windowed mode a zero in either dimension replaces both with the drawable size, at least
    // 1x1: asking for 0x500 in an 800x600 window gives 800x600. Fullscreen has no such fallback,
    // so a zero is refused below.
    if (params.windowed && (width == 0 || height == 0))
    {
        int w = 0;
        int h = 0;
        SDL_GL_GetDrawableSize(reinterpret_cast<SDL_Window*>(s.window), &w, &h);
        width = uint32_t(w > 0 ? w : 1);
        height = uint32_t(h > 0 ? h : 1);
    }
    // Refusing here leaves the previous size and storage untouched.
    if (width == 0 || height == 0 || width > 16384 || height > 16384)
    {
        return false;
    }
    s.width = width;
    s.height = height;
    // Whatever the path, the old storage has the wrong size now.
    ReleaseOffscreenBackBuffer();
    // With direct false and no offscreen framebuffer, no path is chosen yet. ChooseBackBufferPath
    // must run before the next draw, or drawing would go to framebuffer 0 as if it were offscreen.
    s.direct = false;
    s.pipelineDirty = true;
    return true;
}

bool CGpuDevice::ChooseBackBufferPath()
{
    GlShared& s = *m_Shared;
    int w = 0;
    int h = 0;
    WindowSurfaceSize(reinterpret_cast<SDL_Window*>(s.window), w, h);
    // Turned over in the shader instead, edges lying exactly on pixel centres would fall to the
    // other side; a driver that cannot move the origin keeps the offscreen buffer.
    const bool direct = s.gl.ClipControl != nullptr && uint32_t(w) == s.width && uint32_t(h) == s.height;
    // Nothing to do when the path is unchanged and its storage exists. Right after
    // ResizeBackBuffer both direct and backFramebuffer are zero, so an offscreen choice falls
    // through and builds a buffer.
    if (direct == s.direct && (direct || s.backFramebuffer != 0))
    {
        return true;
    }
    s.pipelineDirty = true;
    if (direct)
    {
        // This also sets backFramebuffer to 0, the name GL uses for the window's framebuffer, so
        // BindTarget needs no separate case.
        ReleaseOffscreenBackBuffer();
        s.direct = true;
        return true;
    }
    s.direct = false;
    return MakeOffscreenBackBuffer();
}

// Changes the texture bound to unit 0 and the bound framebuffer. ChooseBackBufferPath has marked
// the pipeline dirty beforehand, so the next draw binds its own again. The new pixels are
// undefined until something is drawn or cleared.
bool CGpuDevice::MakeOffscreenBackBuffer()
{
    GlShared& s = *m_Shared;
    GlApi& gl = s.gl;
    gl.GenTextures(1, &s.backTexture);
    gl.GenFramebuffers(1, &s.backFramebuffer);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, s.backTexture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(s.width), GLsizei(s.height), 0, GL_BGRA,
                  GL_UNSIGNED_BYTE, nullptr);
    gl.BindFramebuffer(GL_FRAMEBUFFER, s.backFramebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.backTexture, 0);
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        // Frees both objects and zeroes their names, so a later attempt starts from nothing.
        ReleaseOffscreenBackBuffer();
        return false;
    }
    return true;
}

void CGpuDevice::ReleaseOffscreenBackBuffer()
{
    GlShared& s = *m_Shared;
    // Zero names mean there is nothing to free, so repeated calls do no harm.
    if (s.backFramebuffer != 0)
    {
        s.gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        s.gl.DeleteFramebuffers(1, &s.backFramebuffer);
    }
    if (s.backTexture != 0)
    {
        s.gl.DeleteTextures(1, &s.backTexture);
    }
    s.backFramebuffer = 0;
    s.backTexture = 0;
}

void CGpuDevice::ApplyWindowMode(const PresentParams& params)
{
    auto* window = reinterpret_cast<SDL_Window*>(m_Shared->window);
    if (params.windowed)
    {
        SDL_SetWindowFullscreen(window, 0);
        return;
    }
    // Only the size is requested; the zero pixel format and refresh rate leave those choices to
    // SDL.
    SDL_DisplayMode mode = {};
    mode.w = int(params.backBufferWidth);
    mode.h = int(params.backBufferHeight);
    // A driver without mode switching (the headless one) keeps the window as it is; the back
    // buffer still has the requested size, so drawing is the same.
    SDL_SetWindowDisplayMode(window, &mode);
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN);
}

void CGpuDevice::DropBindings()
{
    GlShared& s = *m_Shared;
    for (StageStates& stage : s.stages)
    {
        // The slot is emptied before the reference is dropped, so code run by the final release
        // cannot find a pointer to the dying texture here.
        if (CGpuTexture* texture = std::exchange(stage.texture, nullptr))
        {
            texture->Release();
        }
    }
    if (CGpuSurface* target = std::exchange(s.renderTarget, nullptr))
    {
        target->Release();
    }
    s.pipelineDirty = true;
}

// Used by Init and by Reset, so a caller has to send its states, textures and render target again
// after each successful reset.
void CGpuDevice::RestoreDefaultStates()
{
    GlShared& s = *m_Shared;
    DropBindings();
    s.renderStates = {};
    // One and zero together mean the source simply replaces the target, should blending be enabled
    // before the factors are set.
    s.renderStates[Index(RenderState::SrcBlend)] = kBlendOne;
    s.renderStates[Index(RenderState::DestBlend)] = kBlendZero;
    // This value and the four below are stored but change nothing in a draw: PrepareDraw reads
    // only the blend states.
    s.renderStates[Index(RenderState::Lighting)] = 1;
    s.renderStates[Index(RenderState::ZEnable)] = 1;
    s.renderStates[Index(RenderState::ZWriteEnable)] = 1;
    s.renderStates[Index(RenderState::CullMode)] = 2;
    s.renderStates[Index(RenderState::Clipping)] = 1;
    for (uint32_t i = 0; i < kStageCount; ++i)
    {
        StageStates& stage = s.stages[i];
        stage.values = {};
        // Stage 0 starts by multiplying texture and vertex colour and stage 1 starts off. Alpha
        // starts as the texture's alone, so the defaults need the general program; the faster ones
        // require alpha to be multiplied as well.
        stage.values[size_t(StageState::ColorOp)] = i == 0 ? kOpModulate : kOpDisable;
        stage.values[size_t(StageState::ColorArg1)] = kArgTexture;
        stage.values[size_t(StageState::ColorArg2)] = kArgCurrent;
        stage.values[size_t(StageState::AlphaOp)] = i == 0 ? kOpSelectArg1 : kOpDisable;
        stage.values[size_t(StageState::AlphaArg1)] = kArgTexture;
        stage.values[size_t(StageState::AlphaArg2)] = kArgCurrent;
        stage.sampler = {};
        stage.sampler[size_t(SamplerState::AddressU)] = kAddressWrap;
        stage.sampler[size_t(SamplerState::AddressV)] = kAddressWrap;
        stage.sampler[size_t(SamplerState::MagFilter)] = kFilterPoint;
        stage.sampler[size_t(SamplerState::MinFilter)] = kFilterPoint;
        stage.sampler[size_t(SamplerState::MipFilter)] = kFilterNone;
    }
    s.pipelineDirty = true;
}

Result CGpuDevice::Reset(const PresentParams& params)
{
    GlShared& s = *m_Shared;
    // A lost device cannot be reset directly: the status must first move to NotReset. Returning
    // here also leaves the bindings as they were.
    if (s.status == GlShared::Status::Lost)
    {
        return kDeviceLost;
    }
    // The device's own bindings go with the reset; what others still hold makes it fail. A
    // failed reset leaves the device waiting for the next one, as a lost device does.
    DropBindings();
    // Textures made as render targets and back buffer surfaces still held elsewhere block the
    // reset until they are released.
    bool refused = s.liveRenderTargets != 0 || s.backBufferRefs != 0;
    // A requested failure is used up only when the reset would not be refused anyway. With a count
    // of 2 and nothing held, two resets fail and the third goes ahead.
    if (!refused && s.failResets != 0)
    {
        --s.failResets;
        refused = true;
    }
    if (refused || !ResizeBackBuffer(params))
    {
        s.status = GlShared::Status::NotReset;
        return kInvalidCall;
    }
    // As in Init, the window mode comes before the path, which depends on the window's resulting
    // size.
    ApplyWindowMode(params);
    // Storage kept for reuse belongs to the device as it was.
    s.texturePool.Drain(s.gl);
    if (!ChooseBackBufferPath())
    {
        s.status = GlShared::Status::NotReset;
        return kOutOfMemory;
    }
    SDL_GL_SetSwapInterval(params.waitForRetrace ? 1 : 0);
    RestoreDefaultStates();
    // A scene left open before the reset counts as closed, so the next BeginScene is accepted.
    s.inScene = false;
    s.status = GlShared::Status::Ok;
    ++s.counters.resets;
    return kOk;
}

// Tells a caller what to do next: kDeviceLost means wait, because Reset would be refused, and
// kDeviceNotReset means Reset may be tried.
Result CGpuDevice::TestCooperativeLevel() const
{
    switch (m_Shared->status)
    {
    case GlShared::Status::Lost:
        return kDeviceLost;
    case GlShared::Status::NotReset:
        return kDeviceNotReset;
    default:
        return kOk;
    }
}

Result CGpuDevice::GetCaps(DeviceCaps& caps) const
{
    GLint size = 0;
    // GL has one limit for both sides, so width and height report the same number.
    m_Shared->gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    caps.maxTextureWidth = uint32_t(size);
    caps.maxTextureHeight = uint32_t(size);
    caps.compressedTextures = m_Shared->driverCompression;
    caps.eventQueries = m_Shared->queriesSupported;
    return kOk;
}

GpuRef<CGpuSurface> CGpuDevice::GetBackBuffer()
{
    // Each call makes a new surface object with no texture behind it, so two calls return
    // different pointers for the same back buffer.
    return GpuRef<CGpuSurface>::Adopt(new CGpuSurface(m_Shared, {}));
}

uint32_t CGpuDevice::GetBackBufferWidth() const
{
    return m_Shared->width;
}
uint32_t CGpuDevice::GetBackBufferHeight() const
{
    return m_Shared->height;
}

Result CGpuDevice::BeginScene()
{
    GlShared& s = *m_Shared;
    // Both Lost and NotReset are reported as kDeviceLost here; TestCooperativeLevel tells them
    // apart.
    if (s.status != GlShared::Status::Ok)
    {
        return kDeviceLost;
    }
    if (s.inScene)
    {
        return kInvalidCall;
    }
    // A window resized since the last frame changes the path; without room for an offscreen
    // buffer the device asks to be reset, as after a loss.
    if (!ChooseBackBufferPath())
    {
        s.status = GlShared::Status::NotReset;
        return kDeviceLost;
    }
    // The flag only enforces the pairing of BeginScene and EndScene. Clear, draws and Present do
    // not look at it.
    s.inScene = true;
    return kOk;
}

Result CGpuDevice::EndScene()
{
    if (!m_Shared->inScene)
    {
        return kInvalidCall;
    }
    m_Shared->inScene = false;
    return kOk;
}

// The target size is a uniform of the current program, so callers must select s.program first, as
// Clear and PrepareDraw do.
void CGpuDevice::BindTarget()
{
    GlShared& s = *m_Shared;
    GlApi& gl = s.gl;
    CGpuTexture* target = s.renderTarget != nullptr ? s.renderTarget->GetTexture() : nullptr;
    // A render target whose texture has no GL framebuffer falls through to the back buffer.
    if (target != nullptr && target->m_GlFramebuffer != 0)
    {
        gl.BindFramebuffer(GL_FRAMEBUFFER, target->m_GlFramebuffer);
        gl.Viewport(0, 0, GLsizei(target->GetWidth()), GLsizei(target->GetHeight()));
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl.Uniform2f(s.program->uTargetSize, float(target->GetWidth()), float(target->GetHeight()));
        // Textures keep the lower-left origin: row 0 of the picture then lies first in memory,
        // which is the top-down order the offscreen back buffer uses too.
        SetOrigin(false);
    }
    else
    {
        gl.BindFramebuffer(GL_FRAMEBUFFER, s.backFramebuffer);
        gl.Viewport(0, 0, GLsizei(s.width), GLsizei(s.height));
        // The back buffer has no alpha of its own: it keeps reading as opaque.
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        gl.Uniform2f(s.program->uTargetSize, float(s.width), float(s.height));
        SetOrigin(s.direct);
    }
}

void CGpuDevice::SetOrigin(bool top)
{
    GlShared& s = *m_Shared;
    GlApi& gl = s.gl;
    // The cached value skips repeated calls and starts out matching GL's own default, lower left.
    // Without clip control the direct path is never chosen, so an upper-left origin is not
    // requested either.
    if (top != s.originTop && gl.ClipControl != nullptr)
    {
        gl.ClipControl(top ? GL_UPPER_LEFT : GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
        s.originTop = top;
    }
}

Result CGpuDevice::Clear(uint32_t argb)
{
    GlShared& s = *m_Shared;
    if (s.status != GlShared::Status::Ok)
    {
        return kDeviceLost;
    }
    GlApi& gl = s.gl;
    gl.UseProgram(s.program->id);
    BindTarget();
    bool backBuffer = s.renderTarget == nullptr || s.renderTarget->IsBackBuffer();
    // BindTarget has masked alpha for the back buffer. The mask is opened again so that the clear
    // can write the opaque alpha that later draws leave alone.
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Clearing with 0x80FF0000 gives red at alpha 1 on the back buffer, and red at about 0.5 on a
    // texture.
    gl.ClearColor(float((argb >> 16) & 255) / 255.0f, float((argb >> 8) & 255) / 255.0f,
                  float(argb & 255) / 255.0f, backBuffer ? 1.0f : float(argb >> 24) / 255.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    // The colour mask no longer suits the back buffer, so the next draw has to set up its target
    // again.
    s.pipelineDirty = true;
    ++s.counters.clears;
    return kOk;
}

Result CGpuDevice::Present()
{
    GlShared& s = *m_Shared;
    if (s.status != GlShared::Status::Ok)
    {
        return kDeviceLost;
    }
    auto* window = reinterpret_cast<SDL_Window*>(s.window);
    if (!s.direct)
    {
        GlApi& gl = s.gl;
        int w = 0;
        int h = 0;
        // Asked afresh because the window may have been resized since BeginScene; the copy
        // stretches to whatever size it has now.
        WindowSurfaceSize(window, w, h);
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, s.backFramebuffer);
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // The back buffer is kept top-down; the window's row 0 is at the bottom.
        gl.BlitFramebuffer(0, 0, GLint(s.width), GLint(s.height), 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    SDL_GL_SwapWindow(window);
    // The copy above has changed the framebuffer bindings, so the next draw must bind its target
    // again.
    s.pipelineDirty = true;
    ++s.counters.presents;
    return kOk;
}

Result CGpuDevice::SetRenderState(RenderState state, uint32_t value)
{
    // Count itself is refused too, as it is one past the last valid index. The value is not
    // checked, and the send is counted even when it changes nothing.
    if (Index(state) >= Index(RenderState::Count))
    {
        return kInvalidCall;
    }
    m_Shared->renderStates[Index(state)] = value;
    m_Shared->pipelineDirty = true;
    ++m_Shared->counters.renderStateSends;
    return kOk;
}

Result CGpuDevice::SetTextureStageState(uint32_t stage, StageState state, uint32_t value)
{
    size_t index = size_t(state);
    // Every stage has arrays of the same size, so stage 0 serves for the bounds check.
    if (stage >= kStageCount || index >= m_Shared->stages[0].values.size())
    {
        return kInvalidCall;
    }
    m_Shared->stages[stage].values[index] = value;
    m_Shared->pipelineDirty = true;
    ++m_Shared->counters.stageStateSends;
    return kOk;
}

Result CGpuDevice::SetSamplerState(uint32_t stage, SamplerState state, uint32_t value)
{
    size_t index = size_t(state);
    if (stage >= kStageCount || index >= m_Shared->stages[0].sampler.size())
    {
        return kInvalidCall;
    }
    m_Shared->stages[stage].sampler[index] = value;
    m_Shared->pipelineDirty = true;
    ++m_Shared->counters.samplerStateSends;
    return kOk;
}

Result CGpuDevice::SetVertexFormat(uint32_t format)
{
    // StreamVertices has the vertex layout built in, so a single code is accepted and nothing is
    // stored.
    return format == 0x1C4 ? kOk : kInvalidCall;
}

Result CGpuDevice::SetTexture(uint32_t stage, CGpuTexture* texture)
{
    if (stage >= kStageCount)
    {
        return kInvalidCall;
    }
    if (texture != nullptr)
    {
        // The new reference is taken before the old one is dropped. Setting the same texture again
        // moves its count from 1 to 2 and back to 1, where the other order would destroy it.
        texture->AddRef();
    }
    if (CGpuTexture* old = std::exchange(m_Shared->stages[stage].texture, texture))
    {
        old->Release();
    }
    m_Shared->pipelineDirty = true;
    ++m_Shared->counters.textureSets;
    return kOk;
}

Result CGpuDevice::SetPixelShader(CGpuPixelShader* shader)
{
    // There is no support for custom shaders; null, meaning the two built-in stages, is the one
    // accepted value.
    return shader == nullptr ? kOk : kInvalidCall;
}

Result CGpuDevice::SetRenderTarget(CGpuSurface* surface)
{
    // The back buffer is stored as null, so binding its surface takes no reference that would have
    // to be dropped later.
    if (surface != nullptr && surface->IsBackBuffer())
    {
        surface = nullptr;
    }
    if (surface != nullptr)
    {
        surface->AddRef();
    }
    if (CGpuSurface* old = std::exchange(m_Shared->renderTarget, surface))
    {
        old->Release();
    }
    m_Shared->pipelineDirty = true;
    return kOk;
}

// Turns the stored states into GL state, but only when something has changed since the last draw.
// Consecutive draws with the same states therefore cost no more than their vertices.
void CGpuDevice::PrepareDraw()
{
    GlShared& s = *m_Shared;
    if (!s.pipelineDirty)
    {
        return;
    }
    GlApi& gl = s.gl;
    const StageStates& first = s.stages[0];
    auto value = [&](StageState state) { return first.values[size_t(state)]; };
    // Holds when both colour and alpha of stage 0 are texture times current and stage 1 is off.
    // The arguments must be in exactly this order; swapped ones give the same picture through the
    // general program.
    bool modulateOnly =
        value(StageState::ColorOp) == kOpModulate && value(StageState::ColorArg1) == kArgTexture &&
        value(StageState::ColorArg2) == kArgCurrent && value(StageState::AlphaOp) == kOpModulate &&
        value(StageState::AlphaArg1) == kArgTexture && value(StageState::AlphaArg2) == kArgCurrent &&
        s.stages[1].values[size_t(StageState::ColorOp)] == kOpDisable;
    // Program 2 samples without looking at uHasTex, so it needs the same conditions the loop below
    // uses to call a stage bound.
    const bool firstBound = first.texture != nullptr && first.texture->m_GlName != 0 &&
                            (s.renderTarget == nullptr || s.renderTarget->GetTexture() != first.texture);
    s.program = &s.programs[modulateOnly ? (firstBound ? 2 : 1) : 0];
    gl.UseProgram(s.program->id);
    // Each program has its own copy of this uniform, so the cached setting is sent again whenever
    // the program may have changed.
    gl.Uniform1f(s.program->uLineBias, s.lineBiasSet ? kLineBias : 0.0f);
    gl.BindVertexArray(s.vertexArray);
    // Must follow UseProgram, because it writes the target size into the current program.
    BindTarget();
    if (s.renderStates[Index(RenderState::AlphaBlendEnable)] != 0)
    {
        gl.Enable(GL_BLEND);
    }
    else
    {
        gl.Disable(GL_BLEND);
    }
    gl.BlendFunc(BlendToGl(s.renderStates[Index(RenderState::SrcBlend)]),
                 BlendToGl(s.renderStates[Index(RenderState::DestBlend)]));
    // Three numbers per stage, in the order the shader reads them: operation, first argument,
    // second argument. Stage 1 starts at index 3.
    GLint colorOps[6];
    GLint alphaOps[6];
    GLint hasTex[2];
    for (uint32_t i = 0; i < kStageCount; ++i)
    {
        const StageStates& stage = s.stages[i];
        colorOps[i * 3 + 0] = GLint(stage.values[size_t(StageState::ColorOp)]);
        colorOps[i * 3 + 1] = GLint(stage.values[size_t(StageState::ColorArg1)]);
        colorOps[i * 3 + 2] = GLint(stage.values[size_t(StageState::ColorArg2)]);
        alphaOps[i * 3 + 0] = GLint(stage.values[size_t(StageState::AlphaOp)]);
        alphaOps[i * 3 + 1] = GLint(stage.values[size_t(StageState::AlphaArg1)]);
        alphaOps[i * 3 + 2] = GLint(stage.values[size_t(StageState::AlphaArg2)]);
        // An unbound stage, or a render target being drawn into, samples opaque white.
        bool bound = stage.texture != nullptr && stage.texture->m_GlName != 0 &&
                     (s.renderTarget == nullptr || s.renderTarget->GetTexture() != stage.texture);
        if (bound)
        {
            stage.texture->EnsureStorage();
        }
        hasTex[i] = bound ? 1 : 0;
        gl.ActiveTexture(GL_TEXTURE0 + i);
        gl.BindTexture(GL_TEXTURE_2D, bound ? stage.texture->m_GlName : 0);
        GLuint sampler = s.samplers[i];
        gl.SamplerParameteri(sampler, GL_TEXTURE_WRAP_S,
                             AddressToGl(stage.sampler[size_t(SamplerState::AddressU)]));
        gl.SamplerParameteri(sampler, GL_TEXTURE_WRAP_T,
                             AddressToGl(stage.sampler[size_t(SamplerState::AddressV)]));
        gl.SamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                             FilterToGl(stage.sampler[size_t(SamplerState::MagFilter)]));
        // One level only: the mip filter has nothing to choose from.
        gl.SamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                             FilterToGl(stage.sampler[size_t(SamplerState::MinFilter)]));
        // A bound sampler object overrides the texture's own filter and wrap settings, so one
        // texture can be sampled differently per stage.
        gl.BindSampler(i, sampler);
    }
    // The plain programs have no such uniforms; their locations are -1 and GL ignores the calls.
    gl.Uniform3iv(s.program->uColorOp, 2, colorOps);
    gl.Uniform3iv(s.program->uAlphaOp, 2, alphaOps);
    gl.Uniform2i(s.program->uHasTex, hasTex[0], hasTex[1]);
    gl.BindBuffer(GL_ARRAY_BUFFER, s.vertexBuffer);
    // Any code that changes the GL program, target or bindings on its own must set this flag
    // again, as Clear, Present and the read-backs do.
    s.pipelineDirty = false;
}

// Copies the vertices into the stream buffer and returns the index of the first one. PrepareDraw
// must have run before, since the buffer and vertex array it binds are the ones written here.
int32_t CGpuDevice::StreamVertices(const void* vertices, uint32_t count, uint32_t stride)
{
    GlShared& s = *m_Shared;
    GlApi& gl = s.gl;
    const size_t bytes = size_t(count) * stride;
    // Whole vertices from the start of the buffer: the draw then names its first vertex, and the
    // attribute pointers stay as they are while the stride does.
    size_t offset = (s.vertexOffset + stride - 1) / stride * stride;
    // Rounding up matters when the stride changes: after three 40-byte vertices the offset is 120,
    // and a 32-byte stride moves it to 128, vertex 4. If the batch does not fit behind that, the
    // buffer starts again at 0.
    if (bytes > s.vertexBufferBytes || offset + bytes > s.vertexBufferBytes)
    {
        s.vertexBufferBytes = std::max(s.vertexBufferBytes, bytes);
        // The buffer grows only for a batch larger than all of it; otherwise this asks for fresh
        // storage of the same size. The buffer's name stays, so the attribute pointers remain
        // valid.
        gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(s.vertexBufferBytes), nullptr, GL_STREAM_DRAW);
        offset = 0;
    }
    gl.BufferSubData(GL_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(bytes), vertices);
    s.vertexOffset = offset + bytes;
    if (stride != s.vertexStride)
    {
        // Each vertex has its position at byte 0, colour at 16 and texture coordinates from 24 to
        // 32, which is why DrawPrimitiveUP refuses strides under 32.
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, GLsizei(stride), reinterpret_cast<const void*>(0));
        gl.EnableVertexAttribArray(1);
        // BGRA size: the packed 0xAARRGGBB colour is read as it lies in memory.
        gl.VertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, GLsizei(stride),
                               reinterpret_cast<const void*>(16));
        gl.EnableVertexAttribArray(2);
        gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, GLsizei(stride), reinterpret_cast<const void*>(24));
        s.vertexStride = stride;
    }
    return int32_t(offset / stride);
}

Result CGpuDevice::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                                   uint32_t stride)
{
    GlShared& s = *m_Shared;
    if (vertices == nullptr || stride < 32 || primitiveCount == 0)
    {
        return kInvalidCall;
    }
    GLenum mode = GL_TRIANGLES;
    uint32_t count = 0;
    // Converts primitives to vertices. Lists use separate vertices, so 2 triangles take 6; strips
    // and fans share them, so 2 triangles take 4 and 5 joined lines take 6.
    switch (type)
    {
    case PrimitiveType::PointList:
        mode = GL_POINTS;
        count = primitiveCount;
        break;
    case PrimitiveType::LineList:
        mode = GL_LINES;
        count = primitiveCount * 2;
        break;
    case PrimitiveType::LineStrip:
        mode = GL_LINE_STRIP;
        count = primitiveCount + 1;
        break;
    case PrimitiveType::TriangleList:
        mode = GL_TRIANGLES;
        count = primitiveCount * 3;
        break;
    case PrimitiveType::TriangleStrip:
        mode = GL_TRIANGLE_STRIP;
        count = primitiveCount + 2;
        break;
    case PrimitiveType::TriangleFan:
        mode = GL_TRIANGLE_FAN;
        count = primitiveCount + 2;
        break;
    default:
        return kInvalidCall;
    }
    // A lost device swallows draws, as the original one did.
    if (s.status != GlShared::Status::Ok)
    {
        return kOk;
    }
    GlApi& gl = s.gl;
    // Comes before the bias and the vertices, because it selects the program and binds the buffer
    // that both rely on.
    PrepareDraw();
    bool lines = type == PrimitiveType::LineList || type == PrimitiveType::LineStrip ||
                 type == PrimitiveType::PointList;
    // Sent only when drawing switches between fills and lines or points. If the program changes in
    // between, PrepareDraw sends the cached setting to the new one.
    if (lines != s.lineBiasSet)
    {
        gl.Uniform1f(s.program->uLineBias, lines ? kLineBias : 0.0f);
        s.lineBiasSet = lines;
    }
    const GLint first = StreamVertices(vertices, count, stride);
    gl.DrawArrays(mode, first, GLsizei(count));
    // Draws swallowed by a lost device returned earlier, so the counters cover only what was
    // handed to GL.
    ++s.counters.draws;
    s.counters.primitives += primitiveCount;
    s.counters.vertices += count;
    return kOk;
}

Result CGpuDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                 Format format, Pool pool, GpuRef<CGpuTexture>& out)
{
    // Emptied first, so the caller holds null after any failure, and a texture passed in for reuse
    // is let go even then.
    out.Reset();
    GlShared& s = *m_Shared;
    bool renderTarget = (usage & kUsageRenderTarget) != 0;
    GLint maxSize = 0;
    s.gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // Zero or one level is accepted, as there are no mip chains. A packed row size of 0 marks a
    // format that cannot be stored.
    if (width == 0 || height == 0 || width > uint32_t(maxSize) || height > uint32_t(maxSize) || levels > 1 ||
        PackedRowBytes(format, width) == 0 || format == Format::X8R8G8B8)
    {
        return kInvalidCall;
    }
    if (IsBlockCompressed(format) && (width % 4 != 0 || height % 4 != 0))
    {
        return kInvalidCall;
    }
    // Render targets and the default pool go together: either one without the other is refused. A
    // render target must also be A8R8G8B8.
    if (renderTarget != (pool == Pool::Default) || (renderTarget && format != Format::A8R8G8B8))
    {
        return kInvalidCall;
    }
    // Extra pitch goes only to ordinary textures. If creating the GL objects fails below, this
    // reference drops the new texture on return.
    GpuRef<CGpuTexture> texture = GpuRef<CGpuTexture>::Adopt(
        new CGpuTexture(m_Shared, width, height, format, pool, renderTarget ? 0 : s.pitchPadding));
    if (!texture->CreateGlObjects())
    {
        return kOutOfMemory;
    }
    out = std::move(texture);
    return kOk;
}

Result CGpuDevice::CreateQuery(GpuRef<CGpuQuery>& out)
{
    out.Reset();
    // Counted before the support check, so refused requests are included.
    ++m_Shared->counters.queriesCreated;
    if (!m_Shared->queriesSupported)
    {
        return kNotAvailable;
    }
    out = GpuRef<CGpuQuery>::Adopt(new CGpuQuery(m_Shared));
    return kOk;
}

void CGpuDevice::SimulateLoss()
{
    // Only the status changes; the GL context and its objects stay intact. Draws then succeed
    // without drawing, while Clear, Present and BeginScene report the loss.
    m_Shared->status = GlShared::Status::Lost;
}

void CGpuDevice::SimulateRestore()
{
    // Leads to NotReset rather than Ok, so the caller still has to go through Reset. On a device
    // that is not lost this does nothing.
    if (m_Shared->status == GlShared::Status::Lost)
    {
        m_Shared->status = GlShared::Status::NotReset;
    }
}

void CGpuDevice::FailNextResets(uint32_t count)
{
    m_Shared->failResets = count;
}
void CGpuDevice::SetQueriesSupported(bool supported)
{
    m_Shared->queriesSupported = supported;
}
void CGpuDevice::SetPitchPadding(uint32_t bytes)
{
    // Read when a texture is created, so existing textures keep the pitch they have.
    m_Shared->pitchPadding = bytes;
}
void CGpuDevice::SetDriverCompressionAllowed(bool allowed)
{
    // GetCaps does not consult this setting; it goes on reporting what the driver supports.
    m_Shared->compressionAllowed = allowed;
}

bool CGpuDevice::ReadBackBuffer(std::vector<uint32_t>& argb, uint32_t& width, uint32_t& height) const
{
    GlShared& s = *m_Shared;
    width = s.width;
    height = s.height;
    argb.assign(size_t(width) * height, 0);
    GlApi& gl = s.gl;
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, s.backFramebuffer);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    // Four bytes per pixel satisfy the pack alignment of 4, so rows arrive without padding. On a
    // little-endian machine the BGRA bytes read back as 0xAARRGGBB.
    gl.ReadPixels(0, 0, GLsizei(width), GLsizei(height), GL_BGRA, GL_UNSIGNED_BYTE, argb.data());
    s.pipelineDirty = true;
    // Only the window's framebuffer has its bottom row first; the offscreen one is already
    // top-down.
    if (s.direct)
    {
        FlipRows(argb, width, height);
    }
    // GL keeps an error until it is asked for, so one left by an earlier call also makes this
    // false.
    return gl.GetError() == GL_NO_ERROR;
}

bool CGpuDevice::ReadWindow(std::vector<uint32_t>& argb, uint32_t& width, uint32_t& height) const
{
    GlShared& s = *m_Shared;
    int w = 0;
    int h = 0;
    WindowSurfaceSize(reinterpret_cast<SDL_Window*>(s.window), w, h);
    width = uint32_t(std::max(w, 0));
    height = uint32_t(std::max(h, 0));
    argb.assign(size_t(width) * height, 0);
    GlApi& gl = s.gl;
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.ReadPixels(0, 0, GLsizei(width), GLsizei(height), GL_BGRA, GL_UNSIGNED_BYTE, argb.data());
    s.pipelineDirty = true;
    // Framebuffer 0 is stored bottom-up on either path, so this flip needs no condition.
    FlipRows(argb, width, height);
    return gl.GetError() == GL_NO_ERROR;
}

bool CGpuDevice::DrawsIntoWindow() const
{
    // The answer can change at BeginScene or Reset, where the path is chosen again.
    return m_Shared->direct;
}

const DeviceCounters& CGpuDevice::GetCounters() const
{
    return m_Shared->counters;
}
void CGpuDevice::ResetCounters()
{
    // Clears the running totals only; the live and pooled figures below come from the objects
    // themselves.
    m_Shared->counters = {};
}
uint32_t CGpuDevice::GetLiveTextureCount() const
{
    return uint32_t(m_Shared->liveTextures.size());
}
uint32_t CGpuDevice::GetLiveRenderTargetCount() const
{
    return m_Shared->liveRenderTargets;
}
uint32_t CGpuDevice::GetPooledTextureCount() const
{
    // Storage waiting for reuse, which is not part of the live texture count; a successful Reset
    // empties it.
    return m_Shared->texturePool.GetCount();
}
size_t CGpuDevice::GetPooledTextureBytes() const
{
    return m_Shared->texturePool.GetBytes();
}

} // namespace hx::platform::gpu
