#include "game/interface/PersonDialog.h"

#include "engine/core/CursorManager.h"
#include "engine/core/Log.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/misc/Color16.h"
#include "engine/misc/FloatRect.h"
#include "engine/misc/IntRect.h"
#include "engine/sound/AudioManager.h"
#include "game/interface/HudAssets.h"
#include "game/interface/Interface.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"
#include "qe/SceneView.h"
#include "qe/VideoObject.h"

namespace hx::game
{
namespace
{
using Line = CPersonDialog::Line;
using Turn = CPersonDialog::Turn;

constexpr std::int32_t kEmpty = -1;
constexpr std::uint32_t kLineFlags = 8;
constexpr std::uint32_t kAnswerFlags = 0x40;
constexpr IntRect kLineBox{300, 0, 800, 100};
constexpr float kPortraitX = 150.0f;
constexpr Color16 kWhite{255, 255, 255, 255};
constexpr Color16 kYellow{255, 255, 0, 255};
constexpr Color16 kLightBlue{0, 191, 255, 255};
const WChar kEmptyText[] = {0};
const Line kSilence{kEmpty, nullptr};

const std::array<CPersonDialog::Script, CPersonDialog::kDialogCount> kScripts = {{
    // 0
    {"personazhi_sherif",
     "Sherif",
     "sherif_cikl",
     2,
     {400, 400},
     {320, 410},
     {394, "sherif00"},
     {{Turn{{1003, 1004}, {{{395, "vavevo00"}, {396, "vavevo01"}}}, {{{397, "sherif01"}, {398, "sherif02"}}}},
       Turn{{1005, 1006}, {{{399, "vavevo02"}, {400, "vavevo03"}}}, {{{401, "sherif03"}, {402, "sherif04"}}}},
       Turn{}}}},
    // 1
    {"personazhi_zhurnalist",
     "vid_jurnallist1",
     "vid_jurnallist2",
     2,
     {400, 400},
     {320, 410},
     {kEmpty, "alex00"},
     {{Turn{{997, 998}, {{{458, "vavevo30"}, {459, "vavevo31"}}}, {{{460, "alex01"}, {461, "alex02"}}}},
       Turn{{999, 1002}, {{{462, "vavevo32"}, {463, "vavevo33"}}}, {{{464, "alex03"}, {465, "alex04"}}}},
       Turn{}}}},
    // 2
    {"personazhi_deni",
     "Denny_Says",
     "AnimDanni",
     2,
     {420, 420},
     {200, 290},
     {kEmpty, "denny00"},
     {{Turn{
           {1007, 1008}, {{{403, "vavevo04"}, {404, "vavevo05"}}}, {{{405, "denny01"}, {kEmpty, "denny00"}}}},
       Turn{{1009, 1010}, {{{407, "vavevo06"}, {408, "vavevo07"}}}, {{{409, "denny02"}, {410, "denny03"}}}},
       Turn{}}}},
    // 3
    {"personazhi_kruk",
     "Kryuk_dial",
     "Kryuk",
     3,
     {400, 400},
     {450, 540},
     {446, "hook00"},
     {{Turn{{1024, 1025}, {{{447, "vavevo24"}, {448, "vavevo25"}}}, {{{449, "hook01"}, {450, "hook02"}}}},
       Turn{{1026, 1027}, {{{451, "vavevo26"}, {452, "vavevo27"}}}, {{{453, "hook03"}, {454, "hook04"}}}},
       Turn{{1028, 1029}, {{{455, "vavevo28"}, {456, "vavevo29"}}}, {{{473, "hook05"}, {1185, "hook06"}}}}}}},
    // 4
    {"personazhi_zakluchenniy",
     "z_say",
     "zaderj_cycle",
     2,
     {600, 600},
     {320, 410},
     {412, "zak00"},
     {{Turn{{1011, 1012}, {{{413, "vavevo10"}, {414, "vavevo11"}}}, {{{415, "zak01"}, {416, "zak02"}}}},
       Turn{{1013, 1014}, {{{417, "vavevo12"}, {418, "vavevo13"}}}, {{{419, "zak03"}, {420, "zak04"}}}},
       Turn{}}}},
    // 5
    {"personazhi_feya",
     "DD_Dial",
     "din_fly",
     2,
     {390, 390},
     {520, 600},
     {439, "feya00"},
     {{Turn{{1015, 1016}, {{{440, "vavevo20"}, {441, "vavevo21"}}}, {{{442, "feya01"}, {443, "feya02"}}}},
       Turn{{1017, 1018}, {{{444, "vavevo22"}, {445, "vavevo23"}}}, {{{1311, "feya03"}, {1312, "feya04"}}}},
       Turn{}}}},
    // 6
    {"personazhi_deni",
     "deni_dialog",
     "deny_sidit",
     3,
     {400, 400},
     {320, 410},
     {426, "denny04"},
     {{Turn{{1019, 1020}, {{{427, "vavevo14"}, {428, "vavevo15"}}}, {{{429, "denny05"}, {430, "denny06"}}}},
       Turn{{1021, 1006}, {{{431, "vavevo16"}, {432, "vavevo17"}}}, {{{433, "denny07"}, {434, "denny08"}}}},
       Turn{
           {1022, 1023}, {{{435, "vavevo18"}, {436, "vavevo19"}}}, {{{437, "denny09"}, {438, "denny10"}}}}}}},
    // 7
    {"personazhi_kpp",
     "dez_say",
     "Dezhurnaya",
     1,
     {580, 580},
     {350, 440},
     {421, "kpp00"},
     {{Turn{{1030, 1031}, {{{422, "vavevo08"}, {423, "vavevo09"}}}, {{{424, "kpp01"}, {425, "kpp02"}}}},
       Turn{}, Turn{}}}},
    // 8
    {"personazhi_sekretar",
     "video_reception_",
     "video_reception_2",
     2,
     {730, 730},
     {260, 340},
     {466, "admin00"},
     {{Turn{{1032, 1033}, {{{467, "vavevo34"}, {468, "vavevo35"}}}, {{{469, "admin01"}, {470, "admin02"}}}},
       Turn{
           {1034, 1035}, {{{471, "vavevo36"}, {472, "vavevo37"}}}, {{{kEmpty, "admin03"}, {474, "admin04"}}}},
       Turn{}}}},
    // 9
    {"personazhi_shapkin",
     "shapkin_say",
     "shapkin",
     3,
     {600, 600},
     {320, 410},
     {1000, "shapkin00"},
     {{Turn{{1001, 1122},
            {{{1123, "vavevo38"}, {1124, "vavevo39"}}},
            {{{1125, "shapkin01"}, {1126, "shapkin02"}}}},
       Turn{{1127, 1130},
            {{{1131, "vavevo40"}, {1132, "vavevo41"}}},
            {{{1133, "shapkin03"}, {1128, "shapkin04"}}}},
       Turn{{1129, 1134},
            {{{1135, "vavevo42"}, {1136, "vavevo43"}}},
            {{{1137, "shapkin05"}, {1138, "shapkin06"}}}}}}},
    // 10
    {"personazhi_karti",
     "Karti_say",
     "karti_white",
     2,
     {600, 600},
     {320, 410},
     {1140, "karti00"},
     {{Turn{{1141, 1142},
            {{{1143, "vavevo44"}, {1144, "vavevo45"}}},
            {{{1145, "karti01"}, {1146, "karti02"}}}},
       Turn{{1147, 1148},
            {{{1149, "vavevo46"}, {1150, "vavevo47"}}},
            {{{1151, "karti03"}, {1152, "karti04"}}}},
       Turn{}}}},
    // 11
    {"personazhi_koroleva",
     "Koroleva_say",
     "Koroleva_D",
     2,
     {600, 600},
     {320, 410},
     {1153, "koroleva00"},
     {{Turn{{1154, 1155},
            {{{1156, "vavevo50"}, {1157, "vavevo51"}}},
            {{{1158, "koroleva01"}, {1159, "koroleva02"}}}},
       Turn{{1160, 1161},
            {{{1162, "vavevo52"}, {1163, "vavevo53"}}},
            {{{1164, "koroleva03"}, {1333, "koroleva04"}}}},
       Turn{}}}},
    // 12
    {"personazhi_koroleva",
     "Koroleva_say",
     "Koroleva_D",
     3,
     {600, 600},
     {320, 410},
     {1165, "koroleva00"},
     {{Turn{{1166, 1167},
            {{{1168, "vavevo50"}, {1169, "vavevo51"}}},
            {{{1170, "koroleva01"}, {1171, "koroleva02"}}}},
       Turn{{1172, 1173},
            {{{1174, "vavevo52"}, {1175, "vavevo53"}}},
            {{{1176, "koroleva03"}, {1177, "koroleva04"}}}},
       Turn{{1178, 1179},
            {{{1180, "vavevo54"}, {1181, "vavevo55"}}},
            {{{1182, "koroleva05"}, {1184, "koroleva06"}}}}}}},
    // 13
    {"personazhi_sherif_2",
     "sheriff_says",
     "sheriff_sit",
     3,
     {700, 700},
     {320, 410},
     {1314, "sherif10"},
     {{Turn{{1315, 1316},
            {{{1317, "vavevo56"}, {1318, "vavevo57"}}},
            {{{1319, "sherif11"}, {1320, "sherif12"}}}},
       Turn{{1321, 1322},
            {{{1323, "vavevo58"}, {1324, "vavevo59"}}},
            {{{1325, "sherif13"}, {1326, "sherif14"}}}},
       Turn{{1327, 1329},
            {{{1330, "vavevo60"}, {1331, "vavevo61"}}},
            {{{1328, "sherif15"}, {1332, "sherif16"}}}}}}},
    // 14
    {"personazhi_razb",
     "clip_say",
     "clip_stop",
     3,
     {700, 700},
     {320, 410},
     {1419, "razb00"},
     {{Turn{{1420, 1421}, {{{1422, "vavevo62"}, {1423, "vavevo63"}}}, {{{1424, "razb01"}, {1425, "razb02"}}}},
       Turn{{1426, 1427}, {{{1428, "vavevo64"}, {1429, "vavevo65"}}}, {{{1430, "razb03"}, {1431, "razb04"}}}},
       Turn{{1432, 1433},
            {{{1434, "vavevo66"}, {1435, "vavevo67"}}},
            {{{1436, "razb05"}, {1437, "razb06"}}}}}}},
    // 15
    {"personazhi_razb",
     "clip_say",
     "clip_stop",
     2,
     {700, 700},
     {320, 410},
     {1436, "razb00"},
     {{Turn{{1438, 1439}, {{{1440, "vavevo62"}, {1441, "vavevo63"}}}, {{{1442, "razb01"}, {1443, "razb02"}}}},
       Turn{{1444, 1445}, {{{1446, "vavevo64"}, {1447, "vavevo65"}}}, {{{1448, "razb03"}, {1449, "razb04"}}}},
       Turn{}}}},
}};

const NameKey& VoiceGroup()
{
    static const NameKey group("voice");
    return group;
}

const WChar* Text(names::StringId id)
{
    if (id.IsNone())
        return kEmptyText;
    const WChar* text = hud::String(id);
    return text != nullptr ? text : kEmptyText;
}

bool Inside(std::int32_t x, std::int32_t y, const std::array<std::int32_t, 4>& box)
{
    return x >= box[0] && x < box[0] + box[2] && y >= box[1] && y < box[1] + box[3];
}
} // namespace

const CPersonDialog::Script* CPersonDialog::FindScript(std::int32_t number)
{
    return number >= 0 && number < kDialogCount ? &kScripts[std::size_t(number)] : nullptr;
}

void CPersonDialog::Init(CInterface& hud)
{
    m_Hud = &hud;
    m_Background = hud::Image("screens_game_person_dialog");
    m_AnswerFrame = hud::Image("screens_game_hero_dialog");
    m_HeroinePortrait = hud::Image("personazhi_vavevo");
    m_Font = hud::Font("font_20");
    m_State = kStateAnswers;
}

bool CPersonDialog::Start(std::int32_t number)
{
    const Script* script = FindScript(number);
    if (script == nullptr || m_Font == nullptr)
    {
        CLog::Instance().Write("game", kLogWarning, "Person dialog %d can't open: %s", number,
                               script == nullptr ? "no such dialog" : "font 'font_20' not found");
        return false;
    }
    m_Number = number;
    m_Script = script;
    m_PersonPortrait = hud::Image(script->portrait);
    m_Turn = 0;
    m_Choice = 0;
    m_Answered = 0;
    m_Hover = {false, false};
    m_TalkVideo.Set(script->talkVideo);
    m_IdleObject.Set(script->idleObject);
    m_Running = true;
    Say(script->opening);
    return true;
}

void CPersonDialog::Reset()
{
    if (m_Running)
        AudioManager::Instance().StopGroup(VoiceGroup(), 0.0f);
    m_Running = false;
    m_State = kStateEnded;
    m_Script = nullptr;
}

const CPersonDialog::Line& CPersonDialog::PersonLine() const
{
    if (m_Script == nullptr || m_Turn < 0 || m_Turn > m_Script->turns || m_Choice < 0 || m_Choice > 1)
        return kSilence;
    return m_Turn == 0 ? m_Script->opening
                       : m_Script->turn[std::size_t(m_Turn - 1)].replies[std::size_t(m_Choice)];
}

const CPersonDialog::Line& CPersonDialog::HeroineLine() const
{
    if (m_Script == nullptr || m_Turn < 0 || m_Turn >= m_Script->turns || m_Choice < 0 || m_Choice > 1)
        return kSilence;
    return m_Script->turn[std::size_t(m_Turn)].heroine[std::size_t(m_Choice)];
}

names::StringId CPersonDialog::AnswerText(std::int32_t k) const
{
    if (m_Script == nullptr || m_Turn < 0 || m_Turn >= m_Script->turns || k < 0 || k > 1)
        return {};
    return m_Script->turn[std::size_t(m_Turn)].answers[std::size_t(k)];
}

std::int32_t CPersonDialog::AnswerWidth(std::int32_t k) const
{
    const names::StringId id = AnswerText(k);
    return m_Font != nullptr && !id.IsNone() ? std::int32_t(m_Font->GetTextWidth(Text(id))) : 0;
}

std::int32_t CPersonDialog::GetShownText() const
{
    switch (m_State)
    {
    case kStateAnswers:
    case kStatePersonLine:
        return PersonLine().text.Get();
    case kStateHeroineLine:
        return HeroineLine().text.Get();
    default:
        return kEmpty;
    }
}

std::array<std::int32_t, 4> CPersonDialog::GetAnswerClickBox(std::int32_t k) const
{
    const std::int32_t width = AnswerWidth(k);
    if (m_Script == nullptr || width <= 0)
        return {0, 0, 0, 0};
    // One box for the light and the press, round the answer's text: a press measured 15 units above
    // the pointer, as the dialog was first made, missed the upper half of the text it had lit up.
    return {m_Script->answerX[std::size_t(k)] + kAnswerInset, m_Script->answerY[std::size_t(k)], width,
            kAnswerHeight};
}

std::int32_t CPersonDialog::AnswerUnder(std::int32_t x, std::int32_t y) const
{
    if (m_State != kStateAnswers)
        return kEmpty;
    for (std::int32_t k = 0; k < 2; ++k)
        if (Inside(x, y, GetAnswerClickBox(k)))
            return k;
    return kEmpty;
}

bool CPersonDialog::IsAnswerHighlighted(std::int32_t k) const
{
    return k >= 0 && k <= 1 && m_Hover[std::size_t(k)];
}

void CPersonDialog::Say(const Line& line) const
{
    if (!line.voice.IsEmpty())
        hud::PlaySound(line.voice);
}

qe::CVideoObject* CPersonDialog::TalkVideo() const
{
    qe::CSceneView* view = m_Hud != nullptr ? m_Hud->GetTopView() : nullptr;
    qe::CScene* scene = view != nullptr ? view->GetScene() : nullptr;
    qe::CSceneObject* object = scene != nullptr ? scene->FindObject(m_TalkVideo) : nullptr;
    return object != nullptr && object->GetType() == qe::CSceneObject::kTypeVideo
               ? static_cast<qe::CVideoObject*>(object)
               : nullptr;
}

qe::CSceneObject* CPersonDialog::IdleObject() const
{
    qe::CSceneView* view = m_Hud != nullptr ? m_Hud->GetTopView() : nullptr;
    qe::CScene* scene = view != nullptr ? view->GetScene() : nullptr;
    return scene != nullptr ? scene->FindObject(m_IdleObject) : nullptr;
}

void CPersonDialog::Finish()
{
    AudioManager::Instance().StopGroup(VoiceGroup(), 0.0f);
    if (m_Running)
    {
        if (qe::CVideoObject* video = TalkVideo())
        {
            video->SetState(std::uint16_t(video->GetState() | qe::CSceneObject::kHidden));
            video->Stop();
        }
        if (qe::CSceneObject* idle = IdleObject())
            idle->SetState(std::uint16_t(idle->GetState() & ~qe::CSceneObject::kHidden));
    }
    m_Running = false;
}

bool CPersonDialog::OnMouseDown(std::int32_t x, std::int32_t y)
{
    if (!m_Running || m_Script == nullptr)
        return false;
    switch (m_State)
    {
    case kStateAnswers:
        if (const std::int32_t k = AnswerUnder(x, y); k != kEmpty)
        {
            AudioManager::Instance().StopGroup(VoiceGroup(), 0.0f);
            ++m_Answered;
            m_State = kStateHeroineLine;
            m_Choice = k;
            hud::PlaySound("click");
            Say(HeroineLine());
        }
        break;
    case kStateHeroineLine:
        ++m_Turn;
        m_State = kStatePersonLine;
        AudioManager::Instance().StopGroup(VoiceGroup(), 0.0f);
        Say(PersonLine());
        break;
    case kStatePersonLine:
        m_State = m_Turn >= m_Script->turns ? kStateEnded : kStateAnswers;
        m_Hover = {false, false};
        break;
    default:
        break;
    }
    if (m_State == kStateEnded)
        Finish();
    // The interface keeps every press in this mode itself, whatever the dialog did with it.
    return false;
}

bool CPersonDialog::OnMouseMove(std::int32_t x, std::int32_t y)
{
    if (!m_Running || m_Script == nullptr || m_Turn >= m_Script->turns)
        return false;
    for (std::int32_t k = 0; k < 2; ++k)
        m_Hover[std::size_t(k)] = Inside(x, y, GetAnswerClickBox(k));
    return false;
}

void CPersonDialog::Update()
{
    if (!m_Running)
        return;
    // The story waits for the player here, so no hourglass: the game window leaves the pointer to
    // the dialog while it runs.
    std::int32_t x = 0;
    std::int32_t y = 0;
    hud::PointerPosition(x, y);
    hud::SetCursor(AnswerUnder(x, y) != kEmpty ? hud::kHandCursor : CCursorManager::kPointer);
    // The character listens in its idle look; its talking film waits at its start.
    if (qe::CVideoObject* video = TalkVideo())
    {
        video->SetState(std::uint16_t(video->GetState() | qe::CSceneObject::kHidden));
        if (video->GetPlayTime() != 0)
            video->Restart(0);
    }
    if (qe::CSceneObject* idle = IdleObject())
        idle->SetState(std::uint16_t(idle->GetState() & ~qe::CSceneObject::kHidden));
}

void CPersonDialog::Render(CRenderer& renderer)
{
    if (!m_Running || m_Script == nullptr || m_State == kStateEnded)
        return;
    const float bandHeight = m_HeroinePortrait != nullptr ? float(m_HeroinePortrait->GetHeight()) : 0.0f;
    if (m_Background != nullptr)
        renderer.DrawImageFrame(m_Background, FloatRect{0.0f, 0.0f, float(hud::kDesignWidth), bandHeight}, 0,
                                nullptr);
    const bool heroine = m_State == kStateHeroineLine;
    if (m_State == kStateAnswers && m_Font != nullptr)
    {
        for (std::int32_t k = 0; k < 2; ++k)
        {
            const names::StringId id = AnswerText(k);
            if (id.IsNone())
                continue;
            const std::int32_t width = AnswerWidth(k);
            // Answer 1's frame stands 10 units higher than answer 0's.
            const std::int32_t ox = m_Script->answerX[std::size_t(k)] - 10;
            const std::int32_t oy = m_Script->answerY[std::size_t(k)] - (k == 0 ? 20 : 30);
            if (m_AnswerFrame != nullptr)
                renderer.DrawImageFrame(
                    m_AnswerFrame, FloatRect{float(ox), float(oy), float(width + 60), 80.0f}, 0, nullptr);
            renderer.DrawText(m_Font, Text(id), IntRect{ox, oy + 30, width + 60, 80}, kAnswerFlags, 0,
                              m_Hover[std::size_t(k)] ? &kYellow : &kWhite, nullptr, nullptr, nullptr, -1,
                              -1);
        }
    }
    const Line& line = heroine ? HeroineLine() : PersonLine();
    if (m_Font != nullptr)
        renderer.DrawText(m_Font, Text(line.text), kLineBox, kLineFlags, 0, heroine ? &kYellow : &kLightBlue,
                          nullptr, nullptr, nullptr, -1, -1);
    if (CImage* portrait = heroine ? m_HeroinePortrait : m_PersonPortrait)
        renderer.DrawImageFrame(
            portrait, FloatRect{kPortraitX, 0.0f, float(portrait->GetWidth()), float(portrait->GetHeight())},
            0, nullptr);
}
} // namespace hx::game
