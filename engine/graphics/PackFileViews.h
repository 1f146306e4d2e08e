#pragma once

#include "engine/misc/imagelib/FileViewSource.h"

namespace hx
{

class CPackFileSystem;

// Whole-file views through the pack file system (packs, language folder, loose files), the source
// the texture manager, the resources table and the opacity masks read from in the running game.
class CPackFileViews : public misc::imagelib::CFileViewSource
{
public:
    // The process-wide views over the process-wide file system.
    static CPackFileViews& Instance();

    explicit CPackFileViews(CPackFileSystem& files) : m_Files(files) {}

    bool MapFile(std::string_view path, misc::imagelib::FileView& view) override;
    void UnmapFile(const misc::imagelib::FileView& view) override;
    bool HasLanguageVersion(std::string_view path) override;

private:
    CPackFileSystem& m_Files;
};

} // namespace hx
