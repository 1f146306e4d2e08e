/*
 * Runs a conversation as a small state machine over a constant table of scripts. Start picks a
 * script and plays its opening; presses then lead from the answers to the heroine's line, to the
 * character's reply, and on to the next turn's answers or to Finish. m_State, m_Turn and m_Choice
 * together decide which line is current, and drawing, voice and GetShownText all read it through
 * PersonLine and HeroineLine. Update keeps the scene's talking film hidden and its idle object
 * shown, finding both by name. Init has to come before Start, which refuses to open without the
 * font Init fetches.
 */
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

// Serves two purposes: the string id of a line that has no text, and AnswerUnder's result when the
// pointer is over neither answer.
constexpr std::int32_t kEmpty = -1;
constexpr std::uint32_t kLineFlags = 8;
constexpr std::uint32_t kAnswerFlags = 0x40;
constexpr IntRect kLineBox{300, 0, 800, 100};
constexpr float kPortraitX = 150.0f;
constexpr Color16 kWhite{255, 255, 255, 255};
constexpr Color16 kYellow{255, 255, 0, 255};
constexpr Color16 kLightBlue{0, 191, 255, 255};
// Stands in for a missing string, so DrawText and GetTextWidth are handed a valid zero-terminated
// text and not null.
const WChar kEmptyText[] = {0};
// PersonLine and HeroineLine return references, so the line they give when there is nothing to say
// has to outlive the call; hence a constant here and not a temporary.
const Line kSilence{kEmpty, nullptr};

