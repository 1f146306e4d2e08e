/*
 * Implements the common ground of the widgets: a tree of reference-counted children that is
 * updated, drawn and offered input through its parents. The child list is kept with the highest
 * layer first; input walks it from the front and drawing from the back, so what is drawn on top is
 * asked first. Points are converted one level at a time on the way down. Removal only sets a flag,
 * and the next Update of the parent unlinks the child. Loops that call into children or effects
 * mostly walk a copy of the list, because a handler may change the list under them. Sizes and
 * positions are worked out together with an optional layout box, which Load creates.
 */
#include "engine/gui/BaseWidget.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/SettingsGroup.h"
#include "engine/graphics/Renderer.h"
#include "engine/gui/LayoutBox.h"
#include "engine/gui/ToolTipHelperWidget.h"
#include "engine/gui/Widget.h"
#include "engine/gui/WidgetEffect.h"
#include "engine/misc/StringPool.h"

namespace hx::gui
{
namespace
{
// Hidden is not among these bits, so the delivery functions do not skip a hidden child; HasPopUpAt
// tests that bit in addition.
constexpr std::uint32_t kSkipInput = widget_flags::Disabled | widget_flags::Removed;

const FixedString* Intern(std::string_view text)
{
    const NameKey key(text);
    return CStringPool::Instance().Intern(key);
}

std::int32_t RoundAwayFromZero(float v)
{
    return TruncateToInt(v > 0.0f ? v + 0.5f : v - 0.5f);
}

// One sscanf-style "%hi": optional white space and sign, then decimal, 0x hex or 0-prefixed octal.
// Values beyond 16 bits keep their low 16 bits instead of the undefined result of the C library.
bool ScanShort(const char*& p, std::int16_t& out)
{
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(p, &end, 0);
    // No number at this place: p and out stay untouched, so the caller keeps its default.
    if (end == p)
        return false;
    p = end;
    // Going through unsigned types makes the cut to 16 bits a plain wrap: 70000 gives 4464 and
    // 40000 gives -25536.
    out = std::int16_t(std::uint16_t(std::uint64_t(value) & 0xFFFF));
    return true;
}
} // namespace

std::int32_t TruncateToInt(float value)
{
    // NaN is the only value that differs from itself. It has to be caught here, as std::clamp
    // would pass it through and converting it to an integer is undefined.
    if (!(value == value))
        return 0;
    // The largest floats on either side that still fit: 2^31 itself does not.
    return std::int32_t(std::clamp(value, -2147483648.0f, 2147483520.0f));
}

// Accepts two notations. "#255 128 0 64" lists alpha, red, green and blue, parted by white space;
// other text is read as one decimal number packed as ARGB, so "-16777216" (0xFF000000) is opaque
// black. Empty text, and text without a leading number, give zero in all four channels.
Color16 ParseColor(std::string_view text)
{
    if (text.empty())
        return {0, 0, 0, 0};
    // A string view need not end in a zero, which strtoll relies on, hence the copy.
    const std::string owned(text);
    if (owned[0] == '#')
    {
        Color16 color; // channels the text leaves out stay 255
        std::int16_t* channels[4] = {&color.a, &color.r, &color.g, &color.b};
        const char* p = owned.c_str() + 1;
        for (std::int16_t* channel : channels)
        {
            // The first channel that fails ends the list: "#128 10" sets alpha 128 and red 10 and
            // leaves green and blue at 255. A comma stops it too, as only white space is skipped
            // between numbers.
            if (!ScanShort(p, *channel))
                break;
        }
        return color;
    }
    errno = 0;
    long long value = std::strtoll(owned.c_str(), nullptr, 10);
    // The number is limited to the signed range before its bits are taken apart. Opaque colours
    // must therefore be written as negative numbers: 4294967295 is cut to 2147483647 (0x7FFFFFFF),
    // which has alpha 127.
    value = std::clamp<long long>(value, INT_MIN, INT_MAX);
    const auto argb = std::uint32_t(std::int32_t(value));
    return {std::int16_t((argb >> 16) & 0xFF), std::int16_t((argb >> 8) & 0xFF), std::int16_t(argb & 0xFF),
            std::int16_t((argb >> 24) & 0xFF)};
}

// A null id counts as the empty one, so m_Id is set from the pool in either case.
CBaseWidget::CBaseWidget(const char* id) : m_Id(Intern(id != nullptr ? id : "")) {}

CBaseWidget::~CBaseWidget()
{
    m_Effects.clear();
    m_LayoutBox.reset();
    // A child that someone else still holds must not keep a link to this dead holder.
    ChildList children = std::move(m_Children);
    // The children were moved to a local list first, so OnRemoved runs while m_Children no longer
    // lists them.
    for (const RefPtr<CWidget>& child : children)
    {
        // A child that has been given another parent in the meantime is left alone.
        if (child && child->GetParent() == this)
            child->OnRemoved();
    }
}

void CBaseWidget::SetId(std::string_view id)
{
    m_Id = Intern(id);
}

void CBaseWidget::SetPosition(float x, float y)
{
    m_Position = {x, y};
}

// A removed widget reports a zero size although m_Size keeps its value. Through this HitTest fails
// for it at once, before its parent has unlinked it.
WidgetSize CBaseWidget::GetSize() const
{
    return (m_Flags & widget_flags::Removed) != 0 ? WidgetSize{} : m_Size;
}

// Runs the layout box on the new size first and then tells the children, handing them the old size
// so they can work out the change against the current one.
void CBaseWidget::SetSize(float width, float height)
{
    const WidgetSize old = m_Size;
    m_Size = {width, height};
    if (m_LayoutBox)
    {
        // This extra reference keeps the box alive should m_LayoutBox be replaced or reset during
        // the layout calls.
        const std::shared_ptr<CLayoutBox> box = m_LayoutBox;
        box->Distribute();
        box->Place(0, 0, true);
    }
    // With the size unchanged the layout above has still run, but the children are not notified.
    if (GetSize() == old)
        return;
    const ChildList children = m_Children;
    for (const RefPtr<CWidget>& child : children)
    {
        if (child)
            child->OnParentResized(old.width, old.height);
    }
}

void CBaseWidget::MarkChildOrderDirty(CWidget* child)
{
    (void)child;
    // Only notes the change. The sort waits for the end of Update, so a layer changed during a
    // walk does not shuffle the list there; the whole list is sorted, whichever child it was.
    m_ChildOrderDirty = true;
}

void CBaseWidget::SetFlags(std::uint32_t flags)
{
    // The handlers run before m_Flags is stored: GetFlags still returns the old value inside them,
    // and a flag they set on this widget is overwritten by the assignment at the end.
    if ((flags ^ m_Flags) & widget_flags::Hidden)
        OnVisibilityChanged((flags & widget_flags::Hidden) != 0);
    if ((flags ^ m_Flags) & widget_flags::Disabled)
        OnEnableChanged((flags & widget_flags::Disabled) != 0);
    m_Flags = flags;
}

// --- tree

void CBaseWidget::AddChild(const RefPtr<CWidget>& child)
{
    // Adding a child twice does nothing. That includes a child flagged as removed but not yet
    // purged: it is still in the list and keeps its flag.
    if (!child || std::find(m_Children.begin(), m_Children.end(), child) != m_Children.end())
        return;
    // Layer 0 means no layer was chosen. The child then takes the layer of the frontmost sibling
    // that is not at -1, or 1 if there is none: with siblings at -1, 5 and 2 it gets 5 and is
    // inserted ahead of the 5.
    if (child->GetLayer() == 0)
    {
        std::int32_t layer = 1;
        for (const RefPtr<CWidget>& sibling : m_Children)
        {
            if (sibling && sibling->GetLayer() != -1)
            {
                layer = sibling->GetLayer();
                break;
            }
        }
        child->SetLayer(layer);
    }
    InsertChild(child);
    child->SetParent(this);
}

void CBaseWidget::InsertChild(const RefPtr<CWidget>& child)
{
    // Layers are compared as unsigned numbers, so -1 becomes 4294967295 and sorts ahead of all
    // others. The new child goes before siblings of equal layer: 3 inserted into 5, 3, 1 lands
    // right after the 5 and is drawn over the older 3. Update sorts by the same comparison; the
    // two must agree.
    const auto layer = std::uint32_t(child->GetLayer());
    auto at = std::find_if(m_Children.begin(), m_Children.end(),
                           [layer](const RefPtr<CWidget>& sibling)
                           { return sibling && std::uint32_t(sibling->GetLayer()) <= layer; });
    m_Children.insert(at, child);
}

bool CBaseWidget::RemoveChild(CWidget* child)
{
    if (child == nullptr || child->GetParent() != this)
        return false;
    // The child stays in m_Children until PurgeRemovedChildren runs, so this may be called from a
    // handler while the list is being walked.
    child->AddFlags(widget_flags::Removed);
    return true;
}

bool CBaseWidget::RemoveChild(RefPtr<CWidget>& child)
{
    const bool removed = RemoveChild(child.Get());
    // The caller's reference is dropped even if the child belonged elsewhere and nothing was
    // removed.
    child.Reset();
    return removed;
}

// Looks through all direct children before going deeper, so a near match wins over one inside an
// earlier sibling. Below that, subtrees are searched one after the other in list order. Children
// flagged as removed are still found until they are purged.
RefPtr<CWidget> CBaseWidget::FindChild(const FixedString& id, bool recursive) const
{
    for (const RefPtr<CWidget>& child : m_Children)
    {
        if (child && child->GetId().Equals(1, id))
            return child;
    }
    if (!recursive)
        return nullptr;
    for (const RefPtr<CWidget>& child : m_Children)
    {
        if (!child)
            continue;
        if (RefPtr<CWidget> found = child->FindChild(id, true))
            return found;
    }
    return nullptr;
}

RefPtr<CWidget> CBaseWidget::FindChild(const char* id, bool recursive) const
{
    const NameKey key(id != nullptr ? id : "");
    return FindChild(key, recursive);
}

// Joins the widget's own bits with those of its whole subtree. Nothing is cached: a changed mask
// counts at once, at the price of a walk through the subtree per call.
std::uint32_t CBaseWidget::GetEventMask() const
{
    std::uint32_t mask = GetOwnEventMask();
    for (const RefPtr<CWidget>& child : m_Children)
    {
        if (child)
            mask |= child->GetEventMask();
    }
    return mask;
}

// --- geometry

void CBaseWidget::GetCorners(FloatPoint corners[4]) const
{
    // Corners run from the origin along the width, then the height, and come out in the parent's
    // coordinates. They use m_Size directly, so a removed widget still has its former corners.
    const FloatPoint raw[4] = {{0, 0}, {m_Size.width, 0}, {m_Size.width, m_Size.height}, {0, m_Size.height}};
    for (int k = 0; k < 4; ++k)
    {
        const FloatPoint p = m_Transform.TransformPoint(raw[k]);
        corners[k] = {p.x + m_Position.x, p.y + m_Position.y};
    }
}

WidgetPoint CBaseWidget::ScreenToLocal(WidgetPoint point) const
{
    // The point is expected in the parent's coordinates, as the delivery code passes it on level
    // by level. Position and translation are taken off first, then the 2x2 part is inverted: with
    // position (100, 50) and a scale of 2, (120, 70) leaves (20, 20), det is 4, and the result is
    // (10, 10).
    const float qx = float(point.x) - m_Position.x - m_Transform.m20;
    const float qy = float(point.y) - m_Position.y - m_Transform.m21;
    const float det = m_Transform.m00 * m_Transform.m11 - m_Transform.m01 * m_Transform.m10;
    if (det == 0.0f) // no inverse: only the translation is undone
        return {RoundAwayFromZero(qx), RoundAwayFromZero(qy)};
    const float x = (qx * m_Transform.m11 - qy * m_Transform.m10) / det;
    const float y = (qy * m_Transform.m00 - qx * m_Transform.m01) / det;
    return {RoundAwayFromZero(x), RoundAwayFromZero(y)};
}

WidgetPoint CBaseWidget::LocalToScreen(WidgetPoint point) const
{
    // Goes up one level only, to the parent's coordinates. Rounding in both directions means a
    // round trip need not return the same point: at scale 0.5, local 1 gives 0.5, rounded to 1,
    // which converts back to 2.
    const FloatPoint p = m_Transform.TransformPoint({float(point.x), float(point.y)});
    return {RoundAwayFromZero(p.x + m_Position.x), RoundAwayFromZero(p.y + m_Position.y)};
}

bool CBaseWidget::HitTest(WidgetPoint local) const
{
    // The right and bottom edges are outside, and fractions of the size are dropped: a width of
    // 10.9 accepts x from 0 to 9.
    const WidgetSize size = GetSize();
    return local.x >= 0 && local.y >= 0 && local.x < TruncateToInt(size.width) &&
           local.y < TruncateToInt(size.height);
}

bool CBaseWidget::HasPopUpAt(WidgetPoint local) const
{
    // Nothing of the subtree shows while it is hidden, nor outside a clipping widget.
    if ((m_Flags & (widget_flags::Hidden | kSkipInput)) != 0)
        return false;
    if ((m_Flags & widget_flags::Clip) != 0 && !HitTest(local))
        return false;
    // This version only passes the question down and is false for a widget without children, so a
    // true answer has to start in an override.
    for (const RefPtr<CWidget>& child : m_Children)
    {
        if (child && child->HasPopUpAt(child->ScreenToLocal(local)))
            return true;
    }
    return false;
}

// --- input

template <typename Own, typename Base>
bool CBaseWidget::DeliverPositional(std::uint32_t bit, WidgetPoint point, bool pass, Own own, Base base)
{
    // Handlers may add children to this widget; walk the list as it was.
    const ChildList children = m_Children;
    bool taken = false;
    for (const RefPtr<CWidget>& child : children)
    {
        // The flags are read from the live child, not from the time of the copy, so a child
        // removed or disabled by an earlier handler of this same walk is skipped.
        if (!child || (child->GetFlags() & kSkipInput) != 0)
            continue;
        // Without pass, the event goes by position: front to back, until one child under the point
        // takes it. A child that declines leaves it to the siblings behind.
        if (!pass)
        {
            const WidgetPoint local = child->ScreenToLocal(point);
            // An open pop-up is tried where it shows, also past the rectangles of its holders, so
            // the press it takes here is not left for the mask pass to hand to someone else.
            if ((child->HitTest(local) || child->HasPopUpAt(local)) && own(*child, local))
                return true;
            continue;
        }
        // With pass, position does not matter: children whose subtree asks for the event get it,
        // even if the point is outside them or another child has taken it.
        if ((child->GetEventMask() & bit) == 0)
            continue;
        const WidgetPoint local = child->ScreenToLocal(point);
        // A child that did not ask itself is only a way to its descendants: base calls the
        // forwarding code of this class directly, so the child's override never sees the event.
        // The call stands left of the || because taken on the left would cut off the remaining
        // calls once one succeeded.
        if ((child->GetOwnEventMask() & bit) != 0)
            taken = own(*child, local) || taken;
        else
            taken = base(*child, local) || taken;
    }
    return taken;
}

template <typename Call> void CBaseWidget::DeliverKey(std::uint32_t bit, Call call)
{
    // Keys have no position and no taker: all children whose subtree wants the bit are called and
    // their results are ignored. The child's own handler is called even if only a descendant
    // asked, so an override that does not call the base version cuts its descendants off.
    const ChildList children = m_Children;
    for (const RefPtr<CWidget>& child : children)
    {
        if (!child || (child->GetFlags() & kSkipInput) != 0 || (child->GetEventMask() & bit) == 0)
            continue;
        call(*child);
    }
}

// The key handlers of this class only forward and return false, so a true result has to come from
// an override. Children are passed true for the last argument whatever came in.
bool CBaseWidget::OnChar(std::uint16_t character, int modifiers, std::uint32_t keyData, bool)
{
    DeliverKey(event_bits::Char, [&](CWidget& c) { c.OnChar(character, modifiers, keyData, true); });
    return false;
}

bool CBaseWidget::OnKeyDown(int keyCode, int modifiers, std::uint32_t keyData, bool)
{
    DeliverKey(event_bits::KeyDown, [&](CWidget& c) { c.OnKeyDown(keyCode, modifiers, keyData, true); });
    return false;
}

bool CBaseWidget::OnKeyUp(int keyCode, int modifiers, std::uint32_t keyData, bool)
{
    DeliverKey(event_bits::KeyUp, [&](CWidget& c) { c.OnKeyUp(keyCode, modifiers, keyData, true); });
    return false;
}

// The first lambda makes a virtual call and so reaches the child's override; the second names
// CBaseWidget explicitly and bypasses it. The other positional handlers are built the same way,
// and a new one needs both forms.
bool CBaseWidget::OnMouseMove(WidgetPoint point, int modifiers, bool pass)
{
    return DeliverPositional(
        event_bits::MouseMove, point, pass,
        [&](CWidget& c, WidgetPoint p) { return c.OnMouseMove(p, modifiers, pass); },
        [&](CWidget& c, WidgetPoint p) { return c.CBaseWidget::OnMouseMove(p, modifiers, pass); });
}

bool CBaseWidget::OnMouseDown(WidgetPoint point, int button, int modifiers, bool pass)
{
    return DeliverPositional(
        event_bits::MouseDown, point, pass,
        [&](CWidget& c, WidgetPoint p) { return c.OnMouseDown(p, button, modifiers, pass); },
        [&](CWidget& c, WidgetPoint p) { return c.CBaseWidget::OnMouseDown(p, button, modifiers, pass); });
}

bool CBaseWidget::OnMouseUp(WidgetPoint point, int button, int modifiers, bool pass)
{
    return DeliverPositional(
        event_bits::MouseUp, point, pass,
        [&](CWidget& c, WidgetPoint p) { return c.OnMouseUp(p, button, modifiers, pass); },
        [&](CWidget& c, WidgetPoint p) { return c.CBaseWidget::OnMouseUp(p, button, modifiers, pass); });
}

bool CBaseWidget::OnDoubleClick(WidgetPoint point, int modifiers, bool pass)
{
    return DeliverPositional(
        event_bits::DoubleClick, point, pass,
        [&](CWidget& c, WidgetPoint p) { return c.OnDoubleClick(p, modifiers, pass); },
        [&](CWidget& c, WidgetPoint p) { return c.CBaseWidget::OnDoubleClick(p, modifiers, pass); });
}

bool CBaseWidget::OnMouseWheel(WidgetPoint point, std::int32_t delta, int modifiers, bool pass)
{
    return DeliverPositional(
        event_bits::MouseWheel, point, pass,
        [&](CWidget& c, WidgetPoint p) { return c.OnMouseWheel(p, delta, modifiers, pass); },
        [&](CWidget& c, WidgetPoint p) { return c.CBaseWidget::OnMouseWheel(p, delta, modifiers, pass); });
}

bool CBaseWidget::OnAuxInput1(WidgetPoint point, bool pass)
{
    return DeliverPositional(
        event_bits::AuxInput1, point, pass, [&](CWidget& c, WidgetPoint p) { return c.OnAuxInput1(p, pass); },
        [&](CWidget& c, WidgetPoint p) { return c.CBaseWidget::OnAuxInput1(p, pass); });
}

bool CBaseWidget::OnAuxInput2(WidgetPoint point, bool pass)
{
    return DeliverPositional(
        event_bits::AuxInput2, point, pass, [&](CWidget& c, WidgetPoint p) { return c.OnAuxInput2(p, pass); },
        [&](CWidget& c, WidgetPoint p) { return c.CBaseWidget::OnAuxInput2(p, pass); });
}

// Only the point is converted on the way down; value reaches the children unchanged, as do the
// extra arguments of the handlers below.
bool CBaseWidget::OnAuxInput3(WidgetPoint point, std::int32_t value, bool pass)
{
    return DeliverPositional(
        event_bits::AuxInput3, point, pass,
        [&](CWidget& c, WidgetPoint p) { return c.OnAuxInput3(p, value, pass); },
        [&](CWidget& c, WidgetPoint p) { return c.CBaseWidget::OnAuxInput3(p, value, pass); });
}

bool CBaseWidget::OnAuxInput4(WidgetPoint point, std::int32_t value, bool pass)
{
    return DeliverPositional(
        event_bits::AuxInput4, point, pass,
        [&](CWidget& c, WidgetPoint p) { return c.OnAuxInput4(p, value, pass); },
        [&](CWidget& c, WidgetPoint p) { return c.CBaseWidget::OnAuxInput4(p, value, pass); });
}

bool CBaseWidget::OnAuxInput5(WidgetPoint point, float amount, std::int32_t value1, std::int32_t value2,
                              bool pass)
{
    return DeliverPositional(
        event_bits::AuxInput5, point, pass,
        [&](CWidget& c, WidgetPoint p) { return c.OnAuxInput5(p, amount, value1, value2, pass); },
        [&](CWidget& c, WidgetPoint p)
        { return c.CBaseWidget::OnAuxInput5(p, amount, value1, value2, pass); });
}

bool CBaseWidget::OnAuxInput6(WidgetPoint point, float amount, std::int32_t value1, std::int32_t value2,
                              bool pass)
{
    return DeliverPositional(
        event_bits::AuxInput6, point, pass,
        [&](CWidget& c, WidgetPoint p) { return c.OnAuxInput6(p, amount, value1, value2, pass); },
        [&](CWidget& c, WidgetPoint p)
        { return c.CBaseWidget::OnAuxInput6(p, amount, value1, value2, pass); });
}

bool CBaseWidget::OnAuxInput7(WidgetPoint point, float amount, std::int32_t value, bool pass)
{
    return DeliverPositional(
        event_bits::AuxInput7, point, pass,
        [&](CWidget& c, WidgetPoint p) { return c.OnAuxInput7(p, amount, value, pass); },
        [&](CWidget& c, WidgetPoint p) { return c.CBaseWidget::OnAuxInput7(p, amount, value, pass); });
}

// --- update and drawing

void CBaseWidget::Update()
{
    // Purging comes first so that children flagged since the last Update are not updated again. It
    // also runs when the children are frozen.
    PurgeRemovedChildren();
    // An effect that finishes during the loop below stays in the list until the next Update, so a
    // Render in between still calls it.
    std::erase_if(m_Effects,
                  [](const RefPtr<CWidgetEffect>& effect) { return !effect || effect->IsFinished(); });
    if ((m_Flags & widget_flags::EffectsFrozen) == 0)
    {
        // An effect attached from within these calls is not in the copy and gets its first Update
        // next time.
        const auto effects = m_Effects;
        for (const RefPtr<CWidgetEffect>& effect : effects)
            effect->Update(*this);
    }
    if ((m_Flags & widget_flags::ChildrenFrozen) == 0)
    {
        const ChildList children = m_Children;
        for (const RefPtr<CWidget>& child : children)
        {
            if (child)
                child->Update();
        }
    }
    if ((m_Flags & widget_flags::Disabled) == 0)
        OnUpdate();
    if (m_ChildOrderDirty)
    {
        // Done last, after the walks. Being stable, the sort keeps children of equal layer in
        // their present order, so they do not swap places on screen. Null entries count as layer 0
        // and go to the end.
        std::stable_sort(
            m_Children.begin(), m_Children.end(),
            [](const RefPtr<CWidget>& a, const RefPtr<CWidget>& b)
            { return std::uint32_t(a ? a->GetLayer() : 0) > std::uint32_t(b ? b->GetLayer() : 0); });
        m_ChildOrderDirty = false;
    }
}

void CBaseWidget::PurgeRemovedChildren()
{
    ChildList removed;
    // The children are first taken out of the list and only then told, as OnRemoved may change
    // m_Children, which must not happen inside erase_if. The local list also keeps them alive
    // until the calls are done.
    std::erase_if(m_Children,
                  [&removed](const RefPtr<CWidget>& child)
                  {
                      if (child && (child->GetFlags() & widget_flags::Removed) == 0)
                          return false;
                      if (child)
                          removed.push_back(child);
                      return true;
                  });
    for (const RefPtr<CWidget>& child : removed)
    {
        child->OnRemoved();
        // The child's box must leave this widget's box too, or later layouts would go on placing
        // it.
        if (m_LayoutBox && child->GetLayoutBox())
            m_LayoutBox->RemoveChildBox(child->GetLayoutBox().get());
    }
}

void CBaseWidget::Render(CRenderer& renderer)
{
    // Transform, colour and clip set below are undone only by the PopState at the end. An early
    // return in between would leave them in force for the siblings drawn next.
    renderer.PushState();
    float x = m_Position.x;
    float y = m_Position.y;
    // Positions are cut to whole units for drawing only, towards zero: 10.7 becomes 10 and -10.7
    // becomes -10. GetCorners and ScreenToLocal go on using the exact position.
    if ((m_Flags & widget_flags::SubPixel) == 0)
    {
        x = std::trunc(x);
        y = std::trunc(y);
    }
    Matrix3x3 translation;
    Matrix3x3::Translation(translation, x, y);
    Matrix3x3 local;
    // LocalToScreen applies the widget's transform first and the position after it; the product
    // must keep that order, or drawing and hit testing would no longer match.
    m_Transform.Multiply(local, translation);
    renderer.MultiplyTransform(local);
    // Starts from the colour the parent left in the renderer, so tint and transparency carry down
    // the tree.
    Color16 color = *renderer.GetColor();
    color.Modulate(m_Color);
    renderer.SetColor(color);
    if ((m_Flags & widget_flags::Clip) != 0)
    {
        const WidgetSize size = GetSize();
        const FloatPoint quad[4] = {{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}};
        renderer.PushClip(quad);
    }
    // One copy serves both loops, so an effect attached or dropped during drawing cannot get
    // BeforeDraw without AfterDraw or the reverse.
    const auto effects = m_Effects;
    for (const RefPtr<CWidgetEffect>& effect : effects)
        effect->BeforeDraw(*this, renderer);
    Draw(renderer);
    for (const RefPtr<CWidgetEffect>& effect : effects)
        effect->AfterDraw(*this, renderer);
    renderer.PopState();
}

void CBaseWidget::Draw(CRenderer& renderer)
{
    if (s_DebugRender)
    {
        // The outline is drawn under the widget's own transform, so its scale is divided out
        // first: at scale 2 a width of 100 is drawn as 50 and shows as 100. A zero scale gives a
        // zero length instead of a division by zero.
        const float sx = std::sqrt(m_Transform.m00 * m_Transform.m00 + m_Transform.m01 * m_Transform.m01 +
                                   m_Transform.m02 * m_Transform.m02);
        const float sy = std::sqrt(m_Transform.m10 * m_Transform.m10 + m_Transform.m11 * m_Transform.m11 +
                                   m_Transform.m12 * m_Transform.m12);
        const float w = sx != 0.0f ? m_Size.width / sx : 0.0f;
        const float h = sy != 0.0f ? m_Size.height / sy : 0.0f;
        const FloatPoint c[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        renderer.DrawLine(c[3], c[0], &m_Color);
        renderer.DrawLine(c[0], c[1], &m_Color);
        renderer.DrawLine(c[1], c[2], &m_Color);
        renderer.DrawLine(c[2], c[3], &m_Color);
    }
    // Back to front, so the first child of the list ends up on top. Testing before the decrement
    // keeps the unsigned index from wrapping on an empty list.
    for (std::size_t k = m_Children.size(); k-- > 0;)
    {
        const RefPtr<CWidget> child = m_Children[k];
        if (child && (child->GetFlags() & widget_flags::Hidden) == 0)
            child->Render(renderer);
    }
}

// --- layout, loading, tool tips, effects

void CBaseWidget::DoLayout()
{
    // Measures before placing, whereas RelayoutChildren only places and relies on the measurements
    // already in the box.
    if (const std::shared_ptr<CLayoutBox> box = m_LayoutBox)
    {
        box->Measure();
        box->Place(0, 0, true);
    }
}

void CBaseWidget::RelayoutChildren()
{
    if (const std::shared_ptr<CLayoutBox> box = m_LayoutBox)
        box->Place(0, 0, true);
}

// Attributes that are missing leave the present values as they are. A color attribute that is
// there but empty does count, and ParseColor turns it into fully transparent black.
void CBaseWidget::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates)
{
    const std::string& id = node.GetAttribute("id");
    if (!id.empty())
        SetId(id);
    if (node.HasAttribute("x"))
        m_Position.x = node.GetAttributeFloat("x");
    if (node.HasAttribute("y"))
        m_Position.y = node.GetAttributeFloat("y");
    if (node.HasAttribute("color"))
        m_Color = ParseColor(node.GetAttribute("color"));
    auto box = std::make_shared<CLayoutBox>(this);
    // The box is stored before it loads, so code reached from its Load finds the new box on the
    // widget. A box from an earlier Load is replaced.
    m_LayoutBox = box;
    box->Load(node, templates, *this);
    if (node.HasAttribute("tool_tip_text"))
    {
        const WString text = node.GetWString("tool_tip_text");
        if (!text.empty())
            CreateToolTip(text);
    }
}

void CBaseWidget::CreateToolTip(WStringView text)
{
    RefPtr<CToolTipHelperWidget> helper = new CToolTipHelperWidget();
    helper->SetText(text);
    helper->SetPosition(0, 0);
    // The helper covers the widget at its size of this moment, which is why Load creates it after
    // the box has been loaded. A second call adds another helper and leaves the first in place.
    const WidgetSize size = GetSize();
    helper->SetSize(size.width, size.height);
    AddChild(RefPtr<CWidget>(helper));
}

void CBaseWidget::AttachEffect(const RefPtr<CWidgetEffect>& effect)
{
    // Render calls the effects without a null check and relies on this one.
    if (!effect)
        return;
    m_Effects.push_back(effect);
    effect->Attach(*this);
}
} // namespace hx::gui
