/*
 * Shows a video as a scene object, with its geometry, colour and flags taken from a scene record.
 * LoadFromRecord has to come first, because Play does nothing without a payload. Whether a player
 * is held decides the rest: Play creates it, Update drops it when a one-shot video ends, and Draw
 * and HitTest ignore the object without one. The play-on-open flag outlives the player and carries
 * the wish to play across scene closings and saved states, where ResumeOnOpen picks it up.
 */
#include "qe/VideoObject.h"

#include "engine/graphics/Renderer.h"
#include "engine/misc/Matrix3x3.h"
#include "engine/video/Video.h"
#include "engine/video/VideoFactory.h"
#include "qe/ImageObject.h"
#include "qe/SceneDataFormat.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"

#include <cmath>

namespace qe
{

CVideoObject::CVideoObject(CScene* scene) : CSceneObject(scene) {}

// Defined here because the header only forward-declares CVideo, and unique_ptr needs the complete
// type to delete it.
CVideoObject::~CVideoObject() = default;

// The player belongs to the original: a clone starts stopped.
CVideoObject::CVideoObject(const CVideoObject& other)
    : CSceneObject(other), m_Flags(other.m_Flags), m_Payload(other.m_Payload), m_X(other.m_X), m_Y(other.m_Y),
      m_Width(other.m_Width), m_Height(other.m_Height), m_Angle(other.m_Angle), m_Color(other.m_Color)
{
}

std::unique_ptr<CSceneObject> CVideoObject::Clone() const
{
    // The copy constructor is private, so make_unique could not reach it.
    return std::unique_ptr<CSceneObject>(new CVideoObject(*this));
}

void CVideoObject::LoadFromRecord(const ObjectRecord* record)
{
    SetRecord(record);
    // The payload is pointed to, not copied: the record has to outlive this object and its clones,
    // since Play reads the video ids from it later.
    m_Payload = record ? &record->GetPayload<VideoPayload>() : nullptr;
    m_Flags = 0;
    if (!m_Payload)
        return;
    const VideoPayload& p = *m_Payload;
    m_X = p.offset.x;
    m_Y = p.offset.y;
    m_Width = p.size.x;
    m_Height = p.size.y;
    m_Angle = p.angle;
    m_Color = ToColor16(p.color);
    if (!p.alphaVideoId.Empty())
        m_Flags |= kTranslucent;
    if (p.animationBit0 != 0)
        m_Flags |= kPlayOnOpen;
    if (p.flipH != 0)
        m_Flags |= kMirrorH;
    if (p.flipV != 0)
        m_Flags |= kMirrorV;
}

bool CVideoObject::IsLooping() const
{
    return m_Payload && m_Payload->animationBit1 != 0;
}

void CVideoObject::Play()
{
    // Set before anything can fail, so a looping video that does not open now is tried again at
    // the next scene opening.
    if (IsLooping())
        m_Flags |= kPlayOnOpen;
    m_Player.reset();
    if (!m_Payload)
        return;
    bool ok = false;
    if (m_Flags & kTranslucent)
        m_Player = hx::graphics::CreateTranslucentVideo(m_Payload->videoId.c_str(),
                                                        m_Payload->alphaVideoId.c_str(), &ok);
    else
        m_Player = hx::graphics::CreateOpaqueVideo(m_Payload->videoId.c_str(), &ok);
    // The factory has told the player; a video that cannot open takes no part in the scene.
    if (!ok)
    {
        m_Player.reset();
        return;
    }
    m_Player->SetLooping(IsLooping());
}

void CVideoObject::Restart(int)
{
    Play();
}

void CVideoObject::Stop()
{
    // Unlike CloseForScene, this clears the flag for looping videos too, so ResumeOnOpen leaves
    // them stopped until Play or a loaded state sets it again.
    m_Flags &= std::uint16_t(~kPlayOnOpen);
    m_Player.reset();
}

void CVideoObject::CloseForScene()
{
    m_Player.reset();
    if (!IsLooping())
        m_Flags &= std::uint16_t(~kPlayOnOpen);
}

void CVideoObject::ResumeOnOpen()
{
    if (m_Flags & kPlayOnOpen)
        Play();
}

std::uint32_t CVideoObject::GetLength() const
{
    // Zero also means that no player is held, so the length is known only between Play and the end
    // of playback.
    return m_Player ? m_Player->GetDuration() : 0;
}

std::uint32_t CVideoObject::GetPlayTime() const
{
    return m_Player ? m_Player->GetTime() : 0;
}

void CVideoObject::SetColor(std::uint32_t redGreen, std::uint32_t blueAlpha)
{
    // The low half of each word comes first: redGreen 0x00FF0080 gives red 128 and green 255.
    m_Color = {std::int16_t(redGreen & 0xFFFF), std::int16_t(redGreen >> 16),
               std::int16_t(blueAlpha & 0xFFFF), std::int16_t(blueAlpha >> 16)};
}

void CVideoObject::SetPosition(float x, float y)
{
    m_X = x;
    m_Y = y;
}

void CVideoObject::SetSize(float width, float height)
{
    m_Width = width;
    m_Height = height;
}

void CVideoObject::Update()
{
    if (!m_Player)
        return;
    // The end is tested before the player advances, so a one-shot video that reaches its end in
    // one Update is dropped by the next.
    if (!IsLooping() && m_Player->GetTime() >= m_Player->GetDuration())
    {
        // Ended: it leaves the scene's picture.
        m_Player.reset();
        return;
    }
    m_Player->Update();
}

void CVideoObject::Draw(hx::CRenderer& renderer)
{
    if (!m_Player)
        return;
    // The position is the picture's centre, so an upright, unmirrored video needs only half its
    // size subtracted and no transform.
    if ((m_Flags & (kMirrorH | kMirrorV)) == 0 && !CImageObject::IsTurned(m_Angle))
    {
        m_Player->Draw(renderer, m_X - m_Width / 2, m_Y - m_Height / 2, m_Width, m_Height, m_Color);
        return;
    }
    hx::Matrix3x3 centre;
    hx::Matrix3x3 scale;
    hx::Matrix3x3 turn;
    hx::Matrix3x3 move;
    // The order matters: the middle of the picture goes to the origin first, so that mirroring and
    // turning act about the centre, and only then does it move to its place in the scene.
    hx::Matrix3x3::Translation(centre, -m_Width / 2, -m_Height / 2);
    hx::Matrix3x3::Scale(scale, (m_Flags & kMirrorH) ? -1.0f : 1.0f, (m_Flags & kMirrorV) ? -1.0f : 1.0f);
    hx::Matrix3x3::Rotation(turn, m_Angle);
    hx::Matrix3x3::Translation(move, m_X, m_Y);
    centre.MultiplyInPlace(scale).MultiplyInPlace(turn).MultiplyInPlace(move);
    renderer.PushTransform();
    renderer.MultiplyTransform(centre);
    m_Player->Draw(renderer, 0.0f, 0.0f, m_Width, m_Height, m_Color);
    renderer.PopTransform();
}

bool CVideoObject::HitTest(std::int32_t x, std::int32_t y)
{
    if (!m_Player)
        return false;
    float u = float(x) - m_X;
    float v = float(y) - m_Y;
    // Turns the point back by the object's angle so that it can be tested against an upright
    // rectangle. At a quarter turn, cosine 0 and sine -1 take the offset (0, 10) to (10, 0). The
    // new u waits in ru because the line for v still needs the old one. Mirroring needs no such
    // step, as it maps the rectangle onto itself.
    if (CImageObject::IsTurned(m_Angle))
    {
        const float c = std::cos(-m_Angle);
        const float s = std::sin(-m_Angle);
        const float ru = u * c - v * s;
        v = v * c + u * s;
        u = ru;
    }
    u += m_Width / 2;
    v += m_Height / 2;
    const std::int32_t vw = m_Player->GetWidth();
    const std::int32_t vh = m_Player->GetHeight();
    // Scales the point from the displayed size to the video's own pixels: in a 400 wide video
    // shown 200 wide, u = 100 becomes 200. An empty size is refused before it can divide.
    if (int(m_Width) != vw || int(m_Height) != vh)
    {
        if (m_Width <= 0.0f || m_Height <= 0.0f)
            return false;
        u *= float(vw) / m_Width;
        v *= float(vh) / m_Height;
    }
    return u >= 0.0f && v >= 0.0f && u < float(vw) && v < float(vh);
}

void CVideoObject::SaveState(CStateWriter& writer) const
{
    writer.WriteInt64(GetGuid());
    std::uint32_t word = GetState();
    // The flag travels in bit 30, above the low 16 bits that LoadState hands to SetState, so its
    // cast drops it there.
    if (m_Flags & kPlayOnOpen)
        word |= kSavedPlayOnOpen;
    writer.WriteInt(std::int32_t(word));
}

bool CVideoObject::LoadState(CStateReader& reader)
{
    std::uint32_t word = 0;
    if (!ReadBaseState(reader, word))
        return false;
    // Only the flag is restored, not the player or its time; a later ResumeOnOpen starts the video
    // from the beginning.
    if (word & kSavedPlayOnOpen)
        m_Flags |= kPlayOnOpen;
    else
        m_Flags &= std::uint16_t(~kPlayOnOpen);
    SetState(std::uint16_t(word));
    return true;
}
} // namespace qe
