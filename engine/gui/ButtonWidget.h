#pragma once

#include <array>

#include "engine/graphics/Sprite.h"
#include "engine/gui/ImageWidget.h"
#include "engine/gui/LabelWidget.h"
#include "engine/gui/Widget.h"
#include "engine/misc/FixedString.h"

namespace hx
{
class CTimer;
}

namespace hx::gui
{
// The push button: four state images cut from one strip (normal, over, pressed, disabled), a
// cross-fade between the two shown, an optional caption whose colour follows the state, sounds for
// hovering, pressing and pressing while disabled, the hand cursor, and the events "overed",
// "lost_over" and "pressed" for its holder.
class CButtonWidget : public CWidget
{
public:
    enum State : std::int32_t
    {
        Normal = 0,
        Over = 1,
        Pressed = 2,
        DisabledState = 3,
    };
    static constexpr std::int32_t kHandCursor = 101;

    // The factory's form passes an empty sprite and no caption and leaves the rest to Load.
    CButtonWidget(const CSprite& image, const RefPtr<CLabelWidget>& caption, const char* id,
                  std::int32_t layer, std::uint32_t eventMask);
    CButtonWidget();
    ~CButtonWidget() override;

    void SetSize(float width, float height) override;
    WidgetSize GetContentSize() const override;
    bool OnMouseMove(WidgetPoint point, int modifiers, bool pass) override;
    bool OnMouseDown(WidgetPoint point, int button, int modifiers, bool pass) override;
    bool OnMouseUp(WidgetPoint point, int button, int modifiers, bool pass) override;
    bool OnDoubleClick(WidgetPoint point, int modifiers, bool pass) override;
    void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates) override;
    bool HitTest(WidgetPoint local) const override;

    // Plays the press sound, then sends "pressed".
    virtual void FireOwnEvent();

    void SetDisabled(bool disabled);
    void SetText(WStringView text);

    std::int32_t GetState() const { return m_State; }
    CImageWidget* GetStateImage(std::int32_t state) const { return m_Images[std::size_t(state)].Get(); }
    CLabelWidget* GetCaption() const { return m_Caption.Get(); }
    const Color16& GetStateColor(std::int32_t state) const { return m_StateColors[std::size_t(state)]; }
    float GetFadeTime() const { return m_FadeTime; }
    std::int32_t GetFadeDirection() const { return m_FadeDirection; }
    std::int32_t GetImageView() const { return m_ImageView; }
    const NameKey& GetPressSound() const { return m_PressSound; }
    const NameKey& GetOverSound() const { return m_OverSound; }
    const NameKey& GetDisabledPressSound() const { return m_DisabledPressSound; }
    const GroupNameKey& GetStatesMask() const { return m_StatesMask; }
    std::int32_t GetTileStepX() const { return m_TileStepX; }
    std::int32_t GetTileStepY() const { return m_TileStepY; }
    bool GetUseAlpha() const { return m_UseAlpha; }
    bool GetCursorSwitching() const { return m_CursorSwitching; }

protected:
    void OnUpdate() override;

private:
    bool CreateStateImages(const CSprite& sprite);
    std::int32_t CountStateFrames() const;
    void StartTransition(std::int32_t from, std::int32_t to);
    // The fade timer's elapsed time, moved by what the clock added since the last look in the
    // fade's direction.
    std::int32_t AdvanceFadeTimer();
    void PlayNamed(const NameKey& name) const;

    std::int32_t m_State = Normal;
    std::int32_t m_ImageView = 1;
    std::array<RefPtr<CImageWidget>, 4> m_Images;
    RefPtr<CLabelWidget> m_Caption;
    std::array<Color16, 4> m_StateColors;
    float m_FadeTime = 0.0f;
    CTimer* m_FadeTimer = nullptr;
    // The clock's timers count forward only; the direction of the fade is kept here.
    std::int32_t m_FadeDirection = -1;
    std::int32_t m_SeenElapsed = 0;
    std::int32_t m_FadeFrom = Normal;
    std::int32_t m_FadeTo = Over;
    NameKey m_PressSound;
    NameKey m_OverSound;
    NameKey m_DisabledPressSound;
    GroupNameKey m_StatesMask;
    std::int32_t m_TileStepX = 0;
    std::int32_t m_TileStepY = 0;
    bool m_UseAlpha = false;
    bool m_CursorSwitching = true;
    bool m_SteppingSize = false; // inside the tile-step re-call of SetSize
};
} // namespace hx::gui
