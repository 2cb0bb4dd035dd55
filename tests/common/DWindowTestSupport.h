#pragma once
// Stand-ins the DHTML window designer's tests share: file and colour dialogs that answer
// from a script, and small readers of the designer's controls.

#include "ScopedDialogs.h"
#include "authoring/DWindowForm.h"
#include "shell/CommandDialogs.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

class ScriptedDesignerDialogs : public CommandDialogs
{
public:
    // Each call takes the next queued answer. An empty queue returns an empty list, which the
    // designer sees as a cancelled dialog.
    QStringList openFileNames(QWidget *, const QString &, const QString &folder, const QString &filter, bool) override
    {
        openFolders << folder;
        openFilters << filter;
        return openAnswers.isEmpty() ? QStringList() : QStringList{openAnswers.takeFirst()};
    }
    SaveDialogChoice chooseSaveName(QWidget *, const QString &, const QString &folderOrName,
                                    const QString &filter) override
    {
        saveProposals << folderOrName;
        saveFilters << filter;
        // The second part of the choice is always empty. An empty name means the save was
        // cancelled.
        return {saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst(), QString()};
    }
    std::optional<QColor> pickColor(QWidget *, const QColor &) override
    {
        ++colorRequests;
        // When colorAnswer is unset, the pick reads as cancelled. colorRequests still counts the
        // request.
        return colorAnswer;
    }

    QStringList openAnswers;
    QStringList saveAnswers;
    std::optional<QColor> colorAnswer;
    QStringList openFolders, openFilters, saveProposals, saveFilters;
    int colorRequests = 0;
};

namespace DWindowProbe
{
// The result is null when the key names no control or when the control is of another type.
inline QSpinBox *spin(TfrmDwindow *designer, const char *key)
{
    return qobject_cast<QSpinBox *>(designer->control(QString::fromLatin1(key)));
}
inline QLineEdit *edit(TfrmDwindow *designer, const char *key)
{
    return qobject_cast<QLineEdit *>(designer->control(QString::fromLatin1(key)));
}
inline QString script(TfrmDwindow *designer)
{
    return designer->memoScript->toPlainText();
}
} // namespace DWindowProbe
