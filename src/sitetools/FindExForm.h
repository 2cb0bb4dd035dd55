#pragma once
// Extended Find: a text in the current document, in all open documents or in
// a folder's files. The search runs on a worker thread; hits are handed on as
// they are found (hitsFound), the first of them announced by firstHitFound so
// that the caller replaces old results as the new ones come; a search that
// finds nothing says so by nothingFound. Stop ends the whole search and keeps
// the hits found so far.

#include "core/SearchHit.h"
#include "sitetools/FindWhereBox.h"

#include <QDialog>

#include <functional>

class DocumentList;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class SearchJob;
struct SearchSummary;

class TfrmFindEx : public QDialog, public FindWhereBox
{
    Q_OBJECT
public:
    explicit TfrmFindEx(DocumentList *documents, QWidget *parent = nullptr);
    ~TfrmFindEx() override;

    QLabel *Label1 = nullptr;
    QPlainTextEdit *txtFindText = nullptr;
    QPushButton *btnFind = nullptr;
    QPushButton *btnStop = nullptr;
    QPushButton *btnCancel = nullptr;
    // A busy indicator with the counts, while a search runs.
    QProgressBar *Animate = nullptr;
    QLabel *lblProgress = nullptr;

    // The hits of the last search, in order, grouped by file or document.
    FoundHits Results;
    QString FindText;
    bool MatchCase = false;
    qint64 MatchCount = 0;

    bool isSearching() const;
    // Called before a document search so that the documents' texts are at hand.
    std::function<void()> showCodeView;

public slots:
    void btnFindClick();
    void btnStopClick();
    void reject() override;

signals:
    void firstHitFound(const QString &findText);
    // A search ended without a hit (its message follows).
    void nothingFound(const QString &findText);
    void hitsFound(const FoundHits &hits);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void optionClick();
    void setBusy(bool busy);
    void searchFinished(const SearchSummary &summary);

    DocumentList *m_documents = nullptr;
    SearchJob *m_job = nullptr;
};