// The index in this table is the dialog number passed to Start, so an entry put in the middle
// would renumber those after it. Only the first `turns` elements of `turn` are read; the rest are
// filled with Turn{}, as in dialog 7, which has one real turn and two empty ones. Within a turn,
// index k ties together answer k, the heroine's line k and the reply k. A line may have a voice
// and no text: dialog 1 opens with "alex00" and nothing written.
const std::array<CPersonDialog::Script, CPersonDialog::kDialogCount> kScripts = {{
    // 0
    {.portrait = "personazhi_sherif",
     .talkVideo = "Sherif",
     .idleObject = "sherif_cikl",
     .turns = 2,
     .answerX = {400, 400},
     .answerY = {320, 410},
     .opening = {394, "sherif00"},
     .turn = {{Turn{.answers = {1003, 1004},
                    .heroine = {{{395, "vavevo00"}, {396, "vavevo01"}}},
                    .replies = {{{397, "sherif01"}, {398, "sherif02"}}}},
               Turn{.answers = {1005, 1006},
                    .heroine = {{{399, "vavevo02"}, {400, "vavevo03"}}},
                    .replies = {{{401, "sherif03"}, {402, "sherif04"}}}},
               Turn{}}}},
    // 1
    {.portrait = "personazhi_zhurnalist",
     .talkVideo = "vid_jurnallist1",
     .idleObject = "vid_jurnallist2",
     .turns = 2,
     .answerX = {400, 400},
     .answerY = {320, 410},
     .opening = {kEmpty, "alex00"},
     .turn = {{Turn{.answers = {997, 998},
                    .heroine = {{{458, "vavevo30"}, {459, "vavevo31"}}},
                    .replies = {{{460, "alex01"}, {461, "alex02"}}}},
               Turn{.answers = {999, 1002},
                    .heroine = {{{462, "vavevo32"}, {463, "vavevo33"}}},
                    .replies = {{{464, "alex03"}, {465, "alex04"}}}},
               Turn{}}}},
    // 2
    {.portrait = "personazhi_deni",
     .talkVideo = "Denny_Says",
     .idleObject = "AnimDanni",
     .turns = 2,
     .answerX = {420, 420},
     .answerY = {200, 290},
     .opening = {kEmpty, "denny00"},
     .turn = {{Turn{.answers = {1007, 1008},
                    .heroine = {{{403, "vavevo04"}, {404, "vavevo05"}}},
                    .replies = {{{405, "denny01"}, {kEmpty, "denny00"}}}},
               Turn{.answers = {1009, 1010},
                    .heroine = {{{407, "vavevo06"}, {408, "vavevo07"}}},
                    .replies = {{{409, "denny02"}, {410, "denny03"}}}},
               Turn{}}}},
    // 3
    {.portrait = "personazhi_kruk",
     .talkVideo = "Kryuk_dial",
     .idleObject = "Kryuk",
     .turns = 3,
     .answerX = {400, 400},
     .answerY = {450, 540},
     .opening = {446, "hook00"},
     .turn = {{Turn{.answers = {1024, 1025},
                    .heroine = {{{447, "vavevo24"}, {448, "vavevo25"}}},
                    .replies = {{{449, "hook01"}, {450, "hook02"}}}},
               Turn{.answers = {1026, 1027},
                    .heroine = {{{451, "vavevo26"}, {452, "vavevo27"}}},
                    .replies = {{{453, "hook03"}, {454, "hook04"}}}},
               Turn{.answers = {1028, 1029},
                    .heroine = {{{455, "vavevo28"}, {456, "vavevo29"}}},
                    .replies = {{{473, "hook05"}, {1185, "hook06"}}}}}}},
    // 4
    {.portrait = "personazhi_zakluchenniy",
     .talkVideo = "z_say",
     .idleObject = "zaderj_cycle",
     .turns = 2,
     .answerX = {600, 600},
     .answerY = {320, 410},
     .opening = {412, "zak00"},
     .turn = {{Turn{.answers = {1011, 1012},
                    .heroine = {{{413, "vavevo10"}, {414, "vavevo11"}}},
                    .replies = {{{415, "zak01"}, {416, "zak02"}}}},
               Turn{.answers = {1013, 1014},
                    .heroine = {{{417, "vavevo12"}, {418, "vavevo13"}}},
                    .replies = {{{419, "zak03"}, {420, "zak04"}}}},
               Turn{}}}},
    // 5
    {.portrait = "personazhi_feya",
     .talkVideo = "DD_Dial",
     .idleObject = "din_fly",
     .turns = 2,
     .answerX = {390, 390},
     .answerY = {520, 600},
     .opening = {439, "feya00"},
     .turn = {{Turn{.answers = {1015, 1016},
                    .heroine = {{{440, "vavevo20"}, {441, "vavevo21"}}},
                    .replies = {{{442, "feya01"}, {443, "feya02"}}}},
               Turn{.answers = {1017, 1018},
                    .heroine = {{{444, "vavevo22"}, {445, "vavevo23"}}},
                    .replies = {{{1311, "feya03"}, {1312, "feya04"}}}},
               Turn{}}}},
    // 6
    {.portrait = "personazhi_deni",
     .talkVideo = "deni_dialog",
     .idleObject = "deny_sidit",
     .turns = 3,
     .answerX = {400, 400},
     .answerY = {320, 410},
     .opening = {426, "denny04"},
     .turn = {{Turn{.answers = {1019, 1020},
                    .heroine = {{{427, "vavevo14"}, {428, "vavevo15"}}},
                    .replies = {{{429, "denny05"}, {430, "denny06"}}}},
               Turn{.answers = {1021, 1006},
                    .heroine = {{{431, "vavevo16"}, {432, "vavevo17"}}},
                    .replies = {{{433, "denny07"}, {434, "denny08"}}}},
               Turn{.answers = {1022, 1023},
                    .heroine = {{{435, "vavevo18"}, {436, "vavevo19"}}},
                    .replies = {{{437, "denny09"}, {438, "denny10"}}}}}}},
    // 7
    {.portrait = "personazhi_kpp",
     .talkVideo = "dez_say",
     .idleObject = "Dezhurnaya",
     .turns = 1,
     .answerX = {580, 580},
     .answerY = {350, 440},
     .opening = {421, "kpp00"},
     .turn = {{Turn{.answers = {1030, 1031},
                    .heroine = {{{422, "vavevo08"}, {423, "vavevo09"}}},
                    .replies = {{{424, "kpp01"}, {425, "kpp02"}}}},
               Turn{}, Turn{}}}},
    // 8
    {.portrait = "personazhi_sekretar",
     .talkVideo = "video_reception_",
     .idleObject = "video_reception_2",
     .turns = 2,
     .answerX = {730, 730},
     .answerY = {260, 340},
     .opening = {466, "admin00"},
     .turn = {{Turn{.answers = {1032, 1033},
                    .heroine = {{{467, "vavevo34"}, {468, "vavevo35"}}},
                    .replies = {{{469, "admin01"}, {470, "admin02"}}}},
               Turn{.answers = {1034, 1035},
                    .heroine = {{{471, "vavevo36"}, {472, "vavevo37"}}},
                    .replies = {{{kEmpty, "admin03"}, {474, "admin04"}}}},
               Turn{}}}},
    // 9
    {.portrait = "personazhi_shapkin",
     .talkVideo = "shapkin_say",
     .idleObject = "shapkin",
     .turns = 3,
     .answerX = {600, 600},
     .answerY = {320, 410},
     .opening = {1000, "shapkin00"},
     .turn = {{Turn{.answers = {1001, 1122},
                    .heroine = {{{1123, "vavevo38"}, {1124, "vavevo39"}}},
                    .replies = {{{1125, "shapkin01"}, {1126, "shapkin02"}}}},
               Turn{.answers = {1127, 1130},
                    .heroine = {{{1131, "vavevo40"}, {1132, "vavevo41"}}},
                    .replies = {{{1133, "shapkin03"}, {1128, "shapkin04"}}}},
               Turn{.answers = {1129, 1134},
                    .heroine = {{{1135, "vavevo42"}, {1136, "vavevo43"}}},
                    .replies = {{{1137, "shapkin05"}, {1138, "shapkin06"}}}}}}},
    // 10
    {.portrait = "personazhi_karti",
     .talkVideo = "Karti_say",
     .idleObject = "karti_white",
     .turns = 2,
     .answerX = {600, 600},
     .answerY = {320, 410},
     .opening = {1140, "karti00"},
     .turn = {{Turn{.answers = {1141, 1142},
                    .heroine = {{{1143, "vavevo44"}, {1144, "vavevo45"}}},
                    .replies = {{{1145, "karti01"}, {1146, "karti02"}}}},
               Turn{.answers = {1147, 1148},
                    .heroine = {{{1149, "vavevo46"}, {1150, "vavevo47"}}},
                    .replies = {{{1151, "karti03"}, {1152, "karti04"}}}},
               Turn{}}}},
    // 11
    {.portrait = "personazhi_koroleva",
     .talkVideo = "Koroleva_say",
     .idleObject = "Koroleva_D",
     .turns = 2,
     .answerX = {600, 600},
     .answerY = {320, 410},
     .opening = {1153, "koroleva00"},
     .turn = {{Turn{.answers = {1154, 1155},
                    .heroine = {{{1156, "vavevo50"}, {1157, "vavevo51"}}},
                    .replies = {{{1158, "koroleva01"}, {1159, "koroleva02"}}}},
               Turn{.answers = {1160, 1161},
                    .heroine = {{{1162, "vavevo52"}, {1163, "vavevo53"}}},
                    .replies = {{{1164, "koroleva03"}, {1333, "koroleva04"}}}},
               Turn{}}}},
    // 12
    {.portrait = "personazhi_koroleva",
     .talkVideo = "Koroleva_say",
     .idleObject = "Koroleva_D",
     .turns = 3,
     .answerX = {600, 600},
     .answerY = {320, 410},
     .opening = {1165, "koroleva00"},
     .turn = {{Turn{.answers = {1166, 1167},
                    .heroine = {{{1168, "vavevo50"}, {1169, "vavevo51"}}},
                    .replies = {{{1170, "koroleva01"}, {1171, "koroleva02"}}}},
               Turn{.answers = {1172, 1173},
                    .heroine = {{{1174, "vavevo52"}, {1175, "vavevo53"}}},
                    .replies = {{{1176, "koroleva03"}, {1177, "koroleva04"}}}},
               Turn{.answers = {1178, 1179},
                    .heroine = {{{1180, "vavevo54"}, {1181, "vavevo55"}}},
                    .replies = {{{1182, "koroleva05"}, {1184, "koroleva06"}}}}}}},
    // 13
    {.portrait = "personazhi_sherif_2",
     .talkVideo = "sheriff_says",
     .idleObject = "sheriff_sit",
     .turns = 3,
     .answerX = {700, 700},
     .answerY = {320, 410},
     .opening = {1314, "sherif10"},
     .turn = {{Turn{.answers = {1315, 1316},
                    .heroine = {{{1317, "vavevo56"}, {1318, "vavevo57"}}},
                    .replies = {{{1319, "sherif11"}, {1320, "sherif12"}}}},
               Turn{.answers = {1321, 1322},
                    .heroine = {{{1323, "vavevo58"}, {1324, "vavevo59"}}},
                    .replies = {{{1325, "sherif13"}, {1326, "sherif14"}}}},
               Turn{.answers = {1327, 1329},
                    .heroine = {{{1330, "vavevo60"}, {1331, "vavevo61"}}},
                    .replies = {{{1328, "sherif15"}, {1332, "sherif16"}}}}}}},
    // 14
    {.portrait = "personazhi_razb",
     .talkVideo = "clip_say",
     .idleObject = "clip_stop",
     .turns = 3,
     .answerX = {700, 700},
     .answerY = {320, 410},
     .opening = {1419, "razb00"},
     .turn = {{Turn{.answers = {1420, 1421},
                    .heroine = {{{1422, "vavevo62"}, {1423, "vavevo63"}}},
                    .replies = {{{1424, "razb01"}, {1425, "razb02"}}}},
               Turn{.answers = {1426, 1427},
                    .heroine = {{{1428, "vavevo64"}, {1429, "vavevo65"}}},
                    .replies = {{{1430, "razb03"}, {1431, "razb04"}}}},
               Turn{.answers = {1432, 1433},
                    .heroine = {{{1434, "vavevo66"}, {1435, "vavevo67"}}},
                    .replies = {{{1436, "razb05"}, {1437, "razb06"}}}}}}},
    // 15
    {.portrait = "personazhi_razb",
     .talkVideo = "clip_say",
     .idleObject = "clip_stop",
     .turns = 2,
     .answerX = {700, 700},
     .answerY = {320, 410},
     .opening = {1436, "razb00"},
     .turn = {{Turn{.answers = {1438, 1439},
                    .heroine = {{{1440, "vavevo62"}, {1441, "vavevo63"}}},
                    .replies = {{{1442, "razb01"}, {1443, "razb02"}}}},
               Turn{.answers = {1444, 1445},
                    .heroine = {{{1446, "vavevo64"}, {1447, "vavevo65"}}},
                    .replies = {{{1448, "razb03"}, {1449, "razb04"}}}},
               Turn{}}}},
}};

