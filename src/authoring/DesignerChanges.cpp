/*
 * Asks about unsaved changes through the program's prompts, and only while changed() holds; the
 * answer and, after Yes, the state after saving decide whether the caller may go on.
 */
#include "authoring/DesignerChanges.h"

#include "platform/Prompts.h"

#include <QString>
#include <QWidget>

namespace DesignerChanges
{

bool confirmDiscard(QWidget *owner, const std::function<bool()> &changed, const std::function<void()> &save)
{
    if (!changed())
        return true;
    const PromptAnswer answer = prompts().message(
        QStringLiteral("Confirm"), QStringLiteral("The current file has changed.\n\nDo you want to save the changes?"),
        PromptIcon::Question, PromptButtons::YesNoCancel, owner);
    if (answer == PromptAnswer::Yes) {
        save();
        // Asked again after saving: a save the user cancelled or that failed leaves the design
        // changed, which stops the caller as Cancel would.
        return !changed();
    }
    return answer == PromptAnswer::No;
}

} // namespace DesignerChanges
