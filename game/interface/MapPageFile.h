#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hx::game
{
class CMapPage;

// A game's own notepad map, read from "properties/map_pages.xml": its pages in the order of their
// slots (the saved chip states follow the slots), each with its name (the key set_map selects),
// its world (1 real, 2 dream: the skin it brings), its background and its chips, each with the
// scene it travels to, the marker's top-left corner, a caption string, a thumbnail and its path
// and decoration pictures. A game without the file keeps the pages built in code. Main thread only.
//
//   <map_pages>
//     <page name="Workshop" world="2" background="...">
//       <chip scene="workshop" x="308" y="578" caption="7901" thumbnail="...">
//         <path image="..." x="0" y="0"/> <decoration image="..." x="220" y="500"/>
//       </chip>
//     </page>
//   </map_pages>
class CMapPageFile
{
public:
    static constexpr const char* kPath = "properties/map_pages.xml";

    struct Picture
    {
        std::string image;
        float x = 0.0f;
        float y = 0.0f;
    };
    struct Chip
    {
        std::string scene; // empty: a place that leads nowhere
        float x = 0.0f;
        float y = 0.0f;
        std::int32_t caption = -1; // -1: none
        std::string thumbnail;     // empty: none
        std::vector<Picture> paths;
        std::vector<Picture> decorations;
    };
    struct Page
    {
        std::string name;
        std::int32_t world = 2;
        std::string background;
        std::vector<Chip> chips;
    };

    // False when the game has no such file (or it is not a document, which is logged); the pages
    // it describes otherwise, past the room of the map's slots, chips and pictures left out with a
    // log line naming the file and what was left out.
    bool Load(const char* path = kPath);
    const std::vector<Page>& GetPages() const { return m_Pages; }
    // Gives the page of that slot its look and chips; false, the page untouched, for a slot the
    // file describes no page for.
    bool Build(std::int32_t slot, CMapPage& page) const;

private:
    std::vector<Page> m_Pages;
};
} // namespace hx::game