// The key is built on the first call and kept, so stopping the voices doesn't build it from the
// string again. Stopping this group is how one line is cut off before the next is spoken.
const NameKey& VoiceGroup()
{
    static const NameKey group("voice");
    return group;
}

// Never returns null: an id that is none and an id the string table has no text for both come out
// as the empty text. Callers can pass the result straight to the font and the renderer.
const WChar* Text(names::StringId id)
{
    if (id.IsNone())
        return kEmptyText;
    const WChar* text = hud::String(id);
    return text != nullptr ? text : kEmptyText;
}

// The header hands boxes out as plain arrays in the order x, y, width, height, which is also the
// order IntRect is filled in.
IntRect AsRect(const std::array<std::int32_t, 4>& box)
{
    return {box[0], box[1], box[2], box[3]};
}
} // namespace

// The range is checked before the cast to an unsigned index, as a negative number would turn into
// a huge one. The pointer leads into the constant table, so callers may keep it but never free it.
const CPersonDialog::Script* CPersonDialog::FindScript(std::int32_t number)
{
    return number >= 0 && number < kDialogCount ? &kScripts[std::size_t(number)] : nullptr;
}

// Fetches what all dialogs share; the character's own portrait comes with each Start. Nothing is
// shown yet, because Render, Update and the mouse methods look at m_Running first. Images that
// come back null are skipped when drawing, but a null font makes Start fail.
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
    // Both refusals come before any member is written, so a failed Start leaves a dialog that is
    // already running as it was.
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
    // Only the names are kept here. The objects themselves are looked up each time they are
    // needed, so the scene needn't hold them yet when the dialog starts.
    m_TalkVideo.Set(script->talkVideo);
    m_IdleObject.Set(script->idleObject);
    m_Running = true;
    Say(script->opening);
    return true;
}

