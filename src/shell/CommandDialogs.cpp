/*
 * Implements the desktop dialog service on top of the shared FileDialogs helpers and Qt's colour,
 * print and page-setup dialogs, together with the SaveNames routine that turns a save dialog's
 * choice into the file name actually written. settle drives that routine: it calls a dialog
 * function, passes the choice through completed and then confirmReplace, and repeats with the
 * completed name when the user declines to replace. saveFileName and print both build on it, so
 * the Qt dialogs are told not to ask about overwriting themselves. A file-static pointer selects
 * the service commandDialogs returns, and setCommandDialogs swaps it.
 */
#include "shell/CommandDialogs.h"

#include "core/MaskUtils.h"
#include "shell/FileDialogFilter.h"
#include "shell/FileDialogs.h"
#include "shell/PictureFiles.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QToolButton>

#include <algorithm>

namespace
{

// The extension a plain mask names ("*.png" gives "png"); empty for any other mask.
QString maskExtension(const QString &mask)
{
    // The capture excludes dots, stars and question marks, so "*.tar.gz", "*.*" and "*" all give
    // no extension.
    static const QRegularExpression plain(QStringLiteral("^\\*\\.([^*?.]+)$"));
    const QRegularExpressionMatch m = plain.match(mask.trimmed());
    return m.hasMatch() ? m.captured(1) : QString();
}

// True when one of the list's masks takes every file name.
bool takesEveryFile(const QString &filterList)
{
    // Each filter entry can carry several masks separated by ';'; one match anywhere in the list
    // is enough.
    for (const QString &masks : FileDialogFilterMasks(filterList))
        for (const QString &mask : masks.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (mask.trimmed() == QLatin1String("*") || mask.trimmed() == QLatin1String("*.*"))
                return true;
    return false;
}

constexpr int kPreviewSide = 160;
// Pictures larger than this are not read for a preview: reading them would hold up the dialog.
constexpr qint64 kPreviewMaxBytes = 32 * 1024 * 1024;

// Shows the picture at path scaled into the preview's square; nothing for anything that is
// not a regular file holding a readable picture (a folder, a pipe, another kind of file),
// and why for a picture refused as damaged or too large.
void showPicturePreview(QLabel *preview, const QString &path)
{
    const QFileInfo info(path);
    QString refusal;
    // Non-files and files over 32 MiB never reach ReadPictureInSquare, so refusal stays empty and
    // the label is simply cleared.
    const QImage picture =
        !info.isFile() || info.size() > kPreviewMaxBytes ? QImage() : ReadPictureInSquare(path, kPreviewSide, &refusal);
    if (!picture.isNull())
        preview->setPixmap(QPixmap::fromImage(picture));
    else if (!refusal.isEmpty())
        preview->setText(refusal);
    else
        preview->clear();
}

} // namespace

namespace SaveNames
{

QString completed(const SaveDialogChoice &choice, const QString &filterList, const SaveExtension &extension)
{
    const QString &name = choice.fileName;
    // With no fallback every name stays as typed, and an empty name means the dialog was
    // cancelled, so both return at once.
    if (name.isEmpty() || extension.fallback.isEmpty())
        return name;
    QString wanted;
    // Only the first mask that names an extension counts: "*.jpg;*.jpeg" gives "jpg".
    if (extension.fromFilter)
        for (const QString &mask : choice.filterMasks.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (wanted.isEmpty())
                wanted = maskExtension(mask);
    if (wanted.isEmpty())
        wanted = extension.fallback;
    // A trailing dot already separates the extension: "a." with "gif" becomes "a.gif", not
    // "a..gif".
    if (name.endsWith(QLatin1Char('.')))
        return name + wanted;
    const QString suffix = QFileInfo(name).suffix();
    bool known = !suffix.isEmpty();
    // With an every-file entry, or with no filter list, any suffix is kept. Otherwise the name is
    // matched against all offered masks joined by ';': "b.txt" against a list offering only
    // "*.png" fails, known turns false and the result is "b.txt.png".
    if (known && !filterList.isEmpty() && !takesEveryFile(filterList)) {
        QStringList offered;
        for (const QString &masks : FileDialogFilterMasks(filterList))
            offered << masks;
        known = MatchesMaskList(name, offered.join(QLatin1Char(';')));
    }
    return known ? name : name + QLatin1Char('.') + wanted;
}

PromptAnswer confirmReplace(const QString &fileName, QWidget *owner, const ReplaceQuestion &question)
{
    // A folder of that name is no file to replace: writing there fails and says so.
    const QFileInfo target(fileName);
    if (fileName.isEmpty() || !target.exists() || target.isDir())
        return PromptAnswer::Yes;
    // A caller may have named the file in its own words already.
    const QString text = question.text.contains(QLatin1String("%1")) ? question.text.arg(fileName) : question.text;
    const PromptAnswer answer =
        prompts().message(question.caption, text, PromptIcon::Question, question.buttons, owner);
    // Cancel and a closed box both fall through: with only Yes and No offered they count as No, so
    // the dialog is shown again; with Cancel offered they end the save.
    if (answer == PromptAnswer::Yes || answer == PromptAnswer::No)
        return answer;
    return question.buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Cancel;
}

QString settle(const std::function<SaveDialogChoice(const QString &proposal)> &dialog, const QString &proposal,
               const QString &filterList, const SaveExtension &extension, QWidget *owner,
               const ReplaceQuestion &question)
{
    // Each round proposes the previous completed name, so after No the dialog opens on "b.txt.png"
    // rather than on what was typed.
    QString next = proposal;
    for (;;) {
        const SaveDialogChoice choice = dialog(next);
        if (choice.fileName.isEmpty())
            return QString();
        const QString name = completed(choice, filterList, extension);
        switch (confirmReplace(name, owner, question)) {
        case PromptAnswer::Yes:
            return name;
        case PromptAnswer::No:
            next = name;
            break;
        // Cancel, and any other answer confirmReplace could give, ends the whole save with an
        // empty name.
        default:
            return QString();
        }
    }
}

} // namespace SaveNames

QStringList CommandDialogs::openFileNames(QWidget *owner, const QString &caption, const QString &folder,
                                          const QString &filterList, bool allowSeveral)
{
    const QString filter = QtFileDialogFilter(filterList);
    // Several names come straight from the helper; a single choice is wrapped so both cases return
    // a list, empty on cancel.
    if (allowSeveral)
        return FileDialogs::openFileNames(owner, caption, folder, filter);
    const QString name = FileDialogs::openFileName(owner, caption, folder, filter);
    return name.isEmpty() ? QStringList() : QStringList{name};
}

QString CommandDialogs::openPictureFileName(QWidget *owner, const QString &caption, const QString &folder,
                                            const QString &filterList)
{
    // The dialog is built here rather than run in one call because the preview label has to be
    // added to it before exec.
    const auto made = FileDialogs::make(owner, caption, folder, QtFileDialogFilter(filterList));
    QFileDialog &dialog = *made;
    dialog.setObjectName(QStringLiteral("dlgOpenPicture"));
    // The preview goes beside the file list.
    auto *preview = new QLabel(&dialog);
    preview->setObjectName(QStringLiteral("picturePreview"));
    preview->setAccessibleName(QStringLiteral("Preview"));
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameShape(QFrame::StyledPanel);
    preview->setFixedSize(kPreviewSide, kPreviewSide);
    preview->setWordWrap(true);
    preview->setTextFormat(Qt::PlainText);
    // The preview goes into the dialog's grid layout as a new rightmost column, starting at row 1
    // and spanning all rows but one (at least one); when the layout is not a grid the label is
    // created but placed in no layout.
    if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout()))
        grid->addWidget(preview, 1, grid->columnCount(), std::max(1, grid->rowCount() - 1), 1, Qt::AlignTop);
    // The label is the receiver, so the connection ends when the label goes; each change of the
    // current entry redraws the preview.
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview,
                     [preview](const QString &path) { showPicturePreview(preview, path); });
    // Accepted with nothing selected is treated as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString CommandDialogs::folder(QWidget *owner, const QString &caption, const QString &start)
{
    return FileDialogs::existingFolder(owner, caption, start);
}

