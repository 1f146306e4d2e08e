#pragma once

#include "engine/graphics/DeclarationSet.h"
#include "engine/misc/FixedString.h"
#include "engine/misc/StringPool.h"

#include <cstdint>
#include <map>
#include <vector>

namespace hx::core
{
// Keeps resources of one kind by interned id, loaded from the declarations of a declaration set.
// Records are held by value in a node map, so a pointer to one stays valid across reloads, which
// overwrite it in place. TDeclarations(set) gives the set's declarations of this kind.
template <typename TResource, typename TDeclaration> class CResourceManager
{
public:
    struct KeyOrder
    {
        bool operator()(const FixedString* a, const FixedString* b) const { return CStringPool::Less(a, b); }
    };
    using Map = std::map<const FixedString*, TResource, KeyOrder>;

    virtual ~CResourceManager() = default;

    // Child sets first (in order, recursively), then the set's own declarations in order; each
    // loads into a fresh record that replaces an earlier resource of that id. counter (when given)
    // counts every declaration, loaded or not.
    virtual void LoadAll(const CDeclarationSet& set, std::uint32_t* counter)
    {
        for (const CDeclarationSet& child : set.GetChildren())
            LoadAll(child, counter);
        for (const TDeclaration& declaration : Declarations(set))
        {
            TResource record;
            if (Load(declaration, record))
                m_Resources[Key(declaration)] = record;
            if (counter != nullptr)
                ++*counter;
        }
    }

    // As LoadAll, but a resource already held is loaded again into its own record (in place);
    // returns the result of the last load (true when there was nothing to load).
    virtual bool Get(const CDeclarationSet& set, std::uint32_t* counter)
    {
        bool result = true;
        for (const CDeclarationSet& child : set.GetChildren())
            result = Get(child, counter);
        for (const TDeclaration& declaration : Declarations(set))
        {
            auto found = m_Resources.find(Key(declaration));
            if (found != m_Resources.end())
            {
                result = Load(declaration, found->second);
            }
            else
            {
                TResource record;
                result = Load(declaration, record);
                if (result)
                    m_Resources[Key(declaration)] = record;
            }
            if (counter != nullptr)
                ++*counter;
        }
        return result;
    }

    virtual bool Load(const TDeclaration& declaration, TResource& record) = 0;
    virtual bool Reload(const TDeclaration& declaration, TResource& record) = 0;

    const Map& GetResources() const { return m_Resources; }

protected:
    static const std::vector<TDeclaration>& Declarations(const CDeclarationSet& set);
    static const FixedString* Key(const TDeclaration& declaration)
    {
        return declaration.GetId() != nullptr ? declaration.GetId() : InternName({});
    }

    Map m_Resources;
};
} // namespace hx::core