// Ends the dialog from outside, without Finish, which would look up the film and the idle object.
// With m_Script null the line and answer getters fall back to silence, so a late query finds
// nothing to show.
void CPersonDialog::Reset()
{
    // The voice group is stopped only for a dialog that is running; otherwise a Reset leaves
    // whatever plays in that group alone.
    if (m_Running)
        AudioManager::Instance().StopGroup(VoiceGroup(), 0.0f);
    m_Running = false;
    m_State = kStateEnded;
    m_Script = nullptr;
}

// The character's current line: the opening before the first turn is done, afterwards the reply to
// the answer chosen last. m_Turn has already been raised when a reply is spoken, hence the index
// m_Turn - 1. In dialog 0, with m_Turn 1 and m_Choice 1, this is turn[0].replies[1], string 398
// with voice "sherif02".
const CPersonDialog::Line& CPersonDialog::PersonLine() const
{
    // m_Turn may equal `turns` here, unlike in HeroineLine and AnswerText: the reply to the last
    // answer is shown with m_Turn already one past the last turn. Rejecting that value would
    // silence the final reply of every dialog.
    if (m_Script == nullptr || m_Turn < 0 || m_Turn > m_Script->turns || m_Choice < 0 || m_Choice > 1)
        return kSilence;
    return m_Turn == 0 ? m_Script->opening
                       : m_Script->turn[std::size_t(m_Turn - 1)].replies[std::size_t(m_Choice)];
}

