/*
 * Each of the At functions fills its solver's layout by looking objects up by id and turning them
 * into points with HogRoomGame::PointOn, so the matching room has to be the open one when it is
 * called. An object is found by its id alone, by its group and id, or through a panel's slot. The
 * things to collect come from the scene's panel in the ice-cream, archive and street rooms, from
 * the room's "hog_" groups in the woodcutter's hut, and from numbered ids in the coach.
 */
#pragma once

// The archive hall's hidden-object rooms, each with the points its solver plays, read from the open
// room's own objects (so a room's layout can change without its tests): the archive, the street,
// the ice-cream parlour, the woodcutter's hut and the coach.

#include "game/hog/Hog_Ice_Cream.h"
#include "game/hog/MG_HOG_Arhiv.h"
#include "game/hog/MG_HOG_Ulica.h"
#include "qe/GroupObject.h"
#include "tests/game/hog/ArhivSolver.h"
#include "tests/game/hog/DrovosekSolver.h"
#include "tests/game/hog/IceCreamSolver.h"
#include "tests/game/hog/KaretaSolver.h"
#include "tests/game/hog/UlicaSolver.h"
#include "tests/game/sample/HogRooms.h"
#include "tests/game/sample/RoomPoints.h"

#include <string>
#include <vector>

namespace hx::game::test
{
// A child of a top group of the open room; the same id may stand in two groups.
inline qe::CSceneObject* RoomChild(const char* group, const char* id)
{
    // Each step passes a null on instead of stopping, so a missing group is reported twice, once
    // for itself and once for the child, and the caller gets null. The checks are EXPECT because
    // the fatal ASSERT macros only work in functions that return void.
    qe::CScene* room = OpenRoom();
    qe::CGroupObject* parent = room != nullptr ? room->GetGroup(NameKey(group)) : nullptr;
    EXPECT_NE(parent, nullptr) << group;
    qe::CSceneObject* child = parent != nullptr ? parent->FindChild(NameKey(id)) : nullptr;
    EXPECT_NE(child, nullptr) << group << "/" << id;
    return child;
}
inline HogPoint RoomPointOn(qe::CSceneObject* object)
{
    return HogRoomGame::PointOn(object);
}
inline HogPoint RoomPointOn(const char* id)
{
    return HogRoomGame::PointOn(RoomObject(id));
}
inline HogPoint RoomPointOn(const char* group, const char* id)
{
    return HogRoomGame::PointOn(RoomChild(group, id));
}
// The things of an item panel, from its slots.
template <typename Panel> inline std::vector<HogPoint> PanelItems(const Panel& panel)
{
    // A point's index here is its slot number, so the order of the slots carries over to the
    // layout.
    std::vector<HogPoint> items;
    for (std::int32_t slot = 0; slot < panel.GetSlotCount(); ++slot)
        items.push_back(RoomPointOn(panel.GetImage(slot)));
    return items;
}
// The scene's "hog_" groups in draw order, each by the child its class takes the press on.
inline std::vector<HogPoint> GroupItems(const char* child)
{
    // The type is tested before the static_cast, which checks nothing by itself. The id has to
    // begin with the prefix, so a group such as "superhog_0" is left out although it contains
    // "hog_".
    std::vector<HogPoint> items;
    for (const auto& object : OpenRoom()->GetObjects())
        if (object->GetType() == qe::CSceneObject::kTypeGroup && object->GetId().View().starts_with("hog_"))
            items.push_back(
                RoomPointOn(static_cast<qe::CGroupObject*>(object.get())->FindChild(NameKey(child))));
    return items;
}

inline IceCreamLayout IceCreamAt(CHog_Ice_Cream& scene)
{
    IceCreamLayout at;
    at.platok = RoomPointOn("superhog_0", "platok");
    at.ashlapa = RoomPointOn("superhog_0", "ashlapa");
    at.apalocka = RoomPointOn("superhog_0", "apalocka");
    at.tcrol = RoomPointOn("superhog_0", "tcrol");
    at.aspica = RoomPointOn("superhog_1", "aspica");
    at.aball = RoomPointOn("superhog_1", "aball");
    at.tcod = RoomPointOn("superhog_1", "tcod");
    at.asumka = RoomPointOn("superhog_1", "asumka");
    at.truchka = RoomPointOn("superhog_1", "truchka");
    // The layout's own array sets how many wheels are read: wheel 0 is "tf0", wheel 1 is "tf1" and
    // so on. The temporary string lives until the whole statement ends, so its c_str() holds
    // during the lookup.
    for (std::size_t wheel = 0; wheel < at.wheels.size(); ++wheel)
        at.wheels[wheel] = RoomPointOn("window", ("tf" + std::to_string(wheel)).c_str());
    at.akistochka = RoomPointOn("superhog_2", "akistochka");
    at.acolor = RoomPointOn("superhog_2", "acolor");
    at.apod = RoomPointOn("superhog_2", "apod");
    at.tlenta = RoomPointOn("superhog_2", "tlenta");
    at.items = PanelItems(scene.GetPanel());
    return at;
}
inline ArhivLayout ArhivAt(CMG_HOG_Arhiv& scene)
{
    ArhivLayout at;
    at.ttelekruchka = RoomPointOn("superhog_0", "ttelekruchka");
    at.alamp = RoomPointOn("superhog_0", "alamp");
    at.tmetla = RoomPointOn("superhog_1", "tmetla");
    at.apautina = RoomPointOn("superhog_1", "apautina");
    at.tznack = RoomPointOn("superhog_1", "tznack");
    at.tkart = RoomPointOn("superhog_2", "tkart");
    at.akart = RoomPointOn("superhog_2", "akart");
    at.items = PanelItems(scene.GetPanel());
    return at;
}
inline UlicaLayout UlicaAt(CMG_HOG_Ulica& scene)
{
    UlicaLayout at;
    at.tnojn = RoomPointOn("superhog_0", "tnojn");
    at.akust = RoomPointOn("superhog_0", "akust");
    at.tmelten = RoomPointOn("superhog_0", "tmelten");
    at.ameldraw = RoomPointOn("superhog_0", "ameldraw");
    at.tstames = RoomPointOn("superhog_1", "tstames");
    at.aleo = RoomPointOn("superhog_1", "aleo");
    at.tmol = RoomPointOn("superhog_1", "tmol");
    at.tleo = RoomPointOn("superhog_1", "tleo");
    at.items = PanelItems(scene.GetPanel());
    return at;
}
inline DrovosekLayout DrovosekAt()
{
    DrovosekLayout at;
    at.areaKP = RoomPointOn("areaKP");
    at.take3 = RoomPointOn("areaTake3");
    at.take4 = RoomPointOn("areaTake4");
    at.put = RoomPointOn("areaPutAbajur");
    // Inside the close-up's frame, off its put area.
    qe::CSceneObject* frame = RoomObject("kpRama");
    qe::CSceneObject* put = RoomObject("areaPutAbajur");
    EXPECT_NE(frame, nullptr);
    bool found = false;
    // Rows are scanned from the top and each row from the left in steps of 8, and found ends both
    // loops, so the first free point wins. A null frame skips the scan, and the check after it
    // then fails too.
    for (std::int32_t y = 0; frame != nullptr && !found && y < std::int32_t(frame->GetSize().y); y += 8)
        for (std::int32_t x = 0; !found && x < std::int32_t(frame->GetSize().x); x += 8)
        {
            // The position is the frame's centre, so half the size is taken off to reach its top
            // left corner, and 16 more keeps the start off the border. A frame of 200 x 100
            // centred on (400, 300) is first tried at (316, 266), then at (324, 266).
            const FloatPoint point{frame->GetPosition().x - frame->GetSize().x / 2 + 16 + float(x),
                                   frame->GetPosition().y - frame->GetSize().y / 2 + 16 + float(y)};
            if (!put->HitTest(std::int32_t(point.x), std::int32_t(point.y)))
            {
                at.away = {point.x, point.y};
                found = true;
            }
        }
    EXPECT_TRUE(found) << "the close-up has room off its put area";
    at.items = GroupItems("area");
    return at;
}
inline KaretaLayout KaretaAt()
{
    KaretaLayout at;
    // The drags for h0 and h7 end on "a0" and "a7", the same objects that places[0] and places[7]
    // are read from below; the one for h5 ends on another of its own "h5_" objects.
    at.h0From = RoomPointOn("h0_3");
    at.h0To = RoomPointOn("a0");
    at.h5From = RoomPointOn("h5_5");
    at.h5To = RoomPointOn("h5_0");
    at.h7From = RoomPointOn("h7_4");
    at.h7To = RoomPointOn("a7");
    at.zoom = RoomPointOn("win", "azoom");
    for (std::size_t item = 0; item < 8; ++item)
        at.places[item] = RoomPointOn(("a" + std::to_string(item)).c_str());
    // "a1" and "a2" also name places 1 and 2 above, so these two are looked up through their group
    // "win" to get its own children.
    at.places[8] = RoomPointOn("win", "a1");
    at.places[9] = RoomPointOn("win", "a2");
    return at;
}
} // namespace hx::game::test
