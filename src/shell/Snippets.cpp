/*
 * Keeps reusable text pieces as one file each in a folder and shows them in a tree whose items
 * each hold their file's absolute path under Qt::UserRole. LoadSnippets builds that tree, and
 * SnippetFileOf, ReadSnippet and DeleteSnippet all work from the path on the current item. Saving
 * is split in two steps. TfrmSaveSnippet only picks the path, adding ".snp" and confirming an
 * overwrite. SaveSnippetDialog then writes the bytes from SnippetFileBytes atomically once the
 * dialog has been accepted. Reading takes valid UTF-8 as it is and hands other bytes to the
 * page-file decoder.
 */
#include "shell/Snippets.h"

#include "core/GeneralHelpers.h"
#include "core/MaskUtils.h"
#include "core/PathNames.h"
#include "core/RegularFile.h"
#include "core/TextCodec.h"
#include "platform/AppPaths.h"
#include "platform/Prompts.h"
#include "shell/CommandDialogs.h"
#include "shell/FileDialogs.h"
#include "shell/GeneralUtils.h"
#include "shell/tsEditorConst.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

// Set on every item under Qt::UserRole + 1 by LoadSnippets.
const int SnippetImage = 7;

// With no current item ReadSnippet gives empty text, so the preview is emptied rather than left
// stale; a null preview is skipped.
void showPreview(QTreeWidget *tree, QPlainTextEdit *preview)
{
    if (preview)
        preview->setPlainText(ReadSnippet(tree->currentItem()));
}

} // namespace

// Seeding runs on every call before the path is returned, so callers that list the folder see the
// seeded files. The path is returned whether or not the copy succeeded.
QString SnippetsFolder()
{
    // A failed copy leaves what could be copied; the page then lists that.
    AppPaths::seedDefaults({QStringLiteral("snippets")});
    return GetAppFolder() + QStringLiteral("snippets/");
}

// The test is case-sensitive. "note" gives folder/"note.snp", "note.snp" stays as it is, and
// "note.SNP" becomes "note.SNP.snp".
QString SnippetPathFor(const QString &folder, const QString &name)
{
    QString path = AppendSlash(folder) + name;
    if (!path.endsWith(QLatin1String(".snp")))
        path += QStringLiteral(".snp");
    return path;
}

// The loading flag is true only while items are added. It is cleared before the sort and the
// selection of the first item, so those happen with it false.
void LoadSnippets(QTreeWidget *tree, QPlainTextEdit *preview, const QString &folder, bool *loading)
{
    if (loading)
        *loading = true;
    // Sorting is off while items are added; the tree is then sorted once by display text, which is
    // the base name and not the file name the directory listing was ordered by.
    tree->setSortingEnabled(false);
    tree->clear();
    const QDir dir(folder);
    // Hidden and system files are listed too; the mask test below decides which names count. A
    // name such as "a.b.snp" shows as "a.b".
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (!MatchesMask(entry.fileName(), QStringLiteral("*.snp")))
            continue;
        auto *item = new QTreeWidgetItem(tree, {entry.completeBaseName()});
        item->setData(0, Qt::UserRole, entry.absoluteFilePath());
        item->setData(0, Qt::UserRole + 1, SnippetImage);
    }
    if (loading)
        *loading = false;
    tree->sortItems(0, Qt::AscendingOrder);
    // An empty folder leaves no current item, and the preview is emptied directly since
    // showPreview is not reached.
    if (tree->topLevelItemCount() == 0) {
        if (preview)
            preview->clear();
        return;
    }
    tree->setCurrentItem(tree->topLevelItem(0));
    showPreview(tree, preview);
}

// An empty name returns at once without touching the disk. The exact "name.snp" is tried first,
// which avoids listing the folder. Otherwise the first entry in name order whose base name matches
// is returned: for "notes" with only "notes.SNP" present, the scan finds that file.
QString SnippetFileNamed(const QString &folder, const QString &name)
{
    if (name.isEmpty())
        return {};
    const QString exact = AppendSlash(folder) + name + QStringLiteral(".snp");
    if (QFileInfo(exact).isFile())
        return exact;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &entry : entries)
        if (entry.completeBaseName() == name && MatchesMask(entry.fileName(), QStringLiteral("*.snp")))
            return entry.absoluteFilePath();
    return {};
}

QString SnippetFileOf(const QTreeWidgetItem *node)
{
    return node ? node->data(0, Qt::UserRole).toString() : QString();
}

