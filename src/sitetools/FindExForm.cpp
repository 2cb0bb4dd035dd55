/*
 * A dialog that collects a find text, a case option and a scope, starts a SearchJob on them and
 * passes its hits on. btnFindClick builds the request either from the folder controls or from the
 * open documents' texts, marks the dialog busy, and starts the job. Each hitsFound batch that has
 * hits is counted, appended to Results and emitted again; firstHitFound is emitted only for the
 * first such batch. The job's finished signal reaches searchFinished, which restores the buttons
 * and either accepts the dialog or reports that nothing was found. While isSearching holds, Find,
 * Close and closing the window do nothing.
 */
#include "sitetools/FindExForm.h"

#include "platform/Prompts.h"
#include "shell/DocumentList.h"
#include "shell/GeneralUtils.h"
#include "sitetools/FindInFiles.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

TfrmFindEx::TfrmFindEx(DocumentList *documents, QWidget *parent)
    : QDialog(parent), m_documents(documents), m_job(new SearchJob(this))
{
    setObjectName(QStringLiteral("frmFindEx"));
    setWindowTitle(QStringLiteral("Extended Find"));
    setAccessibleName(QStringLiteral("Extended Find"));

    Label1 = namedFindWidget(new QLabel(QStringLiteral("Fi&nd:"), this), "Label1", QStringLiteral("Find"));
    txtFindText = namedFindWidget(new QPlainTextEdit(this), "txtFindText", QStringLiteral("Find"));
    // Tab moves focus to the next control instead of inserting a tab into the find text.
    txtFindText->setTabChangesFocus(true);
    txtFindText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtFindText->setFixedHeight(60);
    // The filter lets eventFilter take plain Enter before the editor inserts a line break.
    txtFindText->installEventFilter(this);
    Label1->setBuddy(txtFindText);
    createFindWhere(this);

    btnFind = namedFindWidget(new QPushButton(QStringLiteral("&Find"), this), "btnFind", QStringLiteral("Find"));
    btnFind->setDefault(true);
    btnStop = namedFindWidget(new QPushButton(QStringLiteral("Sto&p"), this), "btnStop", QStringLiteral("Stop"));
    btnCancel = namedFindWidget(new QPushButton(QStringLiteral("Close"), this), "btnCancel", QStringLiteral("Close"));
    Animate = namedFindWidget(new QProgressBar(this), "Animate", QStringLiteral("Searching"));
    // A range of 0 to 0 makes Qt show a busy indicator instead of a percentage.
    Animate->setRange(0, 0);
    Animate->setTextVisible(false);
    // Its room is kept while it is hidden: a search starting or ending does not resize
    // the dialog (and have all of it laid out and painted again).
    QSizePolicy animatePolicy = Animate->sizePolicy();
    animatePolicy.setRetainSizeWhenHidden(true);
    Animate->setSizePolicy(animatePolicy);
    Animate->setVisible(false);
    lblProgress = namedFindWidget(new QLabel(this), "lblProgress", QStringLiteral("Search progress"));

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(btnFind);
    buttons->addWidget(btnStop);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    auto *left = new QVBoxLayout;
    left->addWidget(Label1);
    left->addWidget(txtFindText);
    left->addWidget(chkMatchCase);
    left->addWidget(grpFindWhere);
    left->addWidget(Animate);
    left->addWidget(lblProgress);
    auto *top = new QHBoxLayout(this);
    top->setContentsMargins(8, 8, 8, 8);
    top->addLayout(left, 1);
    top->addLayout(buttons);
    // The dialog is sized to its layout's size hint and cannot be resized by the user.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // FormCreate
    setInitialScope(m_documents && m_documents->DocumentsOpen());
    // Find stays off until text is typed; the textChanged handler below turns it on.
    btnFind->setEnabled(false);
    btnStop->setEnabled(false);
    // This brings the folder controls' enabled state in line with the initially checked option.
    optionClick();

    connect(txtFindText, &QPlainTextEdit::textChanged, this,
            [this] { btnFind->setEnabled(!txtFindText->toPlainText().isEmpty() && !isSearching()); });
    for (QRadioButton *option : {optCurrentDoc, optAllOpen, optInFolder})
        connect(option, &QRadioButton::toggled, this, [this] { optionClick(); });
    connect(btnBrowse, &QToolButton::clicked, this,
            [this] { browseForFolder(this, QStringLiteral("Find In Folder")); });
    connect(btnFind, &QPushButton::clicked, this, &TfrmFindEx::btnFindClick);
    connect(btnStop, &QPushButton::clicked, this, &TfrmFindEx::btnStopClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmFindEx::reject);

    connect(m_job, &SearchJob::hitsFound, this, [this](const FoundHits &found) {
        qint64 count = 0;
        for (const FileHits &file : found)
            count += file.positions.size();
        // Empty batches are ignored, so the first-hit and hit signals fire only when there are
        // hits.
        if (count == 0)
            return;
        // Tested before MatchCount grows; btnFindClick resets it, so this fires once per search.
        if (MatchCount == 0)
            emit firstHitFound(FindText);
        // The positions are shared with the receivers, not copied.
        Results.append(found);
        MatchCount += count;
        emit hitsFound(found);
    });
    connect(m_job, &SearchJob::progress, this, [this](int files, qint64 hits) {
        lblProgress->setText(QStringLiteral("%1 searched, %2 found").arg(files).arg(hits));
    });
    connect(m_job, &SearchJob::finished, this, &TfrmFindEx::searchFinished);
    // Find plays it: loaded while the search is typed in, not after the click.
    PrepareAppSound(QStringLiteral("searching.wav"));
}