// The heroine speaks before the turn is counted, so this reads turn[m_Turn] directly. In dialog 0,
// with m_Turn 0 and m_Choice 1, it gives string 396 with voice "vavevo01". Once m_Turn has reached
// `turns` there is no such turn, and the silent line is returned.
const CPersonDialog::Line& CPersonDialog::HeroineLine() const
{
    if (m_Script == nullptr || m_Turn < 0 || m_Turn >= m_Script->turns || m_Choice < 0 || m_Choice > 1)
        return kSilence;
    return m_Script->turn[std::size_t(m_Turn)].heroine[std::size_t(m_Choice)];
}

// Answers belong to the turn still to be played, so after the last one has been answered there are
// none. The empty id returned then makes the width zero and leaves the answer without a box.
names::StringId CPersonDialog::AnswerText(std::int32_t k) const
{
    if (m_Script == nullptr || m_Turn < 0 || m_Turn >= m_Script->turns || k < 0 || k > 1)
        return {};
    return m_Script->turn[std::size_t(m_Turn)].answers[std::size_t(k)];
}

// Measured from the text of the string table on each call, so the box and the frame follow the
// length of the text in use. Zero means that answer k can't be drawn or clicked: no font, no text,
// or k outside 0..1.
std::int32_t CPersonDialog::AnswerWidth(std::int32_t k) const
{
    const names::StringId id = AnswerText(k);
    return m_Font != nullptr && !id.IsNone() ? std::int32_t(m_Font->GetTextWidth(Text(id))) : 0;
}

