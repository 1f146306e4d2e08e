/*
 * Turns a clip declaration from the library into live paths and objects, then plays, places and
 * draws them. Load walks the declaration twice, paths first, so objects can look up their path
 * through FindPath; time and update calls keep that order. Placement depends on m_Absolute: a
 * relative clip gives its objects the identity and Render multiplies the instance matrix in, while
 * an absolute clip passes them GetTransform, and its position, size and rotation setters also move
 * the existing objects at once.
 */
#include "engine/misc/anim/ClipInstance.h"

#include "engine/core/Log.h"
#include "engine/graphics/Renderer.h"
#include "engine/misc/Matrix3x3.h"
#include "engine/misc/anim/ClipFormat.h"
#include "engine/misc/anim/ClipLibrary.h"
#include "engine/misc/anim/ClipViewObject.h"
#include "engine/misc/anim/ImageObject.h"
#include "engine/misc/anim/ParticleObject.h"
#include "engine/misc/anim/TextObject.h"

#include <algorithm>
#include <cmath>

namespace hx::misc::anim
{
namespace
{
const NameKey& EmptyKey()
{
    static const NameKey empty;
    return empty;
}

// The declarations being loaded, outermost first: a nested clip already on it closes a loop.
std::vector<const ClipDeclaration*>& LoadingStack()
{
    static std::vector<const ClipDeclaration*> stack;
    return stack;
}

constexpr std::size_t kMaxNesting = 32;

// A zero divisor gives 1, meaning no scaling, so a zero width cannot put infinity into a matrix:
// 150 over 100 gives 1.5, 150 over 0 gives 1.
float SafeRatio(float a, float b)
{
    return std::fabs(b) > 0.0f ? a / b : 1.0f;
}

// Objects of an absolute clip stand in world space while their paths stay in clip space: snapping
// a moved object to its path would pull it back to the unmoved curve. Moved with the clip as a
// whole, a snapped object lands where its next key would put it on the moved clip.
void Place(CClipObject& object, float x, float y)
{
    const ObjectDeclaration* declaration = object.GetDeclaration();
    if (declaration && declaration->snap && object.GetPath())
        object.SetPosition(x, y);
    else
        object.MoveTo(x, y);
}
} // namespace

CClipInstance::CClipInstance(const CClipInstance& other)
    : m_RectX(other.m_RectX), m_RectY(other.m_RectY), m_RectW(other.m_RectW), m_RectH(other.m_RectH),
      m_Declaration(other.m_Declaration), m_Position(other.m_Position), m_Width(other.m_Width),
      m_Height(other.m_Height), m_Rotation(other.m_Rotation), m_Color(other.m_Color), m_Flip(other.m_Flip),
      m_Additive(other.m_Additive), m_Muted(other.m_Muted), m_Absolute(other.m_Absolute)
{
    // Paths are copied in full before the relinking starts, since a path or object may follow one
    // that stands later in the list.
    for (const CPathObject& path : other.m_Paths)
        m_Paths.emplace_back(path);
    // A copied path may follow another path too: it must follow the copy, not the source.
    for (CPathObject& path : m_Paths)
        if (path.GetPath())
            path.SetPath(FindCopiedPath(path.GetPath()));
    for (const auto& object : other.m_Objects)
    {
        std::unique_ptr<CClipObject> copy = object->Clone();
        if (copy->GetPath())
            copy->SetPath(FindCopiedPath(copy->GetPath()));
        m_Objects.push_back(std::move(copy));
    }
}

CClipInstance::~CClipInstance()
{
    // Needed because members are destroyed in reverse order of declaration, which would take
    // m_Paths away before the objects that point into it.
    Clear();
}

void CClipInstance::Clear()
{
    m_Objects.clear();
    m_Paths.clear();
}

const FixedString& CClipInstance::GetName() const
{
    return m_Declaration ? static_cast<const FixedString&>(m_Declaration->name) : EmptyKey();
}

// Matches by declared id, because the source pointer belongs to the other instance's deque. A null
// result detaches the follower.
CPathObject* CClipInstance::FindCopiedPath(const CPathObject* source)
{
    const ObjectDeclaration* declaration = source->GetDeclaration();
    if (declaration == nullptr)
        return nullptr;
    for (CPathObject& path : m_Paths)
        if (path.GetDeclaration() && path.GetDeclaration()->id.Equals(declaration->id))
            return &path;
    return nullptr;
}

// The first match in declaration order wins. While Load is still adding paths, a path can find
// those declared before it but not those after it.
CPathObject* CClipInstance::FindPath(const FixedString& name)
{
    if (name.Length() == 0)
        return nullptr;
    for (CPathObject& path : m_Paths)
        if (path.GetDeclaration() && path.GetDeclaration()->id.Equals(name))
            return &path;
    return nullptr;
}

std::unique_ptr<CClipObject> CClipInstance::CreateObject(std::uint32_t type)
{
    switch (type)
    {
    case kObjectImage:
        return std::make_unique<CImageObject>("");
    case kObjectClip:
        return std::make_unique<CClipViewObject>();
    case kObjectText:
        return std::make_unique<CTextObject>();
    case kObjectParticle:
        return std::make_unique<CParticleObject>("");
    default:
        return nullptr;
    }
}

bool CClipInstance::Load(const char* name, bool reset)
{
    const NameKey key(name);
    return Load(key, reset);
}

// Failure leaves no objects, paths or declaration, while the rectangle, m_Absolute and the
// placement keep their earlier values.
bool CClipInstance::Load(const FixedString& name, bool reset)
{
    Clear();
    m_Declaration = nullptr;
    const ClipDeclaration* declaration = CClipLibrary::Instance().FindClip(name);
    if (declaration == nullptr)
        return false;
    std::vector<const ClipDeclaration*>& loading = LoadingStack();
    // If clip A holds B and B holds A, the stack is A, B when A comes up again, and the inner load
    // is refused.
    if (std::find(loading.begin(), loading.end(), declaration) != loading.end() ||
        loading.size() >= kMaxNesting)
    {
        CLog::Instance().Write("anim", kLogError, "clip '%s' contains itself; the nested copy stays empty",
                               declaration->name.c_str());
        return false;
    }
    // Must be matched by the pop_back after both passes. A return added in between would leave the
    // declaration on the shared stack, and later loads of this clip would be refused as loops.
    loading.push_back(declaration);
    m_Declaration = declaration;
    m_RectX = declaration->x;
    m_RectY = declaration->y;
    m_RectW = declaration->w;
    m_RectH = declaration->h;
    m_Absolute = (declaration->flags & kClipAbsoluteTransform) != 0;
    for (const ObjectDeclaration* o = declaration->FirstObject(); o; o = declaration->NextObject(o))
    {
        if (o->type == kObjectPath)
            m_Paths.emplace_back().Load(*o, *this);
    }
    for (const ObjectDeclaration* o = declaration->FirstObject(); o; o = declaration->NextObject(o))
    {
        // Hidden objects are not created at all, so indexes into m_Objects need not match
        // positions in the declaration. Paths are loaded whatever their visible byte says.
        if (o->visible == 0 || o->type == kObjectPath)
            continue;
        std::unique_ptr<CClipObject> object = CreateObject(o->type);
        if (object == nullptr)
            continue;
        object->Load(*o, *this);
        m_Objects.push_back(std::move(object));
    }
    loading.pop_back();
    // Without reset the instance keeps its size and placement: at width 200, a relative clip
    // declared 100 wide is drawn at horizontal scale 2.
    if (reset)
    {
        m_Width = declaration->w;
        m_Height = declaration->h;
        m_Position = {};
        m_Rotation = 0.0f;
        m_Color = Color16{};
        m_Flip = 0;
        m_Additive = false;
        m_Muted = false;
    }
    // Comes after the reset because GetTransform reads the size, position and rotation set there.
    ApplyTime(0);
    for (auto it = m_Paths.rbegin(); it != m_Paths.rend(); ++it)
        it->Play();
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        (*it)->Play();
    return true;
}

// Identity for a relative clip, because Render applies the placement to the whole drawing;
// returning it here too would apply it twice.
ClipTransform CClipInstance::GetTransform() const
{
    if (!m_Absolute)
        return ClipTransform::Identity();
    return ClipTransform::FromInstance(m_Width, m_Height, m_Flip, m_Position, m_Rotation, m_RectX, m_RectY,
                                       m_RectW, m_RectH);
}

void CClipInstance::Play()
{
    for (auto it = m_Paths.rbegin(); it != m_Paths.rend(); ++it)
        it->Play();
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        (*it)->Play();
}

void CClipInstance::Pause()
{
    for (auto it = m_Paths.rbegin(); it != m_Paths.rend(); ++it)
        it->Pause();
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        (*it)->Pause();
}

void CClipInstance::Stop()
{
    for (auto it = m_Paths.rbegin(); it != m_Paths.rend(); ++it)
        it->Stop();
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        (*it)->Stop();
}

void CClipInstance::StopSounds()
{
    for (CPathObject& path : m_Paths)
        path.StopSounds();
    for (auto& object : m_Objects)
        object->StopSounds();
}

void CClipInstance::SetMuted(bool muted)
{
    m_Muted = muted;
    for (CPathObject& path : m_Paths)
        path.SetMuted(muted);
    for (auto& object : m_Objects)
        object->SetMuted(muted);
}

void CClipInstance::SetTime(std::int32_t ms)
{
    const ClipTransform x = GetTransform();
    for (auto it = m_Paths.rbegin(); it != m_Paths.rend(); ++it)
        it->SetTime(ms, true, ClipTransform::Identity());
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        (*it)->SetTime(ms, true, x);
}

void CClipInstance::ApplyTime(std::int32_t ms)
{
    const ClipTransform x = GetTransform();
    for (auto it = m_Paths.rbegin(); it != m_Paths.rend(); ++it)
        it->ApplyTime(ms, true, ClipTransform::Identity());
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        (*it)->ApplyTime(ms, true, x);
}

void CClipInstance::Update()
{
    const ClipTransform x = GetTransform();
    // Paths stay in clip coordinates: followers take the instance transform on the path's point.
    for (CPathObject& path : m_Paths)
    {
        path.Advance();
        path.Update(ClipTransform::Identity());
    }
    for (auto& object : m_Objects)
    {
        object->Advance();
        object->Update(x);
    }
}

void CClipInstance::Render(CRenderer& renderer)
{
    renderer.PushState();
    Matrix3x3 product;
    Matrix3x3 m;
    // Moves the rectangle's centre to the origin so that scale, flip and rotation act about it,
    // and the centre then lands on m_Position. With a 100 by 50 rectangle at (10, 20), size 200 by
    // 50, no flip or rotation and position (300, 200), the corner (10, 20) becomes (-50, -25),
    // then (-100, -25), then (200, 175).
    Matrix3x3::Translation(product, -(m_RectX + m_RectW / 2), -(m_RectY + m_RectH / 2));
    float sx = SafeRatio(m_Width, m_RectW);
    float sy = SafeRatio(m_Height, m_RectH);
    if (m_Flip & 1)
        sx = -sx;
    if (m_Flip & 2)
        sy = -sy;
    product.MultiplyInPlace(Matrix3x3::Scale(m, sx, sy));
    product.MultiplyInPlace(Matrix3x3::Rotation(m, m_Rotation));
    product.MultiplyInPlace(Matrix3x3::Translation(m, m_Position.x, m_Position.y));
    const FloatPoint rect[4] = {{m_RectX, m_RectY},
                                {m_RectX + m_RectW, m_RectY},
                                {m_RectX + m_RectW, m_RectY + m_RectH},
                                {m_RectX, m_RectY + m_RectH}};
    // Objects of an absolute clip already carry the placement, so the matrix serves the clip
    // rectangle alone and is popped before they draw. For a relative clip it stays in force.
    if (m_Absolute)
    {
        renderer.PushTransform();
        renderer.MultiplyTransform(product);
        renderer.PushClip(rect);
        renderer.PopTransform();
    }
    else
    {
        renderer.MultiplyTransform(product);
        renderer.PushClip(rect);
    }
    renderer.GetColor()->Modulate(m_Color);
    if (m_Additive)
        renderer.SetBlendMode(3);
    for (auto& object : m_Objects)
        object->Draw(renderer);
    renderer.PopState();
}

// Objects move by the difference from the old position, so m_Position must be written last: going
// from x 100 to 130 shifts an object at 110 to 140.
void CClipInstance::SetPosition(float x, float y)
{
    if (m_Absolute)
    {
        const float dx = x - m_Position.x;
        const float dy = y - m_Position.y;
        for (auto& object : m_Objects)
        {
            const FloatPoint p = object->GetPosition();
            Place(*object, p.x + dx, p.y + dy);
        }
    }
    m_Position = {x, y};
}

// Scales along the clip's axes, not the object's own. Each corner is turned by t, the object's
// angle relative to the clip, scaled, and turned back. For an object at a right angle to the clip
// with rx 2 and ry 1, corner (10, 0) comes back unchanged while (0, 4) becomes (0, 8).
void CClipInstance::ScaleObject(CClipObject& object, float rx, float ry)
{
    const float t = object.GetAngle() - m_Rotation;
    float quad[8];
    object.GetQuad(quad);
    for (int i = 0; i < 4; ++i)
    {
        FloatPoint v = Rotate({quad[2 * i], quad[2 * i + 1]}, t);
        v = Rotate({v.x * rx, v.y * ry}, -t);
        quad[2 * i] = v.x;
        quad[2 * i + 1] = v.y;
    }
    object.SetQuad(quad);
    const FloatPoint p = object.GetPosition();
    // The same is done to the offset from the instance position, which itself stays fixed: without
    // rotation and with rx 3, an object 10 to its right ends 30 to its right.
    FloatPoint local = Rotate({p.x - m_Position.x, p.y - m_Position.y}, -m_Rotation);
    local = Rotate({local.x * rx, local.y * ry}, m_Rotation);
    Place(object, local.x + m_Position.x, local.y + m_Position.y);
}

// Ratios are taken against the present size, not the declared one, so calls build on each other:
// 100 to 150 to 300 scales by 1.5, then by 2.
void CClipInstance::SetSize(float width, float height)
{
    if (m_Absolute)
    {
        // From a size of 0 there is no ratio to scale by; the objects keep their size.
        const float rx = SafeRatio(width, m_Width);
        const float ry = SafeRatio(height, m_Height);
        for (auto& object : m_Objects)
            ScaleObject(*object, rx, ry);
    }
    m_Width = width;
    m_Height = height;
}

// Objects turn by the difference d and also circle the instance position by it, which keeps the
// group together. The old angle is needed until the loop ends.
void CClipInstance::SetRotation(float radians)
{
    if (m_Absolute)
    {
        const float d = radians - m_Rotation;
        for (auto& object : m_Objects)
        {
            object->SetAngle(object->GetAngle() + d);
            const FloatPoint p = object->GetPosition();
            const FloatPoint r = Rotate({p.x - m_Position.x, p.y - m_Position.y}, d);
            Place(*object, r.x + m_Position.x, r.y + m_Position.y);
        }
    }
    m_Rotation = radians;
}

void CClipInstance::RefreshResources()
{
    for (auto& object : m_Objects)
        object->RefreshResources();
    for (CPathObject& path : m_Paths)
        path.RefreshResources();
}
} // namespace hx::misc::anim
