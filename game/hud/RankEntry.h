#pragma once
// One row of the scoreboard: place, nick, kills, deaths and score over the row's picture (the
// selected row picture for the local player). BuildTemplate makes the row the lists copy.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"

#include <string>

namespace engine {
class Text;
class Transform;
class UiImage;
} // namespace engine

namespace game {

class RankEntry : public engine::Component {
public:
    static constexpr float kHeight = 44.0f;
    // Where each column starts and ends, as shares of the row's width.
    static constexpr float kRankEnd = 0.1f;
    static constexpr float kNickEnd = 0.55f;
    static constexpr float kKillEnd = 0.7f;
    static constexpr float kDeathEnd = 0.85f;

    engine::Handle<engine::Text> rank;
    engine::Handle<engine::Text> nick;
    engine::Handle<engine::Text> kill;
    engine::Handle<engine::Text> death;
    engine::Handle<engine::Text> score;
    engine::Handle<engine::UiImage> image;

    // A row (inactive) under `parent`, for the lists to copy.
    static RankEntry& BuildTemplate(engine::Transform& parent);
    // The column captions, laid out like the rows.
    static void BuildHeader(engine::Transform& parent);

    // Fills the row; `nickname` is shown as plain text (markup in it is not obeyed).
    void Fill(int place, const std::string& nickname, int kills, int deaths, int points, bool isLocalPlayer);

    void DeclareFields(engine::FieldVisitor& v) override;
};

} // namespace game