std::int32_t CPersonDialog::GetShownText() const
{
    switch (m_State)
    {
    // While the answers are up the character's last line stays on the screen above them, so both
    // states report the same line. On later turns that is the reply to the previous answer, since
    // m_Choice changes only when a new one is pressed.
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
    // The width test also protects the array accesses below: AnswerWidth gives 0 for k outside
    // 0..1, so such a k never reaches answerX or answerY.
    if (m_Script == nullptr || width <= 0)
        return {0, 0, 0, 0};
    // One box for the light and the press, round the answer's text: a press measured 15 units above
    // the pointer, as the dialog was first made, missed the upper half of the text it had lit up.
    return {m_Script->answerX[std::size_t(k)] + kAnswerInset, m_Script->answerY[std::size_t(k)], width,
            kAnswerHeight};
}

// Gives the index of the answer at that point, or kEmpty. The state has to be tested, as the boxes
// alone don't tell whether answers are on the screen: during the heroine's line m_Turn hasn't
// moved yet, and GetAnswerClickBox still returns the boxes of the answers just left. Without the
// test Update would show the hand over them. Should two boxes overlap, answer 0 wins.
std::int32_t CPersonDialog::AnswerUnder(std::int32_t x, std::int32_t y) const
{
    if (m_State != kStateAnswers)
        return kEmpty;
    for (std::int32_t k = 0; k < 2; ++k)
        if (AsRect(GetAnswerClickBox(k)).Contains(x, y))
            return k;
    return kEmpty;
}

bool CPersonDialog::IsAnswerHighlighted(std::int32_t k) const
{
    return k >= 0 && k <= 1 && m_Hover[std::size_t(k)];
}

// Plays the voice only and doesn't stop the one before it, so callers that replace a line stop the
// voice group first. A line without a voice passes silently.
void CPersonDialog::Say(const Line& line) const
{
    if (!line.voice.IsEmpty())
        hud::PlaySound(line.voice);
}

// Walks from the interface to the top view, its scene and the named object; a gap anywhere on the
// way gives null, and callers then leave the film out. The search covers the top view's scene
// only, so the film isn't reached while another scene lies over it.
qe::CVideoObject* CPersonDialog::TalkVideo() const
{
    qe::CSceneView* view = m_Hud != nullptr ? m_Hud->GetTopView() : nullptr;
    qe::CScene* scene = view != nullptr ? view->GetScene() : nullptr;
    qe::CSceneObject* object = scene != nullptr ? scene->FindObject(m_TalkVideo) : nullptr;
    // The cast is unchecked by the language, so the type is compared first: an object with the
    // right name but another type must not be treated as a video.
    return object != nullptr && object->GetType() == qe::CSceneObject::kTypeVideo
               ? static_cast<qe::CVideoObject*>(object)
               : nullptr;
}

// Takes an object of whatever type, unlike TalkVideo, because only the state flags common to all
// scene objects are changed on it.
qe::CSceneObject* CPersonDialog::IdleObject() const
{
    qe::CSceneView* view = m_Hud != nullptr ? m_Hud->GetTopView() : nullptr;
    qe::CScene* scene = view != nullptr ? view->GetScene() : nullptr;
    return scene != nullptr ? scene->FindObject(m_IdleObject) : nullptr;
}

// Closes the dialog after its last line: stops the voice, hides and stops the film, and leaves the
// idle object visible so that the character remains in the scene. m_Running guards the scene
// objects, so a second call changes none of them.
void CPersonDialog::Finish()
{
    AudioManager::Instance().StopGroup(VoiceGroup(), 0.0f);
    if (m_Running)
    {
        if (qe::CVideoObject* video = TalkVideo())
        {
            // Only the hidden bit is changed and the other state flags are kept. The cast is
            // needed because the bit operation widens the 16-bit state to int.
            video->SetState(std::uint16_t(video->GetState() | qe::CSceneObject::kHidden));
            video->Stop();
        }
        if (qe::CSceneObject* idle = IdleObject())
            idle->SetState(std::uint16_t(idle->GetState() & ~qe::CSceneObject::kHidden));
    }
    m_Running = false;
}

// Advances the dialog by at most one state per press. A turn takes three: choose an answer, pass
// the heroine's line, pass the reply. Dialog 7, with one turn, therefore closes on its third
// useful press. A press beside the answers changes nothing, while the two spoken lines can be
// passed by a press anywhere, even before their voice has ended.
bool CPersonDialog::OnMouseDown(std::int32_t x, std::int32_t y)
{
    if (!m_Running || m_Script == nullptr)
        return false;
    switch (m_State)
    {
    case kStateAnswers:
        if (const std::int32_t k = AnswerUnder(x, y); k != kEmpty)
        {
            // The order matters: the old voice is stopped before the click and the new line start,
            // so neither can be cut by it, and m_Choice is set before HeroineLine reads it.
            AudioManager::Instance().StopGroup(VoiceGroup(), 0.0f);
            ++m_Answered;
            m_State = kStateHeroineLine;
            m_Choice = k;
            hud::PlaySound("click");
            Say(HeroineLine());
        }
        break;
    case kStateHeroineLine:
        // The turn is counted before PersonLine is called, which finds the reply at m_Turn - 1.
        // Raised later, the first reply would come out as the opening again.
        ++m_Turn;
        m_State = kStatePersonLine;
        AudioManager::Instance().StopGroup(VoiceGroup(), 0.0f);
        Say(PersonLine());
        break;
    case kStatePersonLine:
        // m_Turn already counts the turn just answered. With `turns` at 2, the first reply leads
        // to 1 >= 2, false, and so to new answers; the second leads to 2 >= 2 and the end.
        m_State = m_Turn >= m_Script->turns ? kStateEnded : kStateAnswers;
        // The same two flags serve each turn. Cleared here, the new answers start out white and
        // light up with the next pointer move.
        m_Hover = {false, false};
        break;
    default:
        break;
    }
    // Finish runs within the very press that passes the last reply, so the film, the idle object
    // and m_Running are settled before the caller gets control back.
    if (m_State == kStateEnded)
        Finish();
    // The interface keeps every press in this mode itself, whatever the dialog did with it.
    return false;
}

// Keeps the highlight flags that Render colours the answers by. After the last turn is answered
// there are no boxes to compare with, and the flags stay as they are. The flags also follow the
// pointer during spoken lines, but Render uses them only while the answers are shown.
bool CPersonDialog::OnMouseMove(std::int32_t x, std::int32_t y)
{
    if (!m_Running || m_Script == nullptr || m_Turn >= m_Script->turns)
        return false;
    for (std::int32_t k = 0; k < 2; ++k)
        m_Hover[std::size_t(k)] = AsRect(GetAnswerClickBox(k)).Contains(x, y);
    return false;
}

// Runs each frame and sets the pointer and the two scene objects anew, so a change made to their
// hidden flags elsewhere lasts no longer than until the next call.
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
        // The film is rewound only when it has moved from its start. Restarting without that test
        // would repeat the call on every frame.
        video->SetState(std::uint16_t(video->GetState() | qe::CSceneObject::kHidden));
        if (video->GetPlayTime() != 0)
            video->Restart(0);
    }
    if (qe::CSceneObject* idle = IdleObject())
        idle->SetState(std::uint16_t(idle->GetState() & ~qe::CSceneObject::kHidden));
}

// Draws back to front: the band, the answers with their frames, the current line, then the
// speaker's portrait on top. Missing images are skipped one by one, so the text still appears
// without them.
void CPersonDialog::Render(CRenderer& renderer)
{
    if (!m_Running || m_Script == nullptr || m_State == kStateEnded)
        return;
    // The band is as tall as the heroine's portrait, whoever is speaking, so it doesn't change
    // height between lines.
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
    // The heroine's line is yellow and the character's light blue, with the portrait chosen by the
    // same flag. While answers are shown `heroine` is false, so the character's line and portrait
    // remain.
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
