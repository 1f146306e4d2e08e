#pragma once

namespace qe::scripts
{
// A running command tree as a block sees it: advanced once per frame until it reports finished.
// The command classes implement it; a block owns the tree it started and deletes it when done.
class ICommand
{
public:
    virtual ~ICommand() = default;
    virtual void Update() = 0;
    virtual bool IsFinished() const = 0;
};
} // namespace qe::scripts
