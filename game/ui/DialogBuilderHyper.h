#pragma once
// The game's dialog builder: as DialogBuilder, but the body is a list of lines added with
// AddDescription, plain text or links that run an action, built from "Prefabs/UI/DialogHyper".
// A description set with SetDescription comes first, as a plain line. Close() writes
// "Close <dialog>" to the developer log (isDebug) and destroys the last built dialog. Build(window)
// starts from an empty line list, so lines added for an earlier dialog never show in an authored one.

#include "game/ui/DialogBaseHyper.h"
#include "game/ui/DialogBuilder.h"
#include "game/ui/LongTextData.h"

#include <vector>

namespace game {

class DialogBuilderHyper : public DialogBuilder {
public:
    engine::ResourceRef dialogBaseHyperPrefab{"Prefabs/UI/DialogHyper"};
    std::vector<LongTextData::Data> longTextDataList;

    void ResetDialogWindow() override;
    void AddDescription(const std::string& description, bool isHyperlink, Action action) override;
    void Build() override;
    // A whole window replaces everything set before, the lines too: only its own description shows.
    void Build(const DialogWindow& dialogWindow) override;
    void Close() override;

    DialogBaseHyper* LastHyperDialog() const;

    void DeclareFields(engine::FieldVisitor& v) override;

private:
    void AddLine(DialogBaseHyper& dialog, const LongTextData::Data& line) const;

    engine::Handle<DialogBaseHyper> _dialogBaseHyperPrefab;
};

} // namespace game
