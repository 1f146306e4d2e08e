#pragma once

#include "engine/gui/Widget.h"
#include "engine/video/Flash.h"

namespace hx::gui
{
// Shows a Flash movie stretched over the widget. Without a movie (or a Flash player) it draws
// nothing but its children.
class CFlashWidget : public CWidget
{
public:
    CFlashWidget(const WString& moviePath = WString(), std::uint32_t width = 0, std::uint32_t height = 0,
                 const NameKey& soundName = NameKey(), const char* id = "", std::int32_t layer = 0,
                 std::uint32_t eventMask = 0);
    ~CFlashWidget() override;

    // Loads the movie and takes its size.
    virtual void SetMovie(const WString& moviePath, std::uint32_t width, std::uint32_t height,
                          const NameKey& soundName);

    graphics::CFlash& GetMovie() { return m_Movie; }

protected:
    void Draw(CRenderer& renderer) override;
    void OnUpdate() override;

private:
    graphics::CFlash m_Movie;
};
} // namespace hx::gui
