#include "authoring/DesignerChanges.h"

#include "platform/Prompts.h"

#include <QString>

namespace DesignerChanges
{

bool confirmDiscard(QWidget *owner, const std::function<bool()> &save)
{
    const PromptAnswer answer = prompts().message(
        QStringLiteral("Confirm"), QStringLiteral("The current file has changed.\n\nDo you want to save the changes?"),
        PromptIcon::Question, PromptButtons::YesNoCancel, owner);
    if (answer == PromptAnswer::Yes)
        return save();
    return answer == PromptAnswer::No;
}

} // namespace DesignerChanges
