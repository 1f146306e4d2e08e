// Preloaded (LD_PRELOAD) into an installed game program by the install test, so the program runs
// as it was installed and the test still sees what it draws: every frame it presents is read back
// before it goes on to SDL, the brightest frame of the first picture is kept, and once that picture
// has faded to less than half of it, the kept frame is written to $HX_FRAME_PROBE as a binary PPM
// (rows top down). Main thread only: SDL presents on the thread that owns the GL context.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <dlfcn.h>

namespace
{
// The few GL values used here; the probe loads GL through SDL rather than linking it.
constexpr unsigned kGlReadFramebuffer = 0x8CA8;
constexpr unsigned kGlReadFramebufferBinding = 0x8CAA;
constexpr unsigned kGlPackAlignment = 0x0D05;
constexpr unsigned kGlRgba = 0x1908;
constexpr unsigned kGlUnsignedByte = 0x1401;
// Below this mean brightness (0..765 per pixel) a frame is taken for the black before a picture.
constexpr std::uint64_t kLitMean = 8;

using GetIntegerv = void (*)(unsigned, int*);
using BindFramebuffer = void (*)(unsigned, unsigned);
using PixelStorei = void (*)(unsigned, int);
using ReadPixels = void (*)(int, int, int, int, unsigned, unsigned, void*);
using SwapWindow = void (*)(SDL_Window*);
using GetProcAddress = void* (*)(const char*);
using GetDrawableSize = void (*)(SDL_Window*, int*, int*);

template <typename F> F Find(void* handle, const char* name)
{
    return reinterpret_cast<F>(dlsym(handle, name));
}

class CProbe
{
public:
    void Look(SDL_Window* window)
    {
        const char* path = std::getenv("HX_FRAME_PROBE");
        if (m_Done || path == nullptr || !Read(window))
            return;
        std::uint64_t brightness = 0;
        for (std::size_t i = 0; i < m_Frame.size(); i += 4)
            brightness += std::uint64_t(m_Frame[i]) + m_Frame[i + 1] + m_Frame[i + 2];
        const std::uint64_t pixels = std::uint64_t(m_Width) * std::uint64_t(m_Height);
        if (brightness > m_BestBrightness)
        {
            m_BestBrightness = brightness;
            m_Best = m_Frame;
            m_BestWidth = m_Width;
            m_BestHeight = m_Height;
        }
        else if (m_BestBrightness > kLitMean * pixels && brightness * 2 < m_BestBrightness)
        {
            Write(path);
            m_Done = true;
        }
    }

private:
    bool Read(SDL_Window* window)
    {
        auto* getProc = Find<GetProcAddress>(RTLD_DEFAULT, "SDL_GL_GetProcAddress");
        auto* getSize = Find<GetDrawableSize>(RTLD_DEFAULT, "SDL_GL_GetDrawableSize");
        if (getProc == nullptr || getSize == nullptr)
            return false;
        auto* getIntegerv = reinterpret_cast<GetIntegerv>(getProc("glGetIntegerv"));
        auto* bindFramebuffer = reinterpret_cast<BindFramebuffer>(getProc("glBindFramebuffer"));
        auto* pixelStorei = reinterpret_cast<PixelStorei>(getProc("glPixelStorei"));
        auto* readPixels = reinterpret_cast<ReadPixels>(getProc("glReadPixels"));
        if (getIntegerv == nullptr || bindFramebuffer == nullptr || pixelStorei == nullptr ||
            readPixels == nullptr)
            return false;
        getSize(window, &m_Width, &m_Height);
        if (m_Width <= 0 || m_Height <= 0)
            return false;
        // The game's own bindings are put back, so its next frame draws as it would have.
        int framebuffer = 0;
        int alignment = 4;
        getIntegerv(kGlReadFramebufferBinding, &framebuffer);
        getIntegerv(kGlPackAlignment, &alignment);
        bindFramebuffer(kGlReadFramebuffer, 0);
        pixelStorei(kGlPackAlignment, 4);
        m_Frame.assign(std::size_t(m_Width) * std::size_t(m_Height) * 4, 0);
        readPixels(0, 0, m_Width, m_Height, kGlRgba, kGlUnsignedByte, m_Frame.data());
        pixelStorei(kGlPackAlignment, alignment);
        bindFramebuffer(kGlReadFramebuffer, unsigned(framebuffer));
        return true;
    }

    void Write(const char* path) const
    {
        const std::string partial = std::string(path) + ".part";
        std::FILE* file = std::fopen(partial.c_str(), "wb");
        if (file == nullptr)
            return;
        std::fprintf(file, "P6\n%d %d\n255\n", m_BestWidth, m_BestHeight);
        std::vector<std::uint8_t> row(std::size_t(m_BestWidth) * 3);
        // GL's row 0 is the bottom one.
        for (int y = m_BestHeight - 1; y >= 0; --y)
        {
            const std::uint8_t* from = m_Best.data() + std::size_t(y) * std::size_t(m_BestWidth) * 4;
            for (int x = 0; x < m_BestWidth; ++x)
                for (int c = 0; c < 3; ++c)
                    row[std::size_t(x) * 3 + std::size_t(c)] = from[std::size_t(x) * 4 + std::size_t(c)];
            std::fwrite(row.data(), 1, row.size(), file);
        }
        const bool written = std::fclose(file) == 0;
        if (written)
            std::rename(partial.c_str(), path);
    }

    std::vector<std::uint8_t> m_Frame;
    std::vector<std::uint8_t> m_Best;
    int m_Width = 0;
    int m_Height = 0;
    int m_BestWidth = 0;
    int m_BestHeight = 0;
    std::uint64_t m_BestBrightness = 0;
    bool m_Done = false;
};

CProbe& Probe()
{
    static CProbe probe;
    return probe;
}
} // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window)
{
    static const SwapWindow swap = Find<SwapWindow>(RTLD_NEXT, "SDL_GL_SwapWindow");
    Probe().Look(window);
    if (swap != nullptr)
        swap(window);
}
