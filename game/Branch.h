#pragma once

#include "engine/gui/Widget.h"
#include "engine/misc/RefPtr.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace hx
{
class CImage;
namespace gui
{
class CImageWidget;
}
} // namespace hx

namespace hx::game
{
// The logo splash over the first main menu of a run: "branch/logo1.png" to "logo3.png" fade in and
// out one after the other over black, each centred in the design space. A click skips the current
// logo once half a second has passed since the splash began or since the last skip. It owns one
// texture per logo, made from the file at construction and freed with its entry. Main thread only.
class CBranch : public gui::CWidget
{
public:
    static constexpr std::int32_t kClickGuardMs = 500;
    static constexpr std::int32_t kMaxFrameMs = 100;

    CBranch();
    ~CBranch() override;

    bool IsFinished() const { return m_Finished; }
    // The logos left, the one on screen first.
    std::size_t GetLogoCount() const { return m_Logos.size(); }
    gui::CImageWidget* GetImageWidget() const { return m_Image.Get(); }

    // Moves to the holder's origin and takes its size.
    void SetParent(gui::CBaseWidget* holder) override;
    bool OnMouseDown(gui::WidgetPoint point, int button, int modifiers, bool pass) override;
    bool OnMouseUp(gui::WidgetPoint point, int button, int modifiers, bool pass) override;
    bool OnMouseMove(gui::WidgetPoint point, int modifiers, bool pass) override;
    bool OnDoubleClick(gui::WidgetPoint point, int modifiers, bool pass) override;

protected:
    void Draw(CRenderer& renderer) override;
    void OnUpdate() override;

private:
    struct Logo
    {
        std::int32_t total = 0;
        std::int32_t fade = 0;
        std::unique_ptr<CImage> image;
    };

    // A file that is missing, unreadable, under 3 x 3 or absurdly large is left out, logged.
    void AddLogo(const char* path, std::int32_t total, std::int32_t fade);
    void StartNextLogo();
    void DropFirstLogo();
    void Finish();
    void ApplyAlpha();

    std::vector<Logo> m_Logos;
    RefPtr<gui::CImageWidget> m_Image;
    float m_Elapsed = 0.0f;
    std::int32_t m_ClickGuard = 0;
    bool m_Finished = false;
};
} // namespace hx::game
