/*
 * Turns the resource XML into the binary block that CResourcesTable uses in place. Build hands the
 * text to ParseXml, whose callbacks come back as OnStart, OnAttribute and OnEnd; these collect
 * surfaces and groups as vectors and hold one image at a time in m_Working. When an image element
 * ends, it is laid out, animated and packed into a record, and once the parse has succeeded
 * Assemble sorts everything and turns indices into byte offsets. OnStart tags the stack entry's
 * user3 with the element's kind, which the other two callbacks switch on. Surfaces must come
 * before the images that name them, and collected data is not cleared between builds.
 */
#include "engine/graphics/ResourcesXml.h"

#include "engine/core/Log.h"
#include "engine/misc/imagelib/ImageFile.h"
#include "engine/misc/imagelib/PvrContainer.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <numeric>

namespace hx
{

namespace
{
bool Is(std::string_view a, const char* b)
{
    return a == std::string_view(b);
}

std::string_view Name(const XmlStackEntry* stack, int depth)
{
    return {stack[depth].name, stack[depth].nameLength};
}

// True when value is a beginning of name. Only value is lowered, so name must already be lower
// case. An empty value matches any name.
bool PrefixIgnoringCase(std::string_view value, std::string_view name)
{
    if (value.size() > name.size())
        return false;
    for (size_t i = 0; i < value.size(); ++i)
    {
        char c = value[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != name[i])
            return false;
    }
    return true;
}

bool Contains(const SurfacePathKey& path, const char* text)
{
    return path.View().find(text) != std::string_view::npos;
}

// The format must hold exactly one %s, which receives a.
void LogTexman(const char* format, const std::string& a)
{
    CLog::Instance().Write("texman", kLogError, format, a.c_str());
}
} // namespace

CResourcesXmlBuilder::CResourcesXmlBuilder(misc::imagelib::CFileViewSource& files, std::string_view fileName)
    : m_Files(files), m_FileName(fileName)
{
}

// Returns false only when the XML cannot be parsed, and block is then left untouched. Bad numbers,
// unreadable surfaces and surplus parts are logged and the build goes on with substitute values.
bool CResourcesXmlBuilder::Build(const char* text, size_t size, std::vector<uint8_t>& block)
{
    if (!ParseXml(text, size, this, ResourcesXmlOnElementStart, ResourcesXmlOnAttribute, nullptr,
                  ResourcesXmlOnElementEnd, nullptr))
    {
        CLog::Instance().Write("texman", kLogError, "cannot parse %s", m_FileName.c_str());
        return false;
    }
    Assemble(block);
    return true;
}

// The parser calls plain functions, so the builder itself travels as the user pointer and is cast
// back here and in the two callbacks below.
void CResourcesXmlBuilder::ResourcesXmlOnElementStart(void* user, XmlStackEntry* stack, int depth)
{
    static_cast<CResourcesXmlBuilder*>(user)->OnStart(stack, depth);
}

void CResourcesXmlBuilder::ResourcesXmlOnAttribute(void* user, XmlStackEntry* stack, int depth, XmlSpan name,
                                                   XmlSpan value, bool)
{
    static_cast<CResourcesXmlBuilder*>(user)->OnAttribute(stack, depth, {name.data, name.length},
                                                          {value.data, value.length});
}

void CResourcesXmlBuilder::ResourcesXmlOnElementEnd(void* user, XmlStackEntry* stack, int depth)
{
    static_cast<CResourcesXmlBuilder*>(user)->OnEnd(stack, depth);
}

// Opens the entry an element describes and tags it: 1 surface, 2 group, 3 image, 4 part. An
// element that gets no tag has its attributes and its end ignored, which is how unknown or
// misplaced elements are skipped.
void CResourcesXmlBuilder::OnStart(XmlStackEntry* stack, int depth)
{
    const std::string_view name = Name(stack, depth);
    if (Is(name, "surface") && depth >= 1 && Is(Name(stack, depth - 1), "surfaces"))
    {
        Surface surface;
        // Zeroing gives the numeric fields a defined value; the path is an object of its own, so
        // it is then constructed in place over the zeroed bytes.
        std::memset(static_cast<void*>(&surface.m_Record), 0, sizeof(SurfaceRecord));
        new (&surface.m_Record.m_Path) SurfacePathKey();
        surface.m_Record.m_Format = 1;
        m_Surfaces.push_back(surface);
        stack[depth].user3 = 1;
    }
    else if (Is(name, "group"))
    {
        Group group;
        std::memset(static_cast<void*>(&group.m_Record), 0, sizeof(GroupRecord));
        new (&group.m_Record.m_Id) NameKey();
        // Parents are kept as indices because m_Groups grows during the parse and would invalidate
        // pointers. Assemble turns them into offsets.
        group.m_Parent = m_GroupStack.empty() ? -1 : m_GroupStack.back();
        m_Groups.push_back(group);
        m_GroupStack.push_back(int(m_Groups.size()) - 1);
        stack[depth].user3 = 2;
    }
    else if (Is(name, "image") && !m_InImage)
    {
        // An image inside another image never gets here and stays untagged, so it can neither
        // reset the working image nor finish it early.
        m_Working = Working{};
        m_Working.m_Group = m_GroupStack.empty() ? -1 : m_GroupStack.back();
        // Only the innermost group counts; a setting on an outer group is not inherited. The
        // group's attributes have been read by now, since they precede its children.
        m_Working.m_LoadOnDemand =
            m_Working.m_Group < 0 ? 0 : m_Groups[size_t(m_Working.m_Group)].m_Record.m_LoadOnDemand;
        m_InImage = true;
        stack[depth].user3 = 3;
    }
    else if (Is(name, "part") && m_InImage && depth >= 1 && stack[depth - 1].user3 == 3)
    {
        // A surplus part stays untagged, so its attributes cannot overwrite those of the last part
        // that was kept.
        if (int(m_Working.m_Parts.size()) < kMaxParts)
        {
            m_Working.m_Parts.push_back(Part{});
            stack[depth].user3 = 4;
        }
        else
        {
            CLog::Instance().Write("texman", kLogWarning,
                                   "%s: image %s has more than %d parts, the rest is ignored",
                                   m_FileName.c_str(), m_Working.m_Id.c_str(), kMaxParts);
        }
    }
}

// Writes to the newest entry of the tagged kind. back() is valid because OnStart pushed the entry
// before its attributes arrive, and no sibling can start in between.
void CResourcesXmlBuilder::OnAttribute(XmlStackEntry* stack, int depth, std::string_view name,
                                       std::string_view value)
{
    switch (stack[depth].user3)
    {
    case 1:
    {
        Surface& surface = m_Surfaces.back();
        SurfaceRecord& rec = surface.m_Record;
        if (Is(name, "path"))
        {
            rec.m_Path.Set(value);
            rec.m_Path.UpdateHash();
            // Flags and format are derived afresh from the path. For a .pvr path the format comes
            // from the file's header, while the sizes still come from the width and height
            // attributes at this stage.
            rec.m_Flags = Contains(rec.m_Path, "!nearest") ? kSurfaceNearest : 0;
            rec.m_Format = 1;
            if (Contains(rec.m_Path, ".pvr"))
                ReadPvrFormat(surface);
        }
        else if (Is(name, "width"))
            rec.m_Width = uint16_t(std::clamp(ParseInt(name, value), 0, 65535));
        else if (Is(name, "height"))
            rec.m_Height = uint16_t(std::clamp(ParseInt(name, value), 0, 65535));
        break;
    }
    case 2:
    {
        GroupRecord& rec = m_Groups.back().m_Record;
        if (Is(name, "id"))
        {
            rec.m_Id.Set(value);
            rec.m_Id.UpdateHash();
        }
        else if (Is(name, "flags"))
            rec.m_LoadOnDemand = value.find("load_on_demand") != std::string_view::npos ? 1 : 0;
        break;
    }
    case 3:
    {
        Working& w = m_Working;
        if (Is(name, "id"))
            w.m_Id.Set(value);
        else if (Is(name, "anim_type"))
        {
            // The order matters twice: the position plus one is the stored type, and the first
            // match wins. "Backward" matches "backward loop" at t = 3 and stores 4, while
            // "backward p" matches only the last entry and stores 5. A value that matches nothing
            // leaves the type unchanged.
            static const char* const kTypes[] = {"once", "loop", "pingpong", "backward loop",
                                                 "backward pingpong"};
            for (uint32_t t = 0; t < 5; ++t)
                if (PrefixIgnoringCase(value, kTypes[t]))
                {
                    w.m_AnimType = t + 1;
                    break;
                }
        }
        else if (Is(name, "cols"))
            w.m_Cols = std::clamp(ParseInt(name, value), 0, 255);
        else if (Is(name, "rows"))
            w.m_Rows = std::clamp(ParseInt(name, value), 0, 255);
        else if (Is(name, "frame_map"))
        {
            // The flag is separate from the list so that an empty frame_map still counts as given:
            // an animated image then gets an empty sequence, not the order of its anim_type.
            w.m_FrameMap = ParseList(name, value);
            w.m_HasFrameMap = true;
        }
        else if (Is(name, "frame_delay"))
            w.m_Delays = ParseList(name, value);
        else if (Is(name, "path"))
        {
            // Searches only the surfaces read so far, by exact path, and the first of several
            // equal paths wins. If none matches, -1 stays and becomes surface offset 0 in the
            // block.
            w.m_Surface = -1;
            for (size_t k = 0; k < m_Surfaces.size(); ++k)
                if (m_Surfaces[k].m_Record.m_Path.View() == value)
                {
                    w.m_Surface = int(k);
                    break;
                }
        }
        break;
    }
    case 4:
    {
        Part& part = m_Working.m_Parts.back();
        // Clamped to the 16-bit range of the part's fields before narrowing, so that 40000 becomes
        // 32767 and does not wrap to a negative number.
        const int16_t v = int16_t(std::clamp(ParseInt(name, value), -32768, 32767));
        if (Is(name, "rect_x"))
            part.x = v;
        else if (Is(name, "rect_y"))
            part.y = v;
        else if (Is(name, "rect_w"))
            part.w = v;
        else if (Is(name, "rect_h"))
            part.h = v;
        break;
    }
    default:
        break;
    }
}

// Undoes what OnStart opened. Only tagged groups pop the stack, which keeps pushes and pops
// paired.
void CResourcesXmlBuilder::OnEnd(XmlStackEntry* stack, int depth)
{
    switch (stack[depth].user3)
    {
    case 2:
        m_GroupStack.pop_back();
        break;
    case 3:
        FinishImage();
        m_InImage = false;
        break;
    default:
        break;
    }
}

// Accepts an optional sign followed by digits and nothing else; "", "-" and "12px" are logged and
// give 0. Results lie within plus or minus 2147483647.
int CResourcesXmlBuilder::ParseInt(std::string_view key, std::string_view value)
{
    size_t i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+'))
        negative = value[i++] == '-';
    long long result = 0;
    const size_t digitsStart = i;
    // Capping at 2^32 on each step keeps the product far from overflow however many digits follow.
    // "99999999999" stops at 4294967296 and the final clamp makes it 2147483647.
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        result = std::min(result * 10 + (value[i] - '0'), 1LL << 32);
    if (i == digitsStart || i != value.size())
    {
        CLog::Instance().Write("texman", kLogError, "%s: %.*s=\"%.*s\" is not a number", m_FileName.c_str(),
                               int(key.size()), key.data(), int(value.size()), value.data());
        return 0;
    }
    result = negative ? -result : result;
    return int(std::clamp(result, -2147483647LL, 2147483647LL));
}

// Splits at commas and white space, a run of them counting as one separator, so "0,, 1 2" gives 0,
// 1, 2. An item that is not a number becomes 0 and keeps its place, so the later items do not
// shift.
std::vector<int> CResourcesXmlBuilder::ParseList(std::string_view key, std::string_view value)
{
    std::vector<int> out;
    size_t at = 0;
    while (at < value.size())
    {
        const auto isSeparator = [](char c)
        { return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
        while (at < value.size() && isSeparator(value[at]))
            ++at;
        size_t end = at;
        while (end < value.size() && !isSeparator(value[end]))
            ++end;
        if (end > at)
        {
            // Tested only when a further number has been found, so a list of exactly the maximum
            // length gives no warning. MakeImage relies on this limit for mapped sequences.
            if (out.size() == kImageMaxSequence)
            {
                CLog::Instance().Write("texman", kLogWarning, "%s: %.*s of %s lists more than %d numbers",
                                       m_FileName.c_str(), int(key.size()), key.data(),
                                       m_Working.m_Id.c_str(), kImageMaxSequence);
                break;
            }
            out.push_back(ParseInt(key, value.substr(at, end - at)));
        }
        at = end;
    }
    return out;
}

// Keeps only the format; the width and height in the header are read and dropped here.
// ReadSurfaceSize takes them later if a grid image needs them.
void CResourcesXmlBuilder::ReadPvrFormat(Surface& surface)
{
    SurfaceRecord& rec = surface.m_Record;
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t format = 0;
    // A header that cannot be read leaves format 0, which no texture can be created with.
    rec.m_Format = ReadPvrInfo(m_Files, rec.m_Path.View(), width, height, format) ? format : 0;
}

// Replaces the width and height from the XML with those in the file. The file is read once per
// surface: m_SizedFromFile is set even after a failure, so later images reuse the result, though
// each of them logs the failure again.
bool CResourcesXmlBuilder::ReadSurfaceSize(Surface& surface)
{
    SurfaceRecord& rec = surface.m_Record;
    if (!surface.m_SizedFromFile)
    {
        uint32_t width = 0;
        uint32_t height = 0;
        uint8_t format = 1;
        const std::string_view path = rec.m_Path.View();
        const bool ok = path.find(".pvr") != std::string_view::npos
                            ? ReadPvrInfo(m_Files, path, width, height, format)
                            : misc::imagelib::ReadImageSize(m_Files, path, width, height);
        surface.m_SizedFromFile = true;
        // The record stores 16-bit sizes, so anything larger counts as unknown and is stored as 0
        // instead of being truncated.
        surface.m_SizeKnown = ok && width <= 65535 && height <= 65535;
        rec.m_Width = surface.m_SizeKnown ? uint16_t(width) : 0;
        rec.m_Height = surface.m_SizeKnown ? uint16_t(height) : 0;
        if (surface.m_SizeKnown)
            rec.m_Format = format;
        rec.m_Flags = Contains(rec.m_Path, "!nearest") ? kSurfaceNearest : 0;
    }
    if (!surface.m_SizeKnown)
        LogTexman("Cannot load surface dimensions: \"%s\"", std::string(rec.m_Path.View()));
    return surface.m_SizeKnown;
}

// Layout comes first because the animation needs its grid and surface size. An image whose parts
// cannot be placed is logged but still added, so its id can be found.
void CResourcesXmlBuilder::FinishImage()
{
    const Layout layout = LayOutImage();
    const Animation animation = AnimateImage(layout);
    if (layout.m_PartMode && (layout.m_SurfaceW == 0 || layout.m_SurfaceH == 0))
        CLog::Instance().Write("texman", kLogError,
                               "%s: image %s: its surface has no size, its parts cannot be placed",
                               m_FileName.c_str(), m_Working.m_Id.c_str());
    AddImage(MakeImage(layout, animation));
}

// Chooses between two modes. If the first part has a non-zero width and height, the parts are the
// frames and the first one sets the image's size; otherwise the surface is cut into a grid and any
// parts are ignored.
CResourcesXmlBuilder::Layout CResourcesXmlBuilder::LayOutImage()
{
    const Working& w = m_Working;
    Surface* surface = w.m_Surface >= 0 ? &m_Surfaces[size_t(w.m_Surface)] : nullptr;
    Layout layout;
    layout.m_PartMode = !w.m_Parts.empty() && w.m_Parts[0].w != 0 && w.m_Parts[0].h != 0;
    layout.m_Cols = w.m_Cols;
    layout.m_Rows = w.m_Rows;
    if (layout.m_PartMode)
    {
        layout.m_Width = uint16_t(w.m_Parts[0].w);
        layout.m_Height = uint16_t(w.m_Parts[0].h);
        // Part mode never opens the file: it uses the size the surface record holds at this
        // moment, and 0 by 0 makes PartFrames emit empty rectangles.
        if (surface)
        {
            layout.m_SurfaceW = surface->m_Record.m_Width;
            layout.m_SurfaceH = surface->m_Record.m_Height;
        }
        return layout;
    }
    if (surface && ReadSurfaceSize(*surface))
    {
        layout.m_SurfaceW = surface->m_Record.m_Width;
        layout.m_SurfaceH = surface->m_Record.m_Height;
    }
    // A grid needs at least one column and row; content without them means the whole surface.
    layout.m_Cols = std::max(layout.m_Cols, 1);
    layout.m_Rows = std::max(layout.m_Rows, 1);
    // Whole pixels only: a surface 100 wide with 3 columns gives cells of 33, and the last pixel
    // column belongs to no cell. The maximum above also keeps these divisions from dividing by
    // zero.
    layout.m_Width = layout.m_SurfaceW / uint32_t(layout.m_Cols);
    layout.m_Height = layout.m_SurfaceH / uint32_t(layout.m_Rows);
    return layout;
}

// Yields frames, delays and the order of play. Cols times rows sets the number of animated cells
// in part mode too, where the grid is used only for this count.
CResourcesXmlBuilder::Animation CResourcesXmlBuilder::AnimateImage(const Layout& layout)
{
    const Working& w = m_Working;
    Animation animation;
    int cells = layout.m_Cols * layout.m_Rows;
    if (cells < 2 || w.m_AnimType == kAnimNone)
    {
        // A still image has one delay of 0 and a sequence holding just frame 0. Without parts its
        // only frame spans the whole surface; with parts each one is still stored as a frame.
        animation.m_Frames = layout.m_PartMode ? PartFrames(layout) : std::vector<UVRect>{UVRect{0, 0, 1, 1}};
        animation.m_Delays.push_back(0);
        animation.m_Sequence.push_back(0);
        return animation;
    }
    if (cells > kImageMaxDelays)
    {
        CLog::Instance().Write("texman", kLogWarning, "%s: image %s has %d cells, only %d are animated",
                               m_FileName.c_str(), w.m_Id.c_str(), cells, kImageMaxDelays);
        // The delays go into a fixed array in the record, so the cell count must not exceed its
        // length. All later steps use the reduced number.
        cells = kImageMaxDelays;
    }
    animation.m_Frames = layout.m_PartMode ? PartFrames(layout) : CellFrames(layout, cells);
    animation.m_Delays = CellDelays(cells);
    // A mapped number indexes both frames and delays, so the smaller count is the limit: with 6
    // parts and a 4 by 1 grid only 0 to 3 are accepted.
    animation.m_Sequence = w.m_HasFrameMap
                               ? MappedSequence(std::min<int>(int(animation.m_Frames.size()), cells))
                               : TypeSequence(cells);
    return animation;
}

// Converts pixel rectangles to left, top, right and bottom fractions of the surface. On a 256x128
// surface, a part at 64,32 of size 64x32 becomes 0.25, 0.25, 0.5, 0.5.
std::vector<UVRect> CResourcesXmlBuilder::PartFrames(const Layout& layout) const
{
    const float surfaceW = float(layout.m_SurfaceW);
    const float surfaceH = float(layout.m_SurfaceH);
    std::vector<UVRect> frames;
    for (const Part& p : m_Working.m_Parts)
    {
        // An empty rectangle avoids dividing by zero and keeps one frame for each part, so frame
        // numbers still match the parts.
        if (layout.m_SurfaceW == 0 || layout.m_SurfaceH == 0)
            frames.push_back(UVRect{});
        else
            frames.push_back(UVRect{float(p.x) / surfaceW, float(p.y) / surfaceH, float(p.x + p.w) / surfaceW,
                                    float(p.y + p.h) / surfaceH});
    }
    return frames;
}

// Numbers cells row by row from the top left. With 4 columns and 2 rows on 256x128, cell 5 is
// column 1, row 1 and becomes 0.25, 0.5, 0.5, 1. LayOutImage guarantees at least one column in
// this mode, which the modulo needs.
std::vector<UVRect> CResourcesXmlBuilder::CellFrames(const Layout& layout, int cells) const
{
    const uint32_t surfaceW = layout.m_SurfaceW;
    const uint32_t surfaceH = layout.m_SurfaceH;
    const uint32_t cw = layout.m_Width;
    const uint32_t ch = layout.m_Height;
    std::vector<UVRect> frames;
    for (int k = 0; k < cells; ++k)
    {
        const uint32_t column = uint32_t(k % layout.m_Cols);
        const uint32_t row = uint32_t(k / layout.m_Cols);
        if (surfaceW == 0 || surfaceH == 0)
            frames.push_back(UVRect{});
        else
            frames.push_back(UVRect{float(column * cw) / float(surfaceW), float(row * ch) / float(surfaceH),
                                    float(column * cw + cw) / float(surfaceW),
                                    float((row + 1) * ch) / float(surfaceH)});
    }
    return frames;
}

// Returns exactly one delay per cell. With 4 cells, "100,50,-1,20" gives 100, 50, 50, 50, and an
// empty list gives zeros.
std::vector<int> CResourcesXmlBuilder::CellDelays(int cells) const
{
    const std::vector<int>& listedDelays = m_Working.m_Delays;
    // The listed delays end at the first -1; later cells repeat the last one listed.
    size_t listed = 0;
    while (listed < listedDelays.size() && listedDelays[listed] != -1)
        ++listed;
    std::vector<int> delays;
    int last = 0;
    for (int k = 0; k < cells; ++k)
    {
        // The clamp fits the record's 16-bit field and turns other negative delays, such as -5,
        // into 0.
        if (size_t(k) < listed)
            last = std::clamp(listedDelays[size_t(k)], 0, 32767);
        delays.push_back(last);
    }
    return delays;
}

// A rejected number is dropped and the rest close up: with 4 frames, "0,9,1" plays 0, 1.
std::vector<int> CResourcesXmlBuilder::MappedSequence(int frameCount) const
{
    // Frame numbers index the delays and the frames; others would read outside them.
    std::vector<int> sequence;
    for (int f : m_Working.m_FrameMap)
    {
        if (f >= 0 && f < frameCount)
            sequence.push_back(f);
        else
            CLog::Instance().Write("texman", kLogError, "%s: image %s: frame %d of frame_map does not exist",
                                   m_FileName.c_str(), m_Working.m_Id.c_str(), f);
    }
    return sequence;
}

// Lists cell numbers in playing order. For n = 4, once and loop give 0 1 2 3, backward loop 3 2 1
// 0, ping-pong 0 1 2 3 2 1 and backward ping-pong 3 2 1 0 1 2. The turning frames appear once, so
// a repeating animation does not show them twice in a row.
std::vector<int> CResourcesXmlBuilder::TypeSequence(int n) const
{
    const uint32_t type = m_Working.m_AnimType;
    std::vector<int> sequence;
    // With fewer than three cells there are no inner frames to play back, so the forward order is
    // used for all types; a backward loop of two is reversed further down to 1 0.
    if (type == kAnimOnce || type == kAnimLoop || n < 3)
        for (int k = 0; k < n; ++k)
            sequence.push_back(k);
    else if (type == kAnimBackwardLoop)
        for (int k = n - 1; k >= 0; --k)
            sequence.push_back(k);
    else if (type == kAnimPingPong)
    {
        for (int k = 0; k < n; ++k)
            sequence.push_back(k);
        for (int k = n - 2; k >= 1; --k)
            sequence.push_back(k);
    }
    else if (type == kAnimBackwardPingPong)
    {
        for (int k = n - 1; k >= 0; --k)
            sequence.push_back(k);
        for (int k = 1; k <= n - 2; ++k)
            sequence.push_back(k);
    }
    if (type == kAnimBackwardLoop && n < 3)
        std::reverse(sequence.begin(), sequence.end());
    // A ping-pong has 2n - 2 entries, so it can outgrow the record's sequence array even when the
    // cells fit the delay array.
    if (sequence.size() > size_t(kImageMaxSequence))
    {
        CLog::Instance().Write("texman", kLogWarning, "%s: image %s: the sequence of %zu frames is cut at %d",
                               m_FileName.c_str(), m_Working.m_Id.c_str(), sequence.size(),
                               kImageMaxSequence);
        sequence.resize(kImageMaxSequence);
    }
    return sequence;
}

// Sums over the sequence, not the cells, so a repeated frame counts each time: delays 100, 50, 50,
// 50 played as 0 1 2 3 2 1 last 350. Each sequence entry must be a valid index into the delays,
// which AnimateImage ensures.
int CResourcesXmlBuilder::TotalDuration(const Animation& animation) const
{
    int total = 0;
    if (!animation.m_Delays.empty())
        for (int f : animation.m_Sequence)
            total += animation.m_Delays[size_t(f)];
    if (total > 32767)
    {
        CLog::Instance().Write("texman", kLogWarning, "%s: image %s lasts %d ms, more than the format holds",
                               m_FileName.c_str(), m_Working.m_Id.c_str(), total);
        total = 32767;
    }
    return total;
}

// Packs the working image into one byte buffer, an ImageInfo with its frames behind it. Group and
// surface stay as indices beside the buffer, because their offsets are known only in Assemble.
CResourcesXmlBuilder::Image CResourcesXmlBuilder::MakeImage(const Layout& layout,
                                                            const Animation& animation) const
{
    const Working& w = m_Working;
    const std::vector<UVRect>& frames = animation.m_Frames;
    const std::vector<int>& delays = animation.m_Delays;
    const std::vector<int>& sequence = animation.m_Sequence;
    Image image;
    // The buffer is sized from the frame count, so the copy of the frames below must use the same
    // count.
    image.m_Record.assign(ImageInfo::ByteSize(uint32_t(frames.size())), 0);
    auto* info = reinterpret_cast<ImageInfo*>(image.m_Record.data());
    new (&info->m_Id) NameKey(w.m_Id);
    info->m_Id.UpdateHash();
    info->m_AnimType = w.m_AnimType;
    info->m_Flags = kImageFlagShared | (w.m_LoadOnDemand ? kImageFlagLoadOnDemand : 0);
    info->m_Width = uint16_t(std::min<uint32_t>(layout.m_Width, 65535));
    info->m_Height = uint16_t(std::min<uint32_t>(layout.m_Height, 65535));
    // Unused entries need their end marks, -1 for delays and kSequenceEnd for the sequence, so
    // both arrays are filled before the real values go in.
    std::fill(std::begin(info->m_Delays), std::end(info->m_Delays), int16_t(-1));
    std::fill(std::begin(info->m_Sequence), std::end(info->m_Sequence), kSequenceEnd);
    // These two loops have no bounds check of their own; they depend on AnimateImage, ParseList
    // and TypeSequence having limited both lists to the array lengths.
    for (size_t k = 0; k < delays.size(); ++k)
        info->m_Delays[k] = int16_t(delays[k]);
    for (size_t k = 0; k < sequence.size(); ++k)
        info->m_Sequence[k] = uint8_t(sequence[k]);
    info->m_Cols = uint8_t(layout.m_Cols);
    info->m_Rows = uint8_t(layout.m_Rows);
    info->m_DelayCount = uint8_t(delays.size());
    info->m_SequenceLength = uint8_t(sequence.size());
    info->m_TotalDuration = int16_t(TotalDuration(animation));
    info->m_FrameCount = uint16_t(frames.size());
    std::memcpy(static_cast<void*>(info->Frames()), frames.data(), frames.size() * sizeof(UVRect));
    image.m_Group = w.m_Group;
    image.m_Surface = w.m_Surface;
    return image;
}

void CResourcesXmlBuilder::AddImage(Image image)
{
    // This reference points into the buffer that image owns, so it must not be used once image has
    // been moved.
    const NameKey& id = reinterpret_cast<const ImageInfo*>(image.m_Record.data())->m_Id;
    // A later image with the same id replaces the earlier one.
    for (Image& earlier : m_Images)
        if (reinterpret_cast<const ImageInfo*>(earlier.m_Record.data())->m_Id.Equals(id))
        {
            earlier = std::move(image);
            return;
        }
    m_Images.push_back(std::move(image));
}

// Lays out header, surfaces, groups, index and image records. Surfaces and images are sorted,
// while groups keep their source order, which puts each parent before its children.
void CResourcesXmlBuilder::Assemble(std::vector<uint8_t>& block)
{
    const uint32_t s = uint32_t(m_Surfaces.size());
    const uint32_t g = uint32_t(m_Groups.size());
    const uint32_t n = uint32_t(m_Images.size());

    std::vector<int> surfaceOrder(s);
    std::iota(surfaceOrder.begin(), surfaceOrder.end(), 0);
    std::stable_sort(
        surfaceOrder.begin(), surfaceOrder.end(),
        [&](int a, int b)
        { return m_Surfaces[size_t(a)].m_Record.m_Path.Compare(m_Surfaces[size_t(b)].m_Record.m_Path) < 0; });
    // The inverse of surfaceOrder, from source index to sorted place. If surfaces read as c, a, b
    // sort to a, b, c, surfaceOrder is 1, 2, 0 and surfacePosition is 2, 0, 1.
    std::vector<uint32_t> surfacePosition(s);
    for (uint32_t k = 0; k < s; ++k)
        surfacePosition[size_t(surfaceOrder[k])] = k;
    std::vector<int> imageOrder(n);
    std::iota(imageOrder.begin(), imageOrder.end(), 0);
    const auto infoOf = [&](int k)
    { return reinterpret_cast<ImageInfo*>(m_Images[size_t(k)].m_Record.data()); };
    // The table's binary search depends on the index being sorted by id. AddImage has already made
    // the ids unique, so a stable sort is not needed here.
    std::sort(imageOrder.begin(), imageOrder.end(),
              [&](int a, int b) { return infoOf(a)->m_Id.Compare(infoOf(b)->m_Id) < 0; });

    // With 2 surfaces, 1 group and 3 images, the groups start at 16 + 272 = 288, the index at 392
    // and the image records at 704.
    const size_t surfacesAt = kResourcesHeaderSize;
    const size_t groupsAt = surfacesAt + size_t(s) * sizeof(SurfaceRecord);
    const size_t indexAt = groupsAt + size_t(g) * sizeof(GroupRecord);
    size_t size = indexAt + size_t(n) * sizeof(ImageIndexRecord);
    for (const Image& image : m_Images)
        size += image.m_Record.size();
    block.assign(size, 0);

    const uint32_t header[4] = {kResourcesMagic, s, g, n};
    std::memcpy(block.data(), header, sizeof(header));
    const auto surfaceOffset = [&](int index) {
        // Offset 0 can stand for "none" because it lies in the header, where no record can start.
        return index < 0 ? 0u : uint32_t(surfacesAt + surfacePosition[size_t(index)] * sizeof(SurfaceRecord));
    };
    const auto groupOffset = [&](int index)
    { return index < 0 ? 0u : uint32_t(groupsAt + size_t(index) * sizeof(GroupRecord)); };
    for (uint32_t k = 0; k < s; ++k)
        std::memcpy(block.data() + surfacesAt + k * sizeof(SurfaceRecord),
                    &m_Surfaces[size_t(surfaceOrder[k])].m_Record, sizeof(SurfaceRecord));
    for (uint32_t k = 0; k < g; ++k)
    {
        GroupRecord rec = m_Groups[k].m_Record;
        rec.m_ParentOffset = groupOffset(m_Groups[k].m_Parent);
        std::memcpy(block.data() + groupsAt + k * sizeof(GroupRecord), &rec, sizeof(GroupRecord));
    }
    size_t recordAt = indexAt + size_t(n) * sizeof(ImageIndexRecord);
    for (uint32_t k = 0; k < n; ++k)
    {
        Image& image = m_Images[size_t(imageOrder[k])];
        ImageInfo* info = infoOf(imageOrder[k]);
        // The offsets are written into the image's own buffer first, since that buffer is copied
        // into the block as it stands a few lines below.
        info->m_GroupOffset = groupOffset(image.m_Group);
        info->m_SurfaceOffset = surfaceOffset(image.m_Surface);
        const uint32_t lod = image.m_Group < 0 ? 0 : m_Groups[size_t(image.m_Group)].m_Record.m_LoadOnDemand;
        // The shared bit stays: the table owns the record whatever its group says.
        info->m_Flags = kImageFlagShared | (lod ? kImageFlagLoadOnDemand : 0);
        ImageIndexRecord index;
        std::memcpy(static_cast<void*>(&index.m_Id), &info->m_Id, sizeof(NameKey));
        index.m_ImageOffset = uint32_t(recordAt);
        index.m_GroupOffset = info->m_GroupOffset;
        std::memcpy(block.data() + indexAt + k * sizeof(ImageIndexRecord), &index, sizeof(index));
        std::memcpy(block.data() + recordAt, image.m_Record.data(), image.m_Record.size());
        // Image records vary in size with their frame count, so their positions are accumulated
        // here and cannot be computed from k.
        recordAt += image.m_Record.size();
    }
}

} // namespace hx
