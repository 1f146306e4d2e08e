#pragma once

// Values and records shared by the GPU layer's device, textures and queries.
//
// The GPU layer stands in for the fixed-function 3D device the renderer was written for. It is
// small on purpose: exactly the states, formats and calls the renderer and the texture manager
// use, with the numbers they use. Everything runs on the main thread.

#include <cstdint>

namespace hx::platform::gpu
{

// Result of a device call. Negative is a failure, 0 success, 1 "not ready yet" (queries).
using Result = int32_t;
inline constexpr Result kOk = 0;
inline constexpr Result kNotReady = 1;
inline constexpr Result kInvalidCall = -1;
inline constexpr Result kDeviceLost = -2;
// The device was lost and can now be reset; the only code callers act on.
inline constexpr Result kDeviceNotReset = -3;
inline constexpr Result kNotAvailable = -4;
inline constexpr Result kOutOfMemory = -5;

inline bool Failed(Result r)
{
    return r < 0;
}

// Opaque main window (the window layer's SDL window). Only the GPU and window layers look inside.
struct NativeWindowTag;
using NativeWindow = NativeWindowTag*;

// Pixel formats, numbered as the texture manager's format codes.
enum class Format : uint32_t
{
    Unknown = 0,
    A8R8G8B8 = 1, // u32 0xAARRGGBB, bytes B, G, R, A
    X8R8G8B8 = 2, // back buffer only
    A4R4G4B4 = 3,
    R5G6B5 = 5,
    A1R5G5B5 = 6,
    Dxt1 = 11,
    Dxt3 = 13,
    Dxt5 = 15,
};

inline bool IsBlockCompressed(Format f)
{
    return f == Format::Dxt1 || f == Format::Dxt3 || f == Format::Dxt5;
}

// Bytes of one row of pixels, or of one row of 4x4 blocks for the compressed formats; 0 for an
// unknown format.
uint32_t PackedRowBytes(Format format, uint32_t width);
// Number of rows of PackedRowBytes a level holds (block rows for the compressed formats).
uint32_t PackedRowCount(Format format, uint32_t height);

enum class PrimitiveType : uint32_t
{
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};

enum class RenderState : uint32_t
{
    AlphaBlendEnable,
    SrcBlend,
    DestBlend,
    Lighting,
    SpecularEnable,
    ZEnable,
    ZWriteEnable,
    CullMode,
    Clipping,
    DitherEnable,
    Count
};

enum BlendFactor : uint32_t
{
    kBlendZero = 1,
    kBlendOne = 2,
    kBlendSrcAlpha = 5,
    kBlendInvSrcAlpha = 6,
};

inline constexpr uint32_t kCullNone = 1;

// Texture-stage states, numbered as the renderer's stage records index them.
enum class StageState : uint32_t
{
    ColorOp = 1,
    ColorArg1 = 2,
    ColorArg2 = 3,
    AlphaOp = 4,
    AlphaArg1 = 5,
    AlphaArg2 = 6,
    TexCoordIndex = 11,
};

enum TextureOp : uint32_t
{
    kOpDisable = 1,
    kOpSelectArg1 = 2,
    kOpSelectArg2 = 3,
    kOpModulate = 4,
};

enum TextureArg : uint32_t
{
    kArgDiffuse = 0,
    kArgCurrent = 1,
    kArgTexture = 2,
};

enum class SamplerState : uint32_t
{
    AddressU = 1,
    AddressV = 2,
    MagFilter = 5,
    MinFilter = 6,
    MipFilter = 7,
};

enum TextureAddress : uint32_t
{
    kAddressWrap = 1,
    kAddressClamp = 3,
};

enum TextureFilter : uint32_t
{
    kFilterNone = 0,
    kFilterPoint = 1,
    kFilterLinear = 2,
};

inline constexpr uint32_t kStageCount = 2;

enum class Pool : uint32_t
{
    Managed, // the layer keeps a CPU copy; survives a reset
    Default, // render targets; must be released before a reset
};

enum TextureUsage : uint32_t
{
    kUsageNone = 0,
    kUsageRenderTarget = 1,
};

enum LockFlags : uint32_t
{
    kLockNone = 0,
    kLockReadOnly = 0x10,
    kLockDiscard = 0x2000, // the old contents need not be kept
    kLockNoSysLock = 0x800,
};

struct LockedRect
{
    int32_t pitch = 0; // bytes from one row (block row for compressed formats) to the next
    void* bits = nullptr;
};

struct DisplayMode
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refreshRate = 0;
    Format format = Format::X8R8G8B8;
};

struct PresentParams
{
    // 0 x 0 in a window: the window's drawable size decides.
    uint32_t backBufferWidth = 0;
    uint32_t backBufferHeight = 0;
    Format backBufferFormat = Format::X8R8G8B8;
    uint32_t backBufferCount = 1;
    bool windowed = true;
    bool depthStencil = false;
    bool waitForRetrace = false;
};

struct DeviceCaps
{
    uint32_t maxTextureWidth = 0;
    uint32_t maxTextureHeight = 0;
    bool compressedTextures = false; // DXT handled by the driver (else decoded on the CPU)
    bool eventQueries = false;
};

// What the device did, for tests and benchmarks.
struct DeviceCounters
{
    uint64_t draws = 0;
    uint64_t primitives = 0;
    uint64_t vertices = 0;
    uint64_t renderStateSends = 0;
    uint64_t stageStateSends = 0;
    uint64_t samplerStateSends = 0;
    uint64_t textureSets = 0;
    uint64_t clears = 0;
    uint64_t presents = 0;
    uint64_t resets = 0;
    uint64_t queriesCreated = 0;
    uint64_t texturesReused = 0; // made on the storage of a released texture
};

} // namespace hx::platform::gpu
