/*
 * Builds and runs the "Find in" part of a find dialog: a match-case box, three scope buttons
 * (current document, all open documents, a folder), and the folder's path, browse button,
 * file-type masks and subfolder option, laid out in a grid inside one group box. createFindWhere
 * must run first, since every other method uses the widgets it creates. setInitialScope chooses
 * the starting scope, checkFolder guards a folder run, and fillFolderRequest copies the folder
 * choices into a SearchRequest for the search job.
 */
#include "sitetools/FindWhereBox.h"

#include "platform/Prompts.h"
#include "shell/FileDialogs.h"
#include "sitetools/FindInFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

void FindWhereBox::createFindWhere(QWidget *dialog)
{
    // The match-case box belongs to the dialog, not the group, and stays out of the grid below, so
    // the dialog places it itself.
    chkMatchCase = namedFindWidget(new QCheckBox(QStringLiteral("&Match case"), dialog), "chkMatchCase",
                                   QStringLiteral("Match case"));
    grpFindWhere =
        namedFindWidget(new QGroupBox(QStringLiteral("Find &in:"), dialog), "grpFindWhere", QStringLiteral("Find in"));
    QGroupBox *group = grpFindWhere;
    optCurrentDoc = namedFindWidget(new QRadioButton(QStringLiteral("Current Document"), group), "optCurrentDoc",
                                    QStringLiteral("Current Document"));
    optAllOpen = namedFindWidget(new QRadioButton(QStringLiteral("All Open Documents"), group), "optAllOpen",
                                 QStringLiteral("All Open Documents"));
    optInFolder = namedFindWidget(new QRadioButton(QStringLiteral("Look In Folder"), group), "optInFolder",
                                  QStringLiteral("Look In Folder"));
    txtFolder = namedFindWidget(new QLineEdit(group), "txtFolder", QStringLiteral("Folder"));
    btnBrowse = namedFindWidget(new QToolButton(group), "btnBrowse", QStringLiteral("Browse for folder"));
    btnBrowse->setText(QStringLiteral("..."));
    lblFileTypes =
        namedFindWidget(new QLabel(QStringLiteral("&File Types (separate file types with semi-colons):"), group),
                        "lblFileTypes", QStringLiteral("File Types"));
    cboFileTypes = namedFindWidget(new QComboBox(group), "cboFileTypes", QStringLiteral("File Types"));
    cboFileTypes->setEditable(true);
    cboFileTypes->addItems({QStringLiteral("*.*"), QStringLiteral("*.htm;*.html"),
                            QStringLiteral("*.asp;*.css;*.shtml;*.phtml"), QStringLiteral("*.txt;*.pl;*.cgi;*.snp")});
    lblFileTypes->setBuddy(cboFileTypes);
    chkSubfolders = namedFindWidget(new QCheckBox(QStringLiteral("&Include subfolders"), group), "chkSubfolders",
                                    QStringLiteral("Include subfolders"));

    findWhereLayout = new QGridLayout(group);
    findWhereLayout->addWidget(optCurrentDoc, 0, 0, 1, 2);
    findWhereLayout->addWidget(optAllOpen, 1, 0, 1, 2);
    findWhereLayout->addWidget(optInFolder, 2, 0, 1, 2);
    findWhereLayout->addWidget(txtFolder, 3, 0);
    findWhereLayout->addWidget(btnBrowse, 3, 1);
    findWhereLayout->addWidget(lblFileTypes, 4, 0, 1, 2);
    findWhereLayout->addWidget(cboFileTypes, 5, 0, 1, 2);
    findWhereLayout->addWidget(chkSubfolders, 6, 0, 1, 2);
}

void FindWhereBox::setInitialScope(bool documentsOpen) const
{
    // Index 1 makes "*.htm;*.html" the starting mask rather than "*.*".
    cboFileTypes->setCurrentIndex(1);
    if (documentsOpen) {
        optCurrentDoc->setChecked(true);
    } else {
        // With no document open, only the folder scope can be used, so the document scopes are
        // disabled as well as unchecked.
        optInFolder->setChecked(true);
        optCurrentDoc->setEnabled(false);
        optAllOpen->setEnabled(false);
    }
}

QList<QWidget *> FindWhereBox::folderControls() const
{
    // The controls that serve only the folder scope, returned together so a caller can handle them
    // as one set.
    return {txtFolder, btnBrowse, lblFileTypes, cboFileTypes, chkSubfolders};
}

void FindWhereBox::browseForFolder(QWidget *owner, const QString &title) const
{
    // The chooser opens at the typed folder only when it exists; otherwise it gets an empty start.
    const QString start = QFileInfo(txtFolder->text()).isDir() ? txtFolder->text() : QString();
    const QString folder = FileDialogs::existingFolder(owner, title, start);
    // A cancelled chooser returns an empty path, which leaves the typed folder as it was.
    if (!folder.isEmpty())
        txtFolder->setText(folder);
}

bool FindWhereBox::checkFolder(QWidget *owner) const
{
    const QString folder = txtFolder->text();
    // An empty field is refused even though QFileInfo is not asked about it; the message then ends
    // with nothing after its colon.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return true;
    prompts().message(QString(), QStringLiteral("Unable to locate the specified folder:\n\n") + folder,
                      PromptIcon::None, PromptButtons::Ok, owner);
    return false;
}

void FindWhereBox::fillFolderRequest(SearchRequest &request) const
{
    request.inFolder = true;
    // A relative entry is made absolute against the current working directory; the mask text goes
    // on exactly as typed.
    request.folder = QDir(txtFolder->text()).absolutePath();
    request.masks = cboFileTypes->currentText();
    request.subfolders = chkSubfolders->isChecked();
}
