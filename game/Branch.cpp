/*
 * Shows a queue of logo pictures one after another over black. The constructor decodes the files
 * into the queue, whose front entry is the one on screen. Updates add up the frame time, set the
 * front logo's alpha and drop it when its time is over; a press drops it early by the same two
 * steps, DropFirstLogo and then StartNextLogo. Once the queue is empty, the next update sets the
 * finished flag, after which updating and drawing return at once.
 */
#include "game/Branch.h"

#include "engine/core/Log.h"
#include "engine/core/TimeSystem.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/PackFileViews.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureManager.h"
#include "engine/gui/ImageWidget.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/imagelib/ImageBuffer.h"
#include "engine/misc/imagelib/ImageFile.h"
#include "game/WindowDescription.h"

#include <algorithm>

namespace hx::game
{
namespace
{
constexpr std::uint32_t kMinLogoSide = 3;
// Beyond this a logo file is taken for damaged rather than given a texture of its claimed size.
constexpr std::uint32_t kMaxLogoSide = 4096;

struct LogoFile
{
    names::File path;
    // Milliseconds on screen with both fades included: 4000 with a fade of 2000 has no steady
    // part, 5000 with 1000 stays at full alpha for 3000.
    std::int32_t total;
    std::int32_t fade;
};
constexpr LogoFile kLogos[] = {
    {"branch/logo1.png", 4000, 2000},
    {"branch/logo2.png", 5000, 1000},
    {"branch/logo3.png", 5000, 1000},
};

Color16 White(std::int16_t alpha)
{
    return Color16{255, 255, 255, alpha};
}
} // namespace

CBranch::CBranch() : CWidget("branch", 0, gui::event_bits::MouseDown)
{
    m_Image = new gui::CImageWidget();
    for (const LogoFile& logo : kLogos)
    {
        AddLogo(logo.path.c_str(), logo.total, logo.fade);
    }
    AddChild(RefPtr<gui::CWidget>(m_Image.Get()));
    StartNextLogo();
}

CBranch::~CBranch()
{
    if (m_Image)
    {
        // The widget gives up the picture before clear() destroys the image behind it; the purge
        // follows once the logos are gone.
        m_Image->SetImage(CSprite());
    }
    m_Logos.clear();
    CTextureManager::Instance().PurgeUnused();
}

void CBranch::AddLogo(const char* path, std::int32_t total, std::int32_t fade)
{
    CPackFileViews& files = CPackFileViews::Instance();
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // The size is checked before the pixels are decoded, so a file claiming a huge picture is
    // turned away early.
    if (!misc::imagelib::ReadImageSize(files, path, width, height) || width < kMinLogoSide ||
        height < kMinLogoSide || width > kMaxLogoSide || height > kMaxLogoSide)
    {
        CLog::Instance().Write("game", kLogWarning, "Logo %s left out: missing or of a size not shown", path);
        return;
    }
    ImageBuffer pixels;
    // The texture is made with the size read first and UploadPixels gets a bare pointer, so the
    // decoded picture must have exactly that size.
    if (!misc::imagelib::DecodeImageFile(files, path, pixels) || pixels.m_Width != width ||
        pixels.m_Height != height)
    {
        CLog::Instance().Write("game", kLogWarning, "Logo %s left out: it does not decode", path);
        return;
    }
    CTexture* texture = CTextureManager::Instance().CreateTexture(width, height);
    if (texture == nullptr)
    {
        CTextureManager::Instance().PurgeUnused();
        CLog::Instance().Write("game", kLogWarning, "Logo %s left out: no texture", path);
        return;
    }
    texture->UploadPixels(pixels.m_Pixels.get());
    Logo logo;
    logo.total = total;
    logo.fade = fade;
    logo.image = std::make_unique<CImage>();
    logo.image->ConstructFromTexture(texture);
    m_Logos.push_back(std::move(logo));
}

void CBranch::StartNextLogo()
{
    // Drops entries until one can be shown. If the queue runs empty, nothing is started and the
    // next OnUpdate finishes the splash.
    while (!m_Logos.empty())
    {
        CImage* image = m_Logos.front().image.get();
        m_Image->SetImage(CSprite(image));
        // Starts invisible; ApplyAlpha raises the alpha from the next update on, so the logo does
        // not flash at full strength first.
        m_Image->SetColor(White(0));
        const float width = float(image->GetWidth());
        const float height = float(image->GetHeight());
        if (image->GetWidth() >= kMinLogoSide)
        {
            m_Image->SetSize(width, height);
            const gui::WidgetSize design = GetDesignSize();
            m_Image->SetPosition((design.width - width) * 0.5f, (design.height - height) * 0.5f);
            m_Elapsed = 0.0f;
            return;
        }
        DropFirstLogo();
    }
}

void CBranch::DropFirstLogo()
{
    // The widget lets go of the picture before its texture goes.
    m_Image->SetImage(CSprite());
    m_Logos.erase(m_Logos.begin());
    CTextureManager::Instance().PurgeUnused();
}

void CBranch::Finish()
{
    m_Image->SetColor(Color16{0, 0, 0, 0});
    m_Finished = true;
}

void CBranch::OnUpdate()
{
    if (m_Finished)
    {
        return;
    }
    if (m_Logos.empty())
    {
        Finish();
        return;
    }
    // A stall counts as at most 100 ms, so a frame of 1800 ms cannot swallow most of a logo; a
    // negative delta counts as 0.
    const std::int32_t delta = std::clamp(CTimeSystem::Instance().GetFrameDelta(), 0, kMaxFrameMs);
    m_ClickGuard += delta;
    m_Elapsed += float(delta);
    if (m_Elapsed >= float(m_Logos.front().total))
    {
        m_Elapsed = 0.0f;
        DropFirstLogo();
        StartNextLogo();
        // ApplyAlpha reads the front entry, which may no longer exist after the drop.
        return;
    }
    ApplyAlpha();
}

// Needs a non-empty queue and an elapsed time below the logo's total. With total 5000 and fade
// 1000, 500 ms gives 127, 1000 to 4000 ms gives 255, and 4500 ms gives 127 again. A fade of 0
// takes neither branch, so nothing is divided by it.
void CBranch::ApplyAlpha()
{
    const float total = float(m_Logos.front().total);
    const float fade = float(m_Logos.front().fade);
    float alpha = 255.0f;
    if (m_Elapsed < fade)
    {
        alpha = std::min(255.0f, float(int(m_Elapsed * 255.0f / fade)));
    }
    else if (m_Elapsed > total - fade)
    {
        alpha = std::clamp(float(int(255.0f - (m_Elapsed - (total - fade)) * 255.0f / fade)), 0.0f, 255.0f);
    }
    m_Image->SetColor(White(std::int16_t(alpha)));
}

void CBranch::Draw(CRenderer& renderer)
{
    if (m_Finished)
    {
        return;
    }
    const Color16 white;
    const Color16 black{0, 0, 0, 255};
    renderer.SetColor(white);
    const gui::WidgetSize size = GetSize();
    // The black goes down first; the base class then draws the logo widget over it.
    renderer.FillQuad({0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}, &black);
    CWidget::Draw(renderer);
}

void CBranch::SetParent(gui::CBaseWidget* holder)
{
    CWidget::SetParent(holder);
    // Being detached, with a null holder, leaves position and size as they were.
    if (holder != nullptr)
    {
        SetPosition(0, 0);
        const gui::WidgetSize size = holder->GetSize();
        SetSize(size.width, size.height);
    }
}

bool CBranch::OnMouseDown(gui::WidgetPoint point, int button, int modifiers, bool pass)
{
    if (CWidget::OnMouseDown(point, button, modifiers, pass))
    {
        return true;
    }
    // An early press is still reported as handled but skips nothing; at exactly 500 ms it is still
    // too early.
    if (m_ClickGuard <= kClickGuardMs)
    {
        return true;
    }
    if (!m_Logos.empty())
    {
        DropFirstLogo();
        StartNextLogo();
        // Restarting the guard keeps the second press of a quick pair from skipping the following
        // logo too.
        m_ClickGuard = 0;
    }
    else
    {
        // Reached, for example, when a press arrives after the last logo timed out but before the
        // next update.
        Finish();
    }
    return true;
}

bool CBranch::OnMouseUp(gui::WidgetPoint, int, int, bool)
{
    return true;
}

bool CBranch::OnMouseMove(gui::WidgetPoint, int, bool)
{
    return true;
}

bool CBranch::OnDoubleClick(gui::WidgetPoint, int, bool)
{
    return true;
}
} // namespace hx::game