SaveDialogChoice CommandDialogs::chooseSaveName(QWidget *owner, const QString &caption, const QString &folderOrName,
                                                const QString &filterList)
{
    const QString qtFilter = QtFileDialogFilter(filterList);
    QString chosenFilter;
    // Overwrite confirmation is turned off because SaveNames asks about the completed name
    // instead; asking here would ask about the name as typed.
    const QString name = FileDialogs::saveFileName(owner, caption, folderOrName, qtFilter, &chosenFilter,
                                                   QFileDialog::DontConfirmOverwrite);
    // The chosen filter's position in the Qt filter string is taken as its position in the mask
    // list: choosing the second entry gives the second entry's masks. An unmatched filter gives -1
    // and no masks, and value gives an empty string for an index past the end.
    const qsizetype entry = qtFilter.split(QStringLiteral(";;")).indexOf(chosenFilter);
    return {name, entry < 0 ? QString() : FileDialogFilterMasks(filterList).value(entry)};
}

QString CommandDialogs::saveFileName(QWidget *owner, const QString &caption, const QString &folderOrName,
                                     const QString &filterList, const SaveExtension &extension)
{
    ReplaceQuestion question;
    // Otherwise the question keeps its default caption, "Save As".
    if (!caption.isEmpty())
        question.caption = caption;
    return SaveNames::settle(
        [&](const QString &proposal) { return chooseSaveName(owner, caption, proposal, filterList); }, folderOrName,
        filterList, extension, owner, question);
}

