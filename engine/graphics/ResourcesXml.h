#pragma once

#include "engine/graphics/ImageInfo.h"
#include "engine/graphics/ResourcesTable.h"
#include "engine/misc/XmlReader.h"
#include "engine/misc/imagelib/FileViewSource.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hx
{

// Builds the resources block from "properties/resources.xml". Records are collected apart and laid
// out once at the end, so the block has exactly the size it needs whatever the document holds, and
// surfaces listed after a group still get consistent offsets.
class CResourcesXmlBuilder
{
public:
    CResourcesXmlBuilder(misc::imagelib::CFileViewSource& files, std::string_view fileName);

    // False when the document cannot be parsed.
    bool Build(const char* text, size_t size, std::vector<uint8_t>& block);

    static void ResourcesXmlOnElementStart(void* user, XmlStackEntry* stack, int depth);
    static void ResourcesXmlOnAttribute(void* user, XmlStackEntry* stack, int depth, XmlSpan name,
                                        XmlSpan value, bool utf8);
    static void ResourcesXmlOnElementEnd(void* user, XmlStackEntry* stack, int depth);

    static constexpr int kMaxParts = 512;

private:
    struct Part
    {
        int16_t x = 0, y = 0, w = 0, h = 0;
    };
    struct Surface
    {
        SurfaceRecord m_Record;
        bool m_SizedFromFile = false;
        bool m_SizeKnown = false;
    };
    struct Group
    {
        GroupRecord m_Record;
        int m_Parent = -1;
    };
    struct Image
    {
        std::vector<uint8_t> m_Record; // ImageInfo with its frames
        int m_Group = -1;
        int m_Surface = -1;
    };
    struct Working
    {
        NameKey m_Id;
        uint32_t m_AnimType = 0;
        std::vector<Part> m_Parts;
        int m_Cols = 0;
        int m_Rows = 0;
        int m_Surface = -1;
        std::vector<int> m_Delays;
        std::vector<int> m_FrameMap;
        bool m_HasFrameMap = false;
        int m_Group = -1;
        uint32_t m_LoadOnDemand = 0;
    };

    // Where the image's frames lie on its surface.
    struct Layout
    {
        bool m_PartMode = false;
        uint32_t m_SurfaceW = 0;
        uint32_t m_SurfaceH = 0;
        int m_Cols = 0;
        int m_Rows = 0;
        uint32_t m_Width = 0;
        uint32_t m_Height = 0;
    };
    // The frames, their delays and the order they play in.
    struct Animation
    {
        std::vector<UVRect> m_Frames;
        std::vector<int> m_Delays;
        std::vector<int> m_Sequence;
    };

    void OnStart(XmlStackEntry* stack, int depth);
    void OnAttribute(XmlStackEntry* stack, int depth, std::string_view name, std::string_view value);
    void OnEnd(XmlStackEntry* stack, int depth);
    // The image being read becomes a record; a bad surface, cell count or frame map is logged and
    // the image keeps what can be drawn.
    void FinishImage();
    Layout LayOutImage();
    Animation AnimateImage(const Layout& layout);
    std::vector<UVRect> PartFrames(const Layout& layout) const;
    std::vector<UVRect> CellFrames(const Layout& layout, int cells) const;
    std::vector<int> CellDelays(int cells) const;
    std::vector<int> MappedSequence(int frameCount) const;
    std::vector<int> TypeSequence(int cells) const;
    int TotalDuration(const Animation& animation) const;
    Image MakeImage(const Layout& layout, const Animation& animation) const;
    void AddImage(Image image);
    bool ReadSurfaceSize(Surface& surface);
    void ReadPvrFormat(Surface& surface);
    int ParseInt(std::string_view key, std::string_view value);
    std::vector<int> ParseList(std::string_view key, std::string_view value);
    void Assemble(std::vector<uint8_t>& block);

    misc::imagelib::CFileViewSource& m_Files;
    std::string m_FileName;
    std::vector<Surface> m_Surfaces; // in document order until Assemble sorts them
    std::vector<Group> m_Groups;
    std::vector<int> m_GroupStack;
    std::vector<Image> m_Images;
    Working m_Working;
    bool m_InImage = false;
};

} // namespace hx
