#pragma once
// Extended Find and Replace: step by step or all at once in the current
// document or in all open documents (through the code editor), and all at
// once in a folder's files (on a worker thread, with Stop).

#include "sitetools/FindWhereBox.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class DocumentList;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class SearchJob;
class TSynMemo;
struct SearchSummary;

class TfrmReplaceEx : public QDialog, public FindWhereBox
{
    Q_OBJECT
public:
    TfrmReplaceEx(DocumentList *documents, TSynMemo *editor, QWidget *parent = nullptr);
    ~TfrmReplaceEx() override;

    QLabel *Label1 = nullptr;
    QPlainTextEdit *txtFindText = nullptr;
    QLabel *Label2 = nullptr;
    QPlainTextEdit *txtReplace = nullptr;
    QPlainTextEdit *txtWarning = nullptr;
    QPushButton *btnFind = nullptr;
    QPushButton *btnReplace = nullptr;
    QPushButton *btnReplaceAll = nullptr;
    QPushButton *btnStop = nullptr;
    QPushButton *btnCancel = nullptr;
    QProgressBar *Animate = nullptr;
    QLabel *lblProgress = nullptr;

    QStringList DocumentNames;
    bool DocumentListLoaded = false;
    int DocumentIndex = -1;
    bool HasMatch = false;
    bool ReplacingAll = false;
    int SearchStart = 0;
    int ChangedFiles = 0;

    // Shows a view page of the main window (0 the code view).
    std::function<void(int)> selectViewPage;

    bool isRunning() const;

public slots:
    void btnFindClick();
    void btnReplaceClick();
    void btnReplaceAllClick();
    void btnStopClick();
    void reject() override;

signals:
    // A folder run ended (after its completion box).
    void folderRunFinished(const SearchSummary &summary);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool inFolder() const;
    void scopeChanged();
    void findTextChanged();
    void LoadDocumentList();
    void PrepareSearchStart();
    bool FindNextInDocument();
    bool NextDocument();
    // Replaces every match after the caret in one edit; the number replaced.
    qsizetype replaceRestOfActiveDocument();
    void ReplaceInFolder();
    void folderFinished(const SearchSummary &summary);
    void showCodeView();

    DocumentList *m_documents = nullptr;
    TSynMemo *m_editor = nullptr;
    SearchJob *m_job = nullptr;
};

// Opens the dialog modally with the find text preset (when a document is
// open); word wrap of the code editor is off while it is open.
void ExecuteReplaceInFiles(const QString &findText, DocumentList *documents, TSynMemo *editor, QWidget *owner,
                           const std::function<void(int)> &selectViewPage);