QString CommandDialogs::programFileName(QWidget *owner, const QString &caption, const QString &folder)
{
    const auto made = FileDialogs::make(owner, caption, folder);
    QFileDialog &dialog = *made;
    // Executable narrows the files shown; folders stay listed so the user can browse into them,
    // and the . and .. entries are dropped.
    dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

std::optional<QColor> CommandDialogs::pickColor(QWidget *owner, const QColor &initial)
{
    // An invalid initial colour opens the dialog on black. QColorDialog returns an invalid colour
    // when the user cancels, which becomes nullopt.
    const QColor chosen = QColorDialog::getColor(initial.isValid() ? initial : QColor(Qt::black), owner);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

bool CommandDialogs::printDialog(QWidget *owner, QPrinter &printer)
{
    QPrintDialog dialog(&printer, owner);
    // The print dialog's own button for the file to print into runs Qt's file dialog with
    // Qt's icons; it runs the program's, doing what Qt's does with the name chosen.
    auto *browse = dialog.findChild<QToolButton *>(QStringLiteral("fileBrowser"));
    auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
    auto *printers = dialog.findChild<QComboBox *>(QStringLiteral("printers"));
    // These object names belong to widgets inside QPrintDialog; when any of the three is not found
    // the dialog keeps its own button behaviour.
    if (browse && file && printers) {
        // Every existing connection from the button's clicked signal is removed, so only the
        // replacement below runs on a click.
        QObject::disconnect(browse, &QAbstractButton::clicked, nullptr, nullptr);
        QObject::connect(browse, &QAbstractButton::clicked, &dialog, [&dialog, file, printers] {
            const QString chosen =
                FileDialogs::saveFileName(&dialog, QPrintDialog::tr("Print To File ..."), file->text(), QString(),
                                          nullptr, QFileDialog::DontConfirmOverwrite);
            if (chosen.isEmpty())
                return;
            file->setText(chosen);
            printers->setCurrentIndex(printers->count() - 1); // the entry that prints into a file
        });
    }
    return dialog.exec() == QDialog::Accepted;
}

bool CommandDialogs::print(QWidget *owner, QPrinter &printer)
{
    const QString pdfFilter = QStringLiteral("PDF Files (*.pdf)|*.pdf");
    for (;;) {
        if (!printDialog(owner, printer))
            return false;
        const QString typed = printer.outputFileName();
        // Only a PDF printout with a file name needs a final name; any other printout returns at
        // once.
        if (printer.outputFormat() != QPrinter::PdfFormat || typed.isEmpty())
            return true;
        // "report" completes to "report.pdf", which differs from what was typed, so the question
        // is asked about it; "report.pdf" comes back unchanged and goes straight through.
        const QString name = SaveNames::completed({typed, QStringLiteral("*.pdf")}, pdfFilter, {QStringLiteral("pdf")});
        // The print dialog asked about the name as typed itself.
        const PromptAnswer answer = name == typed ? PromptAnswer::Yes : SaveNames::confirmReplace(name, owner);
        if (answer == PromptAnswer::Cancel)
            return false;
        // The name is stored before the Yes test, so after No the print dialog reopens showing the
        // completed name.
        printer.setOutputFileName(name);
        if (answer == PromptAnswer::Yes)
            return true;
    }
}

bool CommandDialogs::pageSetup(QWidget *owner, QPrinter &printer)
{
    QPageSetupDialog dialog(&printer, owner);
    return dialog.exec() == QDialog::Accepted;
}

namespace
{
// The desktop service lives for the whole program, and s_dialogs never holds null.
CommandDialogs s_desktopDialogs;
CommandDialogs *s_dialogs = &s_desktopDialogs;
} // namespace

CommandDialogs &commandDialogs()
{
    return *s_dialogs;
}

CommandDialogs *setCommandDialogs(CommandDialogs *dialogs)
{
    // Returns null while the desktop service is active, so a caller that installs a test service
    // and later passes back what it got restores the desktop one. Installing A returns null;
    // installing B next returns A.
    CommandDialogs *previous = s_dialogs == &s_desktopDialogs ? nullptr : s_dialogs;
    s_dialogs = dialogs ? dialogs : &s_desktopDialogs;
    return previous;
}
