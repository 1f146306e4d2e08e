#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace hx::bake
{
// What a module bakes from and into, and where it reports.
struct BakeContext
{
    // The content folder that holds "properties/" and the other sources.
    std::filesystem::path contentRoot;
    // Where caches are written, laid out as under contentRoot (usually the same folder).
    std::filesystem::path outputRoot;
    // One line per file written or per problem found, in the order they came.
    std::vector<std::string>* messages = nullptr;
    // When set, also receives every line as it comes, told whether it is a problem (an error or a
    // warning), which the tool prints on standard error, or progress, which goes to standard output.
    std::function<void(bool problem, const std::string& line)> sink;

    // Progress: a file written, a source absent.
    void Report(std::string line) const { Deliver(false, std::move(line)); }
    // Errors and warnings.
    void ReportProblem(std::string line) const { Deliver(true, std::move(line)); }

private:
    void Deliver(bool problem, std::string line) const
    {
        if (sink)
            sink(problem, line);
        if (messages != nullptr)
            messages->push_back(std::move(line));
    }
};

// One cache format: reads its sources from the content folder and writes the cache files the engine
// reads. A module whose sources are absent has nothing to do and succeeds; one whose sources are
// broken reports why, writes nothing and fails.
class IBakeModule
{
public:
    virtual ~IBakeModule() = default;
    // Short lower-case name used on the command line ("strings").
    virtual const char* Name() const = 0;
    // One line for --list.
    virtual const char* Description() const = 0;
    virtual bool Bake(const BakeContext& context) = 0;
};
} // namespace hx::bake
