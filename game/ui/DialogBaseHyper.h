#pragma once
// The root component of the hyper dialog template ("Prefabs/UI/DialogHyper"): a dialog whose body
// is a list of lines, plain (simpleTextPrefab) or links (hyperlinkTextPrefab, a text with a button),
// instantiated into `content` above the buttons. Its descriptionText stays unused.

#include "game/ui/DialogBase.h"

namespace game {

class DialogBaseHyper : public DialogBase {
public:
    engine::ResourceRef simpleTextPrefab;
    engine::ResourceRef hyperlinkTextPrefab;

    void DeclareFields(engine::FieldVisitor& v) override;
};

} // namespace game
