#include "shell/PictureFiles.h"

#include "core/DocumentFiles.h"
#include "platform/Prompts.h"
#include "shell/SettingsKeys.h"
#include "shell/SmallPrompts.h"
#include "shell/tsEditorConst.h"

#include <QCheckBox>
#include <QImageReader>
#include <QWidget>

QSize NaturalImageSize(QImageReader &reader)
{
    QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return QSize(0, 0);
    // Turned a quarter, the picture shows its height as its width.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        size.transpose();
    return size;
}

QSize NaturalImageSize(const QString &path)
{
    QImageReader reader(path);
    return NaturalImageSize(reader);
}

QString ReplaceOtherFileCaption()
{
    return QStringLiteral("Replace File?");
}

QString ReplaceOtherFileText(const QString &target)
{
    return QStringLiteral("A different file of the same name is already in the working folder:\n\n") + target +
           QStringLiteral("\n\nReplace it with a copy of the picture?");
}

bool CopyPictureIntoFolder(const QString &file, const QString &folder, QString *target, QWidget *owner)
{
    QString to, error;
    DocumentFiles::CopyOutcome outcome = DocumentFiles::CopyIntoFolder(file, folder, &to, &error);
    if (outcome == DocumentFiles::CopyOutcome::OtherExists) {
        const MessageRequest question{ReplaceOtherFileCaption(), ReplaceOtherFileText(to), PromptIcon::Question,
                                      PromptButtons::YesNo,      PromptAnswer::No,         owner};
        if (prompts().messageBox(question) != PromptAnswer::Yes)
            return false;
        outcome = DocumentFiles::CopyIntoFolder(file, folder, &to, &error, true);
    }
    if (outcome != DocumentFiles::CopyOutcome::Copied) {
        QString text = DocumentFiles::CopyFailureText(to);
        if (!error.isEmpty())
            text += QStringLiteral("\n\n") + error;
        prompts().message(DocumentFiles::CopyFailureCaption(), text, PromptIcon::Warning, PromptButtons::Ok, owner);
        return false;
    }
    if (target)
        *target = to;
    return true;
}

int AskPictureOutsideWorkingFolder(QWidget *owner)
{
    TfrmWorkingPrompt prompt(owner);
    prompt.SetPromptType(1);
    const int answer = prompt.exec();
    if (prompt.chkDontAsk->isChecked())
        SettingsKeys::PromptsImage.write(IniFileName, false);
    return answer;
}