// A node whose file cannot be opened gives empty text, the same as no node.
QString ReadSnippet(const QTreeWidgetItem *node)
{
    QFile file;
    if (!node || !OpenRegularFile(file, SnippetFileOf(node)))
        return {};
    // UTF-8 (what snippets are saved in) as it stands; other bytes decoded as a page
    // file's are, so that they keep their characters.
    const QByteArray bytes = file.readAll();
    if (TextCodec::isValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    return TextCodec::textOfFile(bytes);
}

QByteArray SnippetFileBytes(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return text.startsWith(QChar(0xFEFF)) ? QByteArray("\xEF\xBB\xBF") + utf8 : utf8;
}

// No current item means nothing happens. A file that is already gone is not reported, but the tree
// is still rebuilt so its entry disappears. After any delete, the first snippet is selected, not a
// neighbour.
void DeleteSnippet(QTreeWidget *tree, QPlainTextEdit *preview, const QString &folder, bool *loading)
{
    const QTreeWidgetItem *node = tree->currentItem();
    if (!node)
        return;
    const QString file = SnippetFileOf(node);
    if (QFileInfo(file).isFile() && !QFile::remove(file))
        prompts().message(QStringLiteral("Error"), QStringLiteral("The snippet could not be deleted:\n\n") + file,
                          PromptIcon::Warning, PromptButtons::Ok, tree->window());
    LoadSnippets(tree, preview, folder, loading);
}

// The folder is created up front so that the file model has a root to show and the later write has
// somewhere to go.
TfrmSaveSnippet::TfrmSaveSnippet(const QString &folder, QWidget *parent) : QDialog(parent), m_folder(AppendSlash(folder))
{
    setObjectName(QStringLiteral("frmSaveSnippet"));
    setWindowTitle(QStringLiteral("Save Snippet"));
    setAccessibleName(windowTitle());
    setSizeGripEnabled(true);
    QDir().mkpath(m_folder);

    auto *layout = new QVBoxLayout(this);
    auto *model = FileDialogs::newFileModel(this);
    // Non-matching files are hidden rather than greyed out, because name-filter disabling is
    // turned off.
    model->setFilter(QDir::Files | QDir::Hidden);
    model->setNameFilters({QStringLiteral("*.snp"), QStringLiteral("*.SNP"), QStringLiteral("*.Snp")});
    model->setNameFilterDisables(false);
    FilesList = new QListView(this);
    FilesList->setObjectName(QStringLiteral("FilesList"));
    FilesList->setAccessibleName(QStringLiteral("Snippets"));
    FilesList->setModel(model);
    FilesList->setRootIndex(model->setRootPath(m_folder));
    layout->addWidget(FilesList, 1);
    // The item chosen by mouse or keyboard (focus alone chooses nothing).
    connect(FilesList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, model] {
        const QModelIndexList chosen = FilesList->selectionModel()->selectedIndexes();
        const QFileInfo info = chosen.isEmpty() ? QFileInfo() : model->fileInfo(chosen.constFirst());
        if (info.isFile() && !info.isSymLink())
            txtFileName->setText(info.fileName());
    });

    auto *nameRow = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Filename:"), this);
    txtFileName = new QLineEdit(this);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    txtFileName->setAccessibleName(QStringLiteral("Filename"));
    label->setBuddy(txtFileName);
    nameRow->addWidget(label);
    nameRow->addWidget(txtFileName, 1);
    layout->addLayout(nameRow);

    auto *buttons = new QHBoxLayout;
    btnHelp = new QPushButton(QStringLiteral("Help"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setAccessibleName(QStringLiteral("Help"));
    // Auto-default is off so that Enter reaches the default Cool button, not Help.
    btnHelp->setFlat(true);
    btnHelp->setAutoDefault(false);
    btnOK = new QPushButton(QStringLiteral("Cool"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setAccessibleName(QStringLiteral("Cool"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("No Way!"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAccessibleName(QStringLiteral("No Way!"));
    buttons->addWidget(btnHelp);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &TfrmSaveSnippet::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [] { ShowHelp(HelpTopic::SaveSnippet); });
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [] { ShowHelp(HelpTopic::SaveSnippet); });
    resize(360, 300);
}

// The dialog stays open on an invalid name, an empty name or any answer but Yes to the overwrite
// question. m_path is set only on the path that leads to accept().
void TfrmSaveSnippet::btnOKClick()
{
    QString name = txtFileName->text();
    if (HasInvalidFileNameChars(name)) {
        prompts().message(QStringLiteral("Invalid Filename"),
                          QStringLiteral("The Filename specified contains invalid file characters.\nEnsure the "
                                         "Filename does not contain the following characters:\n\n\\ / : * ? \" < > |"),
                          PromptIcon::Warning, PromptButtons::Ok, this);
        // Clearing the name routes this case into the same early return as an empty name.
        name.clear();
    }
    QString path;
    if (!name.isEmpty()) {
        path = SnippetPathFor(m_folder, name);
        // Asked about the file really written, ".snp" included.
        ReplaceQuestion question;
        question.caption = QStringLiteral("Confirm Overwrite");
        question.text = QStringLiteral("The file \"%1\" already exists.\n\nDo you wish to overwrite the file?")
                            .arg(QFileInfo(path).fileName());
        question.buttons = PromptButtons::YesNo;
        if (SaveNames::confirmReplace(path, this, question) != PromptAnswer::Yes)
            path.clear();
    }
    if (path.isEmpty())
        return;
    m_path = path;
    accept();
}

// The write happens only after the dialog has closed with Accepted, to the path it chose. On a
// failed write the error is shown and the result is empty, the same as a cancel.
QString SaveSnippetDialog(const QString &text, QWidget *owner, const QString &folder)
{
    TfrmSaveSnippet dialog(folder, owner);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    QString error;
    if (!TextCodec::saveFileAtomic(dialog.path(), SnippetFileBytes(text), &error)) {
        prompts().message(QStringLiteral("Error"),
                          QStringLiteral("The snippet could not be saved:\n\n%1\n\n%2").arg(dialog.path(), error),
                          PromptIcon::Error, PromptButtons::Ok, owner);
        return {};
    }
    return dialog.path();
}
