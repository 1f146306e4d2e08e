#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/misc/Color16.h"
#include "engine/misc/FixedString.h"
#include "engine/misc/FloatPoint.h"
#include "engine/misc/Matrix3x3.h"
#include "engine/misc/RefCountedObj.h"
#include "engine/misc/RefPtr.h"
#include "engine/misc/WideChar.h"

namespace hx
{
class CRenderer;
namespace core
{
class CSettingsGroup;
}
} // namespace hx

namespace hx::gui
{
class CWidget;
class CWidgetEffect;

// A point in a widget's own space, in whole design units.
struct WidgetPoint
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const WidgetPoint&, const WidgetPoint&) = default;
};

struct WidgetSize
{
    float width = 0.0f;
    float height = 0.0f;
    friend bool operator==(const WidgetSize&, const WidgetSize&) = default;
};

// Flag bits of every widget.
namespace widget_flags
{
inline constexpr std::uint32_t Hidden = 0x1;
inline constexpr std::uint32_t Disabled = 0x2;
inline constexpr std::uint32_t Clip = 0x4;
inline constexpr std::uint32_t Removed = 0x8;
inline constexpr std::uint32_t SubPixel = 0x10;
inline constexpr std::uint32_t EffectsFrozen = 0x20;
inline constexpr std::uint32_t ChildrenFrozen = 0x40;
} // namespace widget_flags

// One bit per input operation, for the event masks that steer the mask pass.
namespace event_bits
{
inline constexpr std::uint32_t Char = 0x1;
inline constexpr std::uint32_t KeyDown = 0x2;
inline constexpr std::uint32_t KeyUp = 0x4;
inline constexpr std::uint32_t MouseMove = 0x8;
inline constexpr std::uint32_t MouseDown = 0x20;
inline constexpr std::uint32_t MouseUp = 0x40;
inline constexpr std::uint32_t DoubleClick = 0x80;
inline constexpr std::uint32_t MouseWheel = 0x100;
// No input source produces the auxiliary operations; they are delivered like the others when called.
inline constexpr std::uint32_t AuxInput1 = 0x200;
inline constexpr std::uint32_t AuxInput2 = 0x400;
inline constexpr std::uint32_t AuxInput3 = 0x800;
inline constexpr std::uint32_t AuxInput4 = 0x1000;
inline constexpr std::uint32_t AuxInput5 = 0x2000;
inline constexpr std::uint32_t AuxInput6 = 0x4000;
inline constexpr std::uint32_t AuxInput7 = 0x8000;
} // namespace event_bits

// The colour text of every `color` key: "#a r g b" (each a 16-bit number, decimal, 0x hex or
// leading-0 octal; missing channels stay 255) or one decimal integer read as 0xAARRGGBB. Empty
// gives transparent black.
Color16 ParseColor(std::string_view text);

// A coordinate as whole units, truncated toward zero. NaN gives 0 and values beyond the 32-bit range
// stop at its ends, where a plain conversion of content-made sizes would be undefined.
std::int32_t TruncateToInt(float value);

// The node of the widget tree and the base of every window and control: identity, geometry,
// transform, colour, flags and insets; children in layer order (the first is the front); the
// two-pass input delivery (pass false: the front-most child under the point that takes the event;
// pass true: every child whose subtree mask holds the event's bit); the per-frame update with
// deferred removal; drawing with its own transform and colour; loading of the common keys.
// Main thread only. Children are always controls; windows nest only as modal sub-windows.
class CBaseWidget : public misc::CRefCountedObj
{
public:
    class CLayoutBox;
    using ChildList = std::vector<RefPtr<CWidget>>;

    explicit CBaseWidget(const char* id = "");
    ~CBaseWidget() override;
    CBaseWidget(const CBaseWidget&) = delete;
    CBaseWidget& operator=(const CBaseWidget&) = delete;

    virtual void SetPosition(float x, float y);
    // Windows answer relative to the screen or (0, 0); controls chain up to their window.
    virtual FloatPoint GetPosition(bool absolute) const = 0;
    virtual void SetSize(float width, float height);
    // The natural size that layout treats as a minimum.
    virtual WidgetSize GetContentSize() const { return {}; }
    virtual void SetTransform(const Matrix3x3& transform) { m_Transform = transform; }
    virtual void SetColor(const Color16& color) { m_Color = color; }
    virtual void SetFocus(CWidget* widget) { (void)widget; }
    virtual void OnEvent(const char* name, CWidget* sender)
    {
        (void)name;
        (void)sender;
    }
    virtual void MarkChildOrderDirty(CWidget* child);
    virtual void OnVisibilityChanged(bool hidden) { (void)hidden; }
    virtual void OnEnableChanged(bool disabled) { (void)disabled; }

