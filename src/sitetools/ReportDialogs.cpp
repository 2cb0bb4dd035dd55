/*
 * Builds the Close button that the report dialogs share, and shows a report modally, giving an
 * error prompt first when its page was not loaded.
 */
#include "sitetools/ReportDialogs.h"

#include "platform/Prompts.h"
#include "sitetools/DocReports.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

QPushButton *addReportCloseButton(QDialog *dialog, QHBoxLayout *row)
{
    // Parented to the dialog, so the dialog owns and deletes it; the row only places it.
    auto *button = new QPushButton(QStringLiteral("Close"), dialog);
    button->setObjectName(QStringLiteral("btnClose"));
    button->setAccessibleName(QStringLiteral("Close"));
    button->setDefault(true);
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);
    row->addWidget(button);
    return button;
}

void runReport(QDialog &form, bool loaded)
{
    if (!loaded)
        prompts().message(form.windowTitle(), QLatin1String(DependencyErrorText), PromptIcon::Error, PromptButtons::Ok,
                          form.parent());
    form.exec();
}
