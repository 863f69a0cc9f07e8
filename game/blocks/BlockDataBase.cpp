/*
 * Loads the scene's block definitions through the engine's resources and looks them up by title.
 * The definitions text is required, while the atlas is optional: without a usable one, blocks
 * still load but have no pictures. A failed load leaves the list empty, so a later Initialize
 * tries again.
 */
#include "game/blocks/BlockDataBase.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "game/blocks/BlockAtlas.h"
#include "game/blocks/BlockDataReader.h"

namespace game {

QUARRION_REGISTER_COMPONENT(BlockDataBase)

void BlockDataBase::Initialize() {
    // A list already filled in code is kept. Loading comes before enabling so that OnEnable has
    // definitions to work on.
    if (blockDB.empty())
        Load();
    SetEnabled(true);
}

void BlockDataBase::Load() {
    if (!engine::Engine::HasCurrent())
        return;
    auto& resources = engine::Engine::Current().GetResources();
    const auto text = resources.LoadText(definitions.name);
    if (!text) {
        engine::log::Warning("blocks", "BlockDataBase: no block definitions \"{}\"", definitions.name);
        return;
    }
    std::optional<BlockAtlas> pictures;
    if (!atlas.name.empty()) {
        if (const auto atlasText = resources.LoadText(atlas.name)) {
            std::string error;
            pictures = BlockAtlas::Parse(*atlasText, error);
            if (!pictures)
                engine::log::Warning("blocks", "BlockDataBase: atlas \"{}\": {}", atlas.name, error);
        }
    }
    std::string error;
    auto blocks = BlockDataReader::Parse(*text, pictures ? &*pictures : nullptr, error);
    if (!blocks) {
        engine::log::Warning("blocks", "BlockDataBase: \"{}\": {}", definitions.name, error);
        return;
    }
    // Replaced only after a full parse, so a bad file never leaves a partial list.
    blockDB = std::move(*blocks);
}

int BlockDataBase::IndexOf(std::string_view title) const {
    return BlockDataReader::FindIndex(blockDB, title);
}

const BlockData* BlockDataBase::Find(std::string_view title) const {
    const int index = IndexOf(title);
    if (index < 0) {
        engine::log::Warning("blocks", "BlockDataBase: no block \"{}\"", title);
        return nullptr;
    }
    // Points into blockDB, so it is valid only until that vector is resized or replaced.
    return &blockDB[static_cast<std::size_t>(index)];
}

// Recomputes the coordinates from the pictures, which also covers definitions added in code that
// never went through the reader.
void BlockDataBase::OnEnable() {
    for (auto& block : blockDB)
        block.Init();
}

void BlockDataBase::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("definitions", definitions);
    visitor.Field("atlas", atlas);
}

} // namespace game
