/*
 * Turns an XML description into PNG sheets, sounds, videos and baked fonts, then writes an XML
 * fragment that declares the pictures. Build loads the document, gathers the shared shapes and
 * hands the other elements to one builder method per kind. Image, sound and video check their
 * numbers, resolve the output path and charge the work budget before they draw or synthesize;
 * fonts are baked by a separate program. Problems, written paths and the fragment text gather in
 * members as the elements are handled. A failed element does not stop the next one, but it keeps
 * the fragment from being written.
 */
#include "tools/content/MediaBuilder.h"

#include "engine/core/Settings.h"
#include "engine/core/SettingsGroup.h"
#include "tools/content/MediaValues.h"
#include "tools/content/OutputFile.h"
#include "tools/content/ShapePainter.h"
#include "tools/content/SoundSynth.h"
#include "tools/content/VideoEncoders.h"

#include <cairo.h>
#include <cstring>
#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves it to the program to declare this variable; RunProgram hands it on so that the
// child gets the same environment.
extern char** environ;

namespace hx::tools
{
namespace
{
// Bounds a side of the whole sheet, not of one cell. The failure text in BuildImage spells the
// number out, so change both together.
constexpr int kMaxSide = 4096;
// Bounds the frames of a video, which are held in memory until they are encoded. The failure text
// in BuildVideo repeats the number.
constexpr int kMaxFrames = 2000;

// Reads an ARGB32 surface into tightly packed rows of ARGB values, with the colour no longer
// multiplied by alpha. The surface must be an image surface of at least the given size.
std::vector<std::uint32_t> StraightPixels(cairo_surface_t* surface, int width, int height)
{
    // Cairo may hold back drawing; without the flush the bytes read directly could miss the last
    // operations.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows can be padded, so a row is found by the stride and not by width * 4.
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<std::uint32_t> pixels(std::size_t(width * height));
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
        {
            // Cairo stores a pixel as one 32-bit value in the machine's byte order, so copying it
            // whole keeps the shifts below right on either order.
            std::uint32_t premultiplied;
            std::memcpy(&premultiplied, data + row * stride + column * 4, 4);
            const std::uint32_t a = premultiplied >> 24;
            std::uint32_t r = (premultiplied >> 16) & 0xFF, g = (premultiplied >> 8) & 0xFF,
                          b = premultiplied & 0xFF;
            // Alpha 255 needs no change and alpha 0 would divide by zero. Half of alpha is added
            // to round to nearest: a stored red of 64 at alpha 128 gives (64 * 255 + 64) / 128 =
            // 128.
            if (a > 0 && a < 255)
            {
                r = std::min(255u, (r * 255 + a / 2) / a);
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
            }
            pixels[std::size_t(row * width + column)] = a << 24 | r << 16 | g << 8 | b;
        }
    return pixels;
}

// A path that names a file inside a folder: relative, every step a name (no ".", "..", or empty
// step). "\" is a separator as much as "/", as the game reads it.
bool NamesFileInside(const std::string& path)
{
    if (path.empty())
        return false;
    // Checks the steps between separators one by one. A leading, trailing or doubled separator
    // leaves an empty step and fails, so "/a", "a/" and "a//b" are refused while "a/b" passes.
    for (std::size_t start = 0;;)
    {
        const std::size_t end = path.find_first_of("/\\", start);
        const std::string step =
            path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (step.empty() || step == "." || step == "..")
            return false;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

// Cairo hands over the encoded PNG in pieces, so each call appends. The closure must point to a
// vector of bytes that outlives the write.
cairo_status_t AppendPngBytes(void* closure, const unsigned char* data, unsigned int length)
{
    auto& bytes = *static_cast<std::vector<std::uint8_t>*>(closure);
    bytes.insert(bytes.end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// Runs a program and waits for it; success means a normal exit with status 0, so death by a signal
// counts as failure. The first argument is the program and must be there.
bool RunProgram(const std::vector<std::string>& arguments, std::string& error)
{
    // The pointers refer to the strings in arguments, which must stay unchanged until the spawn
    // returns. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // No shell is involved, so spaces and quotes in an argument reach the program as they are. The
    // program is taken as a path and not searched for in PATH.
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
    {
        error = "cannot run " + arguments[0];
        return false;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        error = arguments[0] + " failed";
        return false;
    }
    return true;
}
} // namespace

// Cairo lets go of its cached fonts first, because they hold Fontconfig data that FcFini then
// frees. No Cairo object may still be in use.
void ReleaseDrawingCaches()
{
    cairo_debug_reset_static_data();
    FcFini();
}

// Works character by character in one pass, so the ampersand of an inserted entity is not escaped
// again. Apostrophes stay as they are, so the result belongs between double quotes, as Declare
// places it.
std::string XmlEscape(const std::string& text)
{
    std::string escaped;
    for (char c : text)
    {
        switch (c)
        {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// Returns false in every case, so that a caller can record a problem and leave in one statement.
// The source name in front comes from Build.
bool CMediaBuilder::Fail(const std::string& where, const std::string& problem)
{
    m_Problems.push_back(m_Source + ": " + where + ": " + problem);
    return false;
}

bool CMediaBuilder::Spend(const std::string& where, std::uint64_t work)
{
    // Compared before subtracting, since the unsigned remainder would wrap round. Refused work
    // costs nothing, so a smaller element later on may still fit.
    if (work > m_WorkLeft)
        return Fail(where, "more work than the description may take (" +
                               std::to_string(m_Options.workBudget) + " texels and samples in all)");
    m_WorkLeft -= work;
    return true;
}

bool CMediaBuilder::OutputPath(const core::CSettingsGroup& element, const std::string& relative,
                               const std::string& where, std::string& output)
{
    // An attribute that is present wins even when empty: pack="" sends one element to the loose
    // folder although the description names a default pack.
    const std::string pack = element.HasAttribute("pack") ? element.GetAttribute("pack") : m_DefaultPack;
    // A pack is a single folder name, so separators are refused as well as the steps that
    // NamesFileInside rejects.
    if (!pack.empty() && (!NamesFileInside(pack) || pack.find_first_of("/\\") != std::string::npos))
        return Fail(where, "pack \"" + pack + "\" is not the name of a pack (game, game0...)");
    const std::string& root = pack.empty() ? m_Options.looseRoot : m_Options.stageRoot;
    // Checked before joining because the path operator drops the root when the right side is
    // absolute.
    if (!NamesFileInside(relative))
        return Fail(where, "path \"" + relative + "\" leaves the output folder " + root +
                               ": an output is named by a relative path without \".\" or \"..\" steps");
    // With pack "game" and path "a/b.png" the file goes to stageRoot/game/a/b.png; without a pack
    // it goes to looseRoot/a/b.png.
    output = pack.empty() ? (std::filesystem::path(root) / relative).string()
                          : (std::filesystem::path(root) / pack / relative).string();
    return true;
}

// Appends the surface and image entries of one finished picture to the fragment. Callers do so
// after the picture exists, so a failed one is not declared. A null animation leaves out the grid
// and timing attributes; columns must be above zero.
void CMediaBuilder::Declare(const std::string& id, const std::string& path, const std::string& group,
                            int cellWidth, int cellHeight, int columns, int rows, int frames,
                            const core::CSettingsGroup* animation)
{
    m_Fragment += "  <surface path=\"" + XmlEscape(path) + "\" width=\"" +
                  std::to_string(cellWidth * columns) + "\" height=\"" + std::to_string(cellHeight * rows) +
                  "\"/>\n";
    m_Fragment += "  <image group=\"" + XmlEscape(group) + "\" id=\"" + XmlEscape(id) + "\" path=\"" +
                  XmlEscape(path) + "\"";
    // Every frame is given as a part, so the table needs no picture file to size the image.
    if (animation != nullptr)
    {
        m_Fragment += " cols=\"" + std::to_string(columns) + "\" rows=\"" + std::to_string(rows) +
                      "\" anim_type=\"" + XmlEscape(animation->GetAttribute("anim_type")) + "\"";
        if (animation->HasAttribute("frame_delay"))
            m_Fragment += " frame_delay=\"" + XmlEscape(animation->GetAttribute("frame_delay")) + "\"";
    }
    m_Fragment += ">\n";
    // Frames fill the grid row by row. With 4 columns of 64x32 cells, frame 5 lies in column 1 of
    // row 1, at x 64 and y 32. Unused cells at the end of the last row get no part.
    for (int k = 0; k < frames; ++k)
        m_Fragment += "    <part rect_x=\"" + std::to_string(k % columns * cellWidth) + "\" rect_y=\"" +
                      std::to_string(k / columns * cellHeight) + "\" rect_w=\"" + std::to_string(cellWidth) +
                      "\" rect_h=\"" + std::to_string(cellHeight) + "\"/>\n";
    m_Fragment += "  </image>\n";
}

// Paints the frames as cells of one sheet, writes it as a PNG and declares it. Problems met while
// reading and painting gather in a local list, and nothing is written unless that list is empty.
bool CMediaBuilder::BuildImage(const core::CSettingsGroup& image)
{
    const std::map<std::string, std::string> none;
    std::vector<std::string> problems;
    const std::map<std::string, std::string> parameters = MergeParameters(none, image);
    const CMediaValues values(parameters, 0, problems);
    const std::string id = values.Text(image, "id");
    const std::string path = values.Text(image, "path");
    const int width = values.Whole(image, "w", 0), height = values.Whole(image, "h", 0);
    std::vector<const core::CSettingsGroup*> frameElements;
    for (const core::CSettingsGroup* child = image.GetFirstChildOrNull(); child != nullptr;
         child = child->GetNextSibling())
        if (KeyText(child->GetName()) == "frame")
            frameElements.push_back(child);
    // Without a frames attribute there are as many frames as frame elements, or one if there are
    // none.
    const int frames =
        values.Whole(image, "frames", frameElements.empty() ? 1 : double(frameElements.size()));
    // The default puts the frames in a single row.
    const int columns = values.Whole(image, "cols", frames);
    // Rounds up so that a part-filled last row counts: 7 frames in 4 columns give (7 + 3) / 4 = 2
    // rows. The test avoids a division by zero, as the columns are validated further down.
    const int rows = columns > 0 ? (frames + columns - 1) / columns : 0;
    const std::string where = "image \"" + id + "\"";
    if (id.empty() || path.empty())
        return Fail(where, "needs id and path");
    if (width <= 0 || height <= 0 || frames <= 0 || columns <= 0 || width * columns > kMaxSide ||
        height * rows > kMaxSide)
        return Fail(where, "size " + std::to_string(width) + "x" + std::to_string(height) + " with " +
                               std::to_string(frames) + " frames does not fit 1..4096 texels a side");
    // Path and budget are settled before the surface is allocated, so a refused image costs no
    // drawing.
    std::string output;
    if (!OutputPath(image, path, where, output) ||
        !Spend(where, std::uint64_t(width) * std::uint64_t(height) * std::uint64_t(frames)))
        return false;
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * columns, height * rows);
    cairo_t* cairo = cairo_create(surface);
    CShapePainter painter(m_Definitions, problems);
    // Frame elements are children of the image, so the painter comes across them when it goes
    // through the image's shared children.
    painter.AllowElement("frame");
    for (int k = 0; k < frames; ++k)
    {
        // Later values win: the image's parameters come first, then the frame number, then what
        // the matching frame element sets. Starting from a fresh copy keeps one frame's settings
        // out of the next.
        std::map<std::string, std::string> frameParameters = parameters;
        frameParameters["frame"] = std::to_string(k);
        if (std::size_t(k) < frameElements.size())
            frameParameters = MergeParameters(frameParameters, *frameElements[std::size_t(k)]);
        // The position runs from 0 to 1 inclusive: 5 frames give 0, 0.25, 0.5, 0.75 and 1. A
        // single frame gets 0, as the formula would divide by zero.
        const CMediaValues frameValues(frameParameters, frames > 1 ? double(k) / (frames - 1) : 0, problems);
        // Save and restore confine the clip and the shift to this frame; otherwise the clips would
        // intersect and the shifts add up. The clip keeps a shape from spilling into neighbouring
        // cells, and the shift lets shapes use coordinates of their own cell.
        cairo_save(cairo);
        cairo_rectangle(cairo, k % columns * width, k / columns * height, width, height);
        cairo_clip(cairo);
        cairo_translate(cairo, k % columns * width, k / columns * height);
        // The image's own shapes are drawn first, as a layer shared by the frames, and those of
        // the frame element go on top. Frames beyond the last frame element get the shared layer
        // alone.
        painter.PaintChildren(cairo, image, frameValues);
        if (std::size_t(k) < frameElements.size())
            painter.PaintChildren(cairo, *frameElements[std::size_t(k)], frameValues);
        cairo_restore(cairo);
    }
    cairo_destroy(cairo);
    bool ok = problems.empty();
    if (ok)
    {
        std::vector<std::uint8_t> png;
        std::string error;
        ok = cairo_surface_write_to_png_stream(surface, &AppendPngBytes, &png) == CAIRO_STATUS_SUCCESS &&
             WriteOutputFile(output, png, error);
        // An empty error means that the PNG encoding failed, because the file write is then
        // skipped and sets no text.
        if (!ok)
            problems.push_back(error.empty() ? "cannot encode " + output : error);
    }
    cairo_surface_destroy(surface);
    for (const std::string& problem : problems)
        Fail(where, problem);
    if (!ok)
        return false;
    m_Written.push_back(output);
    const std::string group = image.HasAttribute("group") ? image.GetAttribute("group") : m_DefaultGroup;
    Declare(id, path, group, width, height, columns, rows, frames,
            image.HasAttribute("anim_type") ? &image : nullptr);
    return true;
}

// Synthesizes one sound and writes it as Ogg Vorbis. Sounds get no entry in the fragment.
bool CMediaBuilder::BuildSound(const core::CSettingsGroup& sound)
{
    const std::map<std::string, std::string> parameters = MergeParameters({}, sound);
    std::vector<std::string> problems;
    const CMediaValues values(parameters, 0, problems);
    const std::string path = values.Text(sound, "path");
    const std::string where = "sound \"" + path + "\"";
    // Checked as read: a rate past an int's range must not be cast.
    const double readRate = values.Number(sound, "rate", 22050);
    const double seconds = values.Number(sound, "seconds", 0);
    // The ranges are negated as a whole so that a NaN, which fails every comparison, is refused
    // too.
    if (path.empty() || !(seconds > 0 && seconds <= 600) || !(readRate >= 8000 && readRate <= 48000))
        return Fail(where, "needs a path, seconds in 0..600 and a rate of 8000..48000");
    const int rate = int(readRate);
    // Every voice runs over its part of the sound: at most the whole of it each.
    std::uint64_t voices = 1;
    // Counts the child elements on top of the starting 1, so a sound without children is still
    // charged. Two seconds at 22050 with three children cost 44100 * 4 = 176400.
    for (const core::CSettingsGroup* voice = sound.GetFirstChildOrNull(); voice != nullptr;
         voice = voice->GetNextSibling())
        ++voices;
    std::string output;
    if (!OutputPath(sound, path, where, output) || !Spend(where, std::uint64_t(rate * seconds) * voices))
        return false;
    CSoundSynth synth(rate, seconds);
    synth.AddVoices(sound, values, problems);
    for (const std::string& problem : problems)
        Fail(where, problem);
    if (!problems.empty())
        return false;
    // Normalising comes after the voices are all added, since it has to work on the finished mix.
    synth.Normalise();
    std::string error;
    if (!WriteOggVorbis(output, synth.GetSamples(), rate, error))
        return Fail(where, error);
    m_Written.push_back(output);
    return true;
}

// Draws the frames one after another and encodes them as a colour video and, if alpha_path is
// given, a second video made from the alpha of the same pixels. Both have the same size, rate and
// frame count.
bool CMediaBuilder::BuildVideo(const core::CSettingsGroup& video)
{
    const std::map<std::string, std::string> parameters = MergeParameters({}, video);
    std::vector<std::string> problems;
    const CMediaValues values(parameters, 0, problems);
    const std::string path = values.Text(video, "path");
    const std::string alphaPath = values.Text(video, "alpha_path");
    const std::string where = "video \"" + path + "\"";
    const int width = values.Whole(video, "w", 0), height = values.Whole(video, "h", 0);
    const int fps = values.Whole(video, "fps", 15);
    // An explicit count wins over the length in seconds. At the default 15 fps, 2 seconds give 30
    // frames; the lower bound of 1 keeps a very short video from having none.
    const int frames =
        values.Whole(video, "frames", std::max(1.0, fps * values.Number(video, "seconds", 1)));
    if (path.empty() || width < 2 || height < 2 || width % 2 != 0 || height % 2 != 0 || width > 1920 ||
        height > 1080 || fps < 1 || fps > 60 || frames < 1 || frames > kMaxFrames)
        return Fail(where, "needs a path, an even size up to 1920x1080, fps 1..60 and 1..2000 frames");
    std::string output, alphaOutput;
    // Both paths are resolved before drawing, so a bad alpha path does not show up only after the
    // colour video is written.
    if (!OutputPath(video, path, where, output) ||
        (!alphaPath.empty() && !OutputPath(video, alphaPath, where, alphaOutput)) ||
        !Spend(where, std::uint64_t(width) * std::uint64_t(height) * std::uint64_t(frames)))
        return false;
    const Rgba background = values.Colour(video, "background", Rgba{0, 0, 0, 0});
    std::vector<YuvPicture> colour, alpha;
    CShapePainter painter(m_Definitions, problems);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Stops after the first frame with a problem, which would otherwise be reported again for each
    // frame. A problem found earlier, such as in the background colour, means that no frame is
    // drawn.
    for (int k = 0; k < frames && problems.empty(); ++k)
    {
        std::map<std::string, std::string> frameParameters = parameters;
        frameParameters["frame"] = std::to_string(k);
        const CMediaValues frameValues(frameParameters, frames > 1 ? double(k) / (frames - 1) : 0, problems);
        cairo_t* cairo = cairo_create(surface);
        // The surface is reused, so the background must replace the old pixels, alpha included.
        // With the usual blending, a transparent background would leave the previous frame
        // visible. Blending is switched back on for the shapes.
        cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cairo, background.r, background.g, background.b, background.a);
        cairo_paint(cairo);
        cairo_set_operator(cairo, CAIRO_OPERATOR_OVER);
        painter.PaintChildren(cairo, video, frameValues);
        cairo_destroy(cairo);
        const std::vector<std::uint32_t> pixels = StraightPixels(surface, width, height);
        colour.push_back(ColourPicture(pixels, width, height));
        if (!alphaPath.empty())
            alpha.push_back(AlphaPicture(pixels, width, height));
    }
    cairo_surface_destroy(surface);
    for (const std::string& problem : problems)
        Fail(where, problem);
    if (!problems.empty())
        return false;
    auto write =
        [&](const std::string& relative, const std::string& file, const std::vector<YuvPicture>& pictures)
    {
        std::string error;
        // The format follows the path as given in the description: ".ogv" in it selects Theora,
        // anything else WebM.
        const bool theora = relative.find(".ogv") != std::string::npos;
        if (!(theora ? WriteTheora(file, pictures, fps, error) : WriteWebM(file, pictures, fps, error)))
            return Fail(where, error);
        m_Written.push_back(file);
        return true;
    };
    // Colour goes first, and if it fails the alpha video is not tried. If only the alpha video
    // fails, the colour file stays on disk and in the written list.
    return write(path, output, colour) && (alphaPath.empty() || write(alphaPath, alphaOutput, alpha));
}

// Bakes a font by running the font tool, then declares the resulting sheet like a one-frame image.
// The attributes are read directly, without the parameter values that the other kinds use, and no
// work is charged to the budget.
bool CMediaBuilder::BuildFont(const core::CSettingsGroup& font)
{
    const std::string ttf = font.GetAttribute("ttf");
    const std::string size = font.GetAttribute("size");
    const std::string base = font.GetAttribute("base");
    const std::string imageId = font.GetAttribute("image_id");
    const std::string where = "font \"" + base + "\"";
    if (ttf.empty() || size.empty() || base.empty() || imageId.empty())
        return Fail(where, "needs ttf, size, base and image_id");
    if (ttf.find('/') != std::string::npos)
        return Fail(where, "ttf names a file of the font folder, not a path");
    std::string output;
    if (!OutputPath(font, base, where, output))
        return false;
    std::error_code code;
    // An existing folder is not an error here; code is set only when the folder cannot be made.
    std::filesystem::create_directories(std::filesystem::path(output).parent_path(), code);
    if (code)
        return Fail(where, output + ": cannot make its folder: " + code.message());
    // The order is the tool's command line: program, font file, size, output path without
    // extension, then optionally the characters. The font's own list comes before the
    // description's default, and with neither the argument is left out.
    std::vector<std::string> arguments = {
        m_Options.fontTool, (std::filesystem::path(m_Options.fontFolder) / ttf).string(), size, output};
    if (font.HasAttribute("chars"))
        arguments.push_back(font.GetAttribute("chars"));
    else if (!m_DefaultChars.empty())
        arguments.push_back(m_DefaultChars);
    std::string error;
    // The empty check comes first so that RunProgram is not called with an empty program name.
    if (m_Options.fontTool.empty() || !RunProgram(arguments, error))
        return Fail(where, m_Options.fontTool.empty() ? "no font tool given (--font-tool)" : error);
    // Opening the sheet gives the size for the declaration and shows that a readable picture was
    // made. Cairo returns an error surface instead of null on failure, so it can be destroyed
    // either way.
    cairo_surface_t* sheet = cairo_image_surface_create_from_png((output + ".png").c_str());
    const bool read = cairo_surface_status(sheet) == CAIRO_STATUS_SUCCESS;
    const int width = read ? cairo_image_surface_get_width(sheet) : 0;
    const int height = read ? cairo_image_surface_get_height(sheet) : 0;
    cairo_surface_destroy(sheet);
    if (!read)
        return Fail(where, "cannot read the baked sheet " + output + ".png");
    m_Written.push_back(output + ".png");
    m_Written.push_back(output + ".xml");
    const std::string group = font.HasAttribute("group") ? font.GetAttribute("group") : m_DefaultGroup;
    Declare(imageId, base + ".png", group, width, height, 1, 1, 1, nullptr);
    return true;
}

// Handles one description from reading to the fragment. The budget starts anew on each call, while
// problems, written paths, definitions and fragment text are not cleared.
bool CMediaBuilder::Build(const std::string& descriptionPath)
{
    m_Source = descriptionPath;
    m_WorkLeft = m_Options.workBudget;
    std::string bytes, error;
    if (!ReadInputFile(descriptionPath, bytes, error))
        return Fail("description", error);
    core::CSettingsGroup root;
    // The loader puts the document's top element under root, so a root without children means that
    // there is nothing to build.
    if (!CSettings::LoadXmlBuffer(root, bytes.data(), bytes.size(), descriptionPath) ||
        root.GetFirstChildOrNull() == nullptr)
        return Fail("description", "not a complete XML document");
    const core::CSettingsGroup& media = root.GetFirstChild();
    m_DefaultPack = media.GetAttribute("pack");
    m_DefaultChars = media.GetAttribute("chars");
    m_DefaultGroup = media.HasAttribute("group") ? media.GetAttribute("group") : "main";
    // A first pass of its own, so that a picture may use a shape defined further down. Of two
    // definitions with the same id the later one stays. The pointers lead into root and are valid
    // only until this call returns.
    for (const core::CSettingsGroup* child = media.GetFirstChildOrNull(); child != nullptr;
         child = child->GetNextSibling())
        if (KeyText(child->GetName()) == "define")
            m_Definitions[child->GetAttribute("id")] = child;
    bool ok = true;
    for (const core::CSettingsGroup* child = media.GetFirstChildOrNull(); child != nullptr;
         child = child->GetNextSibling())
    {
        const std::string kind = KeyText(child->GetName());
        // The build call stands before "&& ok" on purpose: the other way round, the first failure
        // would skip the remaining elements and their problems would go unreported.
        if (kind == "image")
            ok = BuildImage(*child) && ok;
        else if (kind == "sound")
            ok = BuildSound(*child) && ok;
        else if (kind == "video")
            ok = BuildVideo(*child) && ok;
        else if (kind == "font")
            ok = BuildFont(*child) && ok;
        else if (kind != "define")
            ok = Fail("<" + kind + ">", "unknown element (image, sound, video, font, define)") && ok;
    }
    // Files made before a failure are not removed and remain in the written list.
    if (!ok)
        return false;
    if (!WriteOutputText(m_Options.fragmentPath,
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<fragment source=\"" +
                             XmlEscape(descriptionPath) + "\">\n" + m_Fragment + "</fragment>\n",
                         error))
        return Fail("fragment", error);
    return true;
}
} // namespace hx::tools
