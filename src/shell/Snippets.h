#pragma once
// Snippets: pieces of text kept for reuse, one file each ("name.snp") in the program
// folder's snippets/ folder, listed by name on the side panel's Snippets page.

#include <QDialog>
#include <QString>

class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The snippets folder (with a trailing "/"), seeded with our samples when missing.
QString SnippetsFolder();

// The file a name saves to: the folder plus the name, with ".snp" added unless the name
// already ends in exactly ".snp".
QString SnippetPathFor(const QString &folder, const QString &name);

// Rebuilds the tree from the folder's "*.snp" files (any letter case), sorted by name,
// and selects the first (its text shows in the preview); an empty folder empties the
// preview. loading is set while the tree is rebuilt.
void LoadSnippets(QTreeWidget *tree, QPlainTextEdit *preview, const QString &folder, bool *loading = nullptr);

// The listed file of a snippet name: "name.snp" when it exists, else "name" with the
// extension in another letter case; empty when there is none.
QString SnippetFileNamed(const QString &folder, const QString &name);

// The file a node stands for, as listed (its real name, "x.SNP" included).
QString SnippetFileOf(const QTreeWidgetItem *node);
// The node's snippet text: UTF-8 as it stands (a byte-order mark at the start of the file
// is no part of the text), other bytes decoded as a page's file is (a byte-order mark, else
// the charset the text declares, else Windows-1252); empty for no node or a missing file.
// This is the text that goes into a page, as it stands.
QString ReadSnippet(const QTreeWidgetItem *node);
// The bytes a snippet's text is saved as: UTF-8, with a byte-order mark where the text
// itself starts with U+FEFF, so that reading gives that character back.
QByteArray SnippetFileBytes(const QString &text);
// Deletes the selected snippet's file (no question) and rebuilds the tree.
void DeleteSnippet(QTreeWidget *tree, QPlainTextEdit *preview, const QString &folder, bool *loading = nullptr);

class TfrmSaveSnippet : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmSaveSnippet(const QString &folder, QWidget *parent = nullptr);

    // The path chosen on OK.
    QString path() const { return m_path; }

    QListView *FilesList = nullptr;
    QLineEdit *txtFileName = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnHelp = nullptr;

    void btnOKClick();

private:
    QString m_folder;
    QString m_path;
};

// Asks for a name in the snippets folder and writes text there (UTF-8). The path written;
// empty when cancelled or when the write failed (the failure is reported).
QString SaveSnippetDialog(const QString &text, QWidget *owner = nullptr, const QString &folder = SnippetsFolder());