    // Keys: the base offers them to every child whose mask holds the key's bit (pass true) and
    // always answers false.
    virtual bool OnChar(std::uint16_t character, int modifiers, std::uint32_t keyData, bool pass);
    virtual bool OnKeyDown(int keyCode, int modifiers, std::uint32_t keyData, bool pass);
    virtual bool OnKeyUp(int keyCode, int modifiers, std::uint32_t keyData, bool pass);
    // Positional input; points are in this widget's space.
    virtual bool OnMouseMove(WidgetPoint point, int modifiers, bool pass);
    virtual bool OnMouseDown(WidgetPoint point, int button, int modifiers, bool pass);
    virtual bool OnMouseUp(WidgetPoint point, int button, int modifiers, bool pass);
    virtual bool OnDoubleClick(WidgetPoint point, int modifiers, bool pass);
    virtual bool OnMouseWheel(WidgetPoint point, std::int32_t delta, int modifiers, bool pass);
    virtual bool OnAuxInput1(WidgetPoint point, bool pass);
    virtual bool OnAuxInput2(WidgetPoint point, bool pass);
    virtual bool OnAuxInput3(WidgetPoint point, std::int32_t value, bool pass);
    virtual bool OnAuxInput4(WidgetPoint point, std::int32_t value, bool pass);
    virtual bool OnAuxInput5(WidgetPoint point, float amount, std::int32_t value1, std::int32_t value2,
                             bool pass);
    virtual bool OnAuxInput6(WidgetPoint point, float amount, std::int32_t value1, std::int32_t value2,
                             bool pass);
    virtual bool OnAuxInput7(WidgetPoint point, float amount, std::int32_t value, bool pass);

    virtual void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates);
    virtual bool HitTest(WidgetPoint local) const;
    // An open pop-up of this subtree (a drop-down list) shows at the local point. It may reach past
    // this widget's rectangle and its holders', so the hit pass tries such a widget too.
    virtual bool HasPopUpAt(WidgetPoint local) const;

    // The own event mask of a control; 0 for windows.
    virtual std::uint32_t GetOwnEventMask() const { return 0; }

    // --- tree
    void AddChild(const RefPtr<CWidget>& child);
    bool RemoveChild(CWidget* child);
    bool RemoveChild(RefPtr<CWidget>& child);
    RefPtr<CWidget> FindChild(const FixedString& id, bool recursive) const;
    RefPtr<CWidget> FindChild(const char* id, bool recursive) const;
    ChildList::const_iterator ChildrenBegin() const { return m_Children.begin(); }
    ChildList::const_iterator ChildrenEnd() const { return m_Children.end(); }
    const ChildList& GetChildren() const { return m_Children; }
    // Own mask OR the masks of the whole subtree, walked on demand.
    std::uint32_t GetEventMask() const;

    // --- identity, flags and geometry
    const FixedString& GetId() const { return *m_Id; }
    void SetId(std::string_view id);
    std::uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(std::uint32_t flags);
    void AddFlags(std::uint32_t bits) { SetFlags(m_Flags | bits); }
    void RemoveFlags(std::uint32_t bits) { SetFlags(m_Flags & ~bits); }
    FloatPoint GetLocalPosition() const { return m_Position; }
    // (0, 0) while removed.
    WidgetSize GetSize() const;
    WidgetSize GetRawSize() const { return m_Size; }
    const Matrix3x3& GetTransform() const { return m_Transform; }
    const Color16& GetColor() const { return m_Color; }
    struct Insets
    {
        float left = 0, right = 0, top = 0, bottom = 0;
    };
    const Insets& GetInsets() const { return m_Insets; }
    void SetInsets(const Insets& insets) { m_Insets = insets; }
    // Corners of the raw size through the transform, moved by the position.
    void GetCorners(FloatPoint corners[4]) const;
    // Parent space to own space, and back; halves round away from zero.
    WidgetPoint ScreenToLocal(WidgetPoint point) const;
    WidgetPoint LocalToScreen(WidgetPoint point) const;

    // --- drawing and update
    void Render(CRenderer& renderer);
    // Once per frame for the subtree: purge, effects, children, own OnUpdate, re-sort.
    virtual void Update();
    void PurgeRemovedChildren();

    // --- layout
    const std::shared_ptr<CLayoutBox>& GetLayoutBox() const { return m_LayoutBox; }
    void DoLayout();
    void RelayoutChildren();

    // --- tool tips and effects
    void CreateToolTip(WStringView text);
    void AttachEffect(const RefPtr<CWidgetEffect>& effect);
    std::size_t GetEffectCount() const { return m_Effects.size(); }

    // The outline of every widget's rectangle; the application sets it from game.xml's
    // settings/@debug_render at start-up.
    static void SetDebugRender(bool on) { s_DebugRender = on; }
    static bool GetDebugRender() { return s_DebugRender; }

protected:
    virtual void Draw(CRenderer& renderer);
    virtual void OnUpdate() {}

    // The mask and hit passes over the children, shared by every positional operation. own calls
    // the child's virtual operation, base its CBaseWidget delivery.
    template <typename Own, typename Base>
    bool DeliverPositional(std::uint32_t bit, WidgetPoint point, bool pass, Own own, Base base);
    template <typename Call> void DeliverKey(std::uint32_t bit, Call call);

private:
    void InsertChild(const RefPtr<CWidget>& child);

    const FixedString* m_Id;
    FloatPoint m_Position;
    WidgetSize m_Size;
    Matrix3x3 m_Transform;
    Color16 m_Color;
    std::uint32_t m_Flags = 0;
    Insets m_Insets;
    ChildList m_Children;
    std::shared_ptr<CLayoutBox> m_LayoutBox;
    bool m_ChildOrderDirty = false;
    std::vector<RefPtr<CWidgetEffect>> m_Effects;

    static inline bool s_DebugRender = false;
};
} // namespace hx::gui
