// The hidden-object scenes' saved records from outside: a level with a twelve-item list scene and
// one with the fountain scene are built from quest XML, their blocks make the real scenes through
// the game's registry, and the input is loaded as each scene's record. A refused record leaves the
// scene unchanged; an accepted one is played on (frames, a press on every item, and for the list
// on its panel and the completion panel's button) and must save again at its fixed size. Nothing
// may read past the input's bytes.
#include "engine/core/MessageBox.h"
#include "fuzz/game/MinigameFuzzLevel.h"
#include "game/hog/Hog.h"
#include "game/hog/MGHogFontan.h"
#include "qe/SceneView.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
// 152 bytes in all; both the writer's buffer and the check after SaveState use it, so it has to
// follow any change to what CHog saves.
constexpr std::uint32_t kRecordSize = 96 + 4 + 13 * 4;

std::string QuestXml()
{
    std::string objects;
    for (int k = 0; k < 12; ++k)
    {
        // Item k is a 40 by 40 square with its left edge at 100 + 100 * k and its top at 100: item
        // 0 spans x 100 to 140, item 11 x 1200 to 1240, still inside the 1280 wide scene. The
        // presses in the entry point aim at the centres, so the two must change together.
        const int x = 100 + 100 * k;
        objects += "<area id=\"hog1_item" + std::to_string(k) + "\" guid=\"I" + std::to_string(k) +
                   "\" hint=\"" + std::to_string(5001 + k) + "\"><point offset=\"" + std::to_string(x) +
                   " 100\"/><point offset=\"" + std::to_string(x + 40) + " 100\"/><point offset=\"" +
                   std::to_string(x + 40) + " 140\"/><point offset=\"" + std::to_string(x) +
                   " 140\"/></area>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quest><Structure><level id=\"Block_0\"><scene "
           "id=\"hall\" guid=\"S1\" flags=\"1\" size=\"1280 800\"/>"
           "<scene id=\"list\" guid=\"S2\" size=\"1280 800\"/></level></Structure>"
           "<scene_content guid=\"S1\"><objects/><scripts/></scene_content>"
           "<scene_content guid=\"S2\"><objects>" +
           objects +
           "<group id=\"reward\" guid=\"R1\"/></objects><scripts><minigame_block id=\"list\" guid=\"M1\" "
           "minigame=\"hog\"><arguments><a key=\"index\" value=\"1\"/><a key=\"prev_scene\" value=\"hall\"/>"
           "<a key=\"item1\" "
           "value=\"reward\"/></arguments></minigame_block></scripts></scene_content></quest>";
}

constexpr std::uint32_t kFountainRecordSize = 15 * 4;

std::string FountainXml()
{
    std::string objects;
    for (int k = 0; k < 15; ++k)
    {
        const std::string n = std::to_string(k);
        const std::string at = std::to_string(100 + 70 * k) + " 300";
        // Area k is a 40 by 40 square centred on (100 + 70 * k, 300), from x 80 to 120 for the
        // first and 1060 to 1100 for the last, which leaves 30 between neighbours. LoadFountain
        // moves and presses at those centres.
        const int x = 80 + 70 * k;
        objects += "<area id=\"AreaTake" + n + "\" guid=\"A" + n + "\"><point offset=\"" + std::to_string(x) +
                   " 280\"/><point offset=\"" + std::to_string(x + 40) + " 280\"/><point offset=\"" +
                   std::to_string(x + 40) + " 320\"/><point offset=\"" + std::to_string(x) +
                   " 320\"/></area>" + "<image id=\"ObjImg" + n + "\" guid=\"T" + n + "\" offset=\"" + at +
                   "\" size=\"40 40\"/>" + "<image id=\"ObjDrag" + n + "\" guid=\"D" + n + "\" offset=\"" +
                   at + "\" size=\"40 40\"/>" + "<image id=\"PutImg" + n + "\" guid=\"P" + n +
                   "\" offset=\"" + std::to_string(100 + 70 * k) + " 100\" size=\"30 30\"/>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quest><Structure><level id=\"Block_0\"><scene "
           "id=\"MG_HogFontan\" guid=\"S1\" flags=\"1\" size=\"1280 800\"/></level></Structure>"
           "<scene_content guid=\"S1\"><objects>" +
           objects +
           "<image id=\"BackGround0\" guid=\"B0\" offset=\"640 400\" size=\"1280 800\"/></objects><scripts>"
           "<minigame_block id=\"fountain\" guid=\"M1\" "
           "minigame=\"MG_HogFontan\"/></scripts></scene_content></quest>";
}

void LoadFountain(const std::uint8_t* data, std::size_t size)
{
    // Static, so the XML is put together once per process and every later input reuses the same
    // level.
    static hx::fuzz::CMinigameFuzzLevel level(FountainXml());
    level.Run<hx::game::CMGHogFontan>(
        [&](hx::game::CMGHogFontan* fountain)
        {
            qe::CSceneView view;
            fountain->Activate(&view);
            fountain->Update();
            qe::CStateReader reader(data, std::uint32_t(size));
            // Both tests are needed: LoadState's own answer, and the reader's failure flag, which
            // also turns down a record that LoadState took although a read failed.
            const bool loaded = fountain->LoadState(reader) && !reader.HasFailed();
            if (reader.GetPosition() > size)
                __builtin_trap();
            // After a refusal all items must still be waiting; a lower count would mean part of a
            // bad record had been applied.
            if (!loaded && fountain->GetRemaining() != hx::game::CMGHogFontan::kItemCount)
                __builtin_trap();
            if (!loaded)
                return;
            for (int k = 0; k < 15; ++k)
            {
                fountain->OnMouseMove(100 + 70 * k, 300);
                fountain->OnLButtonDown(100 + 70 * k, 300);
                fountain->Update();
            }
            // Clear of every area, the last of which ends at x 1100 and y 320, so this is a press
            // that hits no item.
            fountain->OnLButtonDown(1200, 700);
            fountain->GetHintObject("");
            for (int frame = 0; frame < 3; ++frame)
                fountain->Update();
            qe::CStateWriter writer;
            // With exactly the fixed size allocated, a longer record sets the overflow flag and a
            // shorter one leaves the position below 60; the check after SaveState catches both.
            writer.Allocate(kFountainRecordSize);
            fountain->SaveState(writer);
            if (writer.GetPosition() != kFountainRecordSize || writer.HasOverflowed())
                __builtin_trap();
            fountain->Deactivate();
        });
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    hx::SetMessageBoxSilent(true);
    static hx::fuzz::CMinigameFuzzLevel level(QuestXml());
    level.Run<hx::game::CHog>(
        [&](hx::game::CHog* hog)
        {
            // The quest must have yielded all twelve items before the input is tried, as the
            // presses below count on them; a mismatch here points at the XML or its loading, not
            // at the input.
            if (hog->GetList().GetEntryCount() != 12)
                __builtin_trap();
            hog->Activate(nullptr);
            hog->OnActivated();
            qe::CStateReader reader(data, std::uint32_t(size));
            const bool loaded = hog->LoadState(reader) && !reader.HasFailed();
            if (reader.GetPosition() > size)
                __builtin_trap();
            if (!loaded && hog->GetList().GetFoundCount() != 0)
                __builtin_trap();
            if (loaded)
            {
                for (int frame = 0; frame < 3; ++frame)
                    hog->Update();
                for (int k = 0; k < 12; ++k)
                    hog->OnLButtonDown(120 + 100 * k, 120);
                // These points lie below the item squares, which end at y 140, so they can't press
                // an item by accident.
                hog->OnMouseMove(570, 190);
                hog->OnLButtonDown(570, 190);
                hog->OnLButtonDown(640, 790);
                hog->Update();
                hog->GetHintObject("");
                qe::CStateWriter writer;
                writer.Allocate(kRecordSize);
                hog->SaveState(writer);
                if (writer.GetPosition() != kRecordSize || writer.HasOverflowed())
                    __builtin_trap();
            }
        });
    // The same bytes are tried as the fountain's record whether or not the list took them, so one
    // input covers both loaders.
    LoadFountain(data, size);
    return 0;
}
