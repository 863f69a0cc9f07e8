#pragma once
// The scene's block definitions (`blockDB`; a grid cell holds an index into it). Read on first use
// from the resources `definitions` (default "Blocks/BlockDataBase") and `atlas` (default
// "Blocks/BlockAtlas", generated at build time) unless the list was filled in code; every
// definition is Init-ed when loaded and whenever the component is enabled.

#include "engine/core/FieldVisitor.h"
#include "game/Scripts/Util/SceneSingleton.h"
#include "game/blocks/BlockData.h"

#include <string_view>
#include <vector>

namespace game {

class BlockDataBase : public SceneSingleton<BlockDataBase> {
public:
    std::vector<BlockData> blockDB;
    engine::ResourceRef definitions{"Blocks/BlockDataBase"};
    engine::ResourceRef atlas{"Blocks/BlockAtlas"};

    void Initialize() override;

    // Index of the definition titled so, or -1.
    int IndexOf(std::string_view title) const;
    // Null (and a warning) for an unknown title.
    const BlockData* Find(std::string_view title) const;
    const BlockData* Get(std::size_t index) const {
        return index < blockDB.size() ? &blockDB[index] : nullptr;
    }

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "BlockDataBase"; }

protected:
    void OnEnable() override;

private:
    void Load();
};

} // namespace game