TfrmFindEx::~TfrmFindEx() = default;

bool TfrmFindEx::isSearching() const
{
    // The enabled Stop button covers the time from setBusy(true) until searchFinished, even if the
    // job has not started running yet or has already stopped.
    return m_job->isRunning() || btnStop->isEnabled();
}

void TfrmFindEx::optionClick()
{
    const bool inFolder = optInFolder->isChecked();
    for (QWidget *w : folderControls())
        w->setEnabled(inFolder);
}

void TfrmFindEx::setBusy(bool busy)
{
    btnFind->setEnabled(!busy && !txtFindText->toPlainText().isEmpty());
    btnCancel->setEnabled(!busy);
    btnStop->setEnabled(busy);
    Animate->setVisible(busy);
}

bool TfrmFindEx::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the find text belongs to the dialog: it presses Find (the
    // default button) rather than breaking the line.
    if (watched == txtFindText && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // The keypad flag is masked out, so keypad Enter counts too; Enter with Shift or Ctrl
        // reaches the editor and breaks the line, which allows a multi-line find text.
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // QDialog handles Enter by pressing the default button, which is Find.
            keyPressEvent(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmFindEx::btnFindClick()
{
    if (isSearching() || txtFindText->toPlainText().isEmpty())
        return;
    PlayAppSound(QStringLiteral("searching.wav"));
    SearchRequest request;
    FindText = txtFindText->toPlainText();
    MatchCase = chkMatchCase->isChecked();
    MatchCount = 0;
    Results.clear();
    request.findText = FindText;
    request.matchCase = MatchCase;
    if (optInFolder->isChecked()) {
        // If the folder is refused, the dialog returns before becoming busy, so no search starts.
        if (!checkFolder(this))
            return;
        fillFolderRequest(request);
    } else if (m_documents && m_documents->DocumentsOpen()) {
        if (showCodeView)
            showCodeView();
        if (optCurrentDoc->isChecked()) {
            // A null record leaves the file name empty, but the document's text is still searched.
            const TDocumentRec *rec = m_documents->DocumentGet(-1);
            request.documents.append({rec ? rec->FileName : QString(), m_documents->DocumentGetTextOf(-1)});
        } else {
            for (int i = 0; i < m_documents->DocumentCount(); ++i) {
                const TDocumentRec *rec = m_documents->DocumentGet(i);
                request.documents.append({rec ? rec->FileName : QString(), m_documents->DocumentGetTextOf(i)});
            }
        }
    }
    lblProgress->clear();
    // Busy is set before start, so isSearching is already true when the job begins.
    setBusy(true);
    m_job->start(request);
}

void TfrmFindEx::btnStopClick()
{
    m_job->stop();
}

void TfrmFindEx::searchFinished(const SearchSummary &summary)
{
    setBusy(false);
    // The final counts come from the summary rather than from MatchCount.
    lblProgress->setText(QStringLiteral("%1 searched, %2 found").arg(summary.filesSearched).arg(summary.hits));
    if (!summary.error.isEmpty()) {
        // After an error the dialog stays open and is not accepted, even if some hits have
        // arrived.
        prompts().message(QString(), summary.error, PromptIcon::Error, PromptButtons::Ok, this);
        return;
    }
    if (MatchCount > 0) {
        // With hits, the dialog closes as accepted, and Results holds every batch that had hits.
        accept();
        return;
    }
    // nothingFound is emitted before the message box, which waits for the user.
    emit nothingFound(FindText);
    prompts().message(QString(), QStringLiteral("Search Complete. No results found."), PromptIcon::Information,
                      PromptButtons::Ok, this);
}

void TfrmFindEx::reject()
{
    // Closing waits for the search to be stopped first.
    if (isSearching())
        return;
    // Escape also goes through reject, so it too is ignored during a search.
    QDialog::reject();
}

void TfrmFindEx::closeEvent(QCloseEvent *event)
{
    if (isSearching()) {
        // Ignoring the event keeps the window open while a search is running.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
