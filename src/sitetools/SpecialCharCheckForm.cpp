/*
 * Runs the check as a state machine driven by the buttons. start copies the editor's text once,
 * advance scans it one code point at a time against m_rowsOf, and offerNextRow selects a match in
 * the editor and waits in Waiting for Replace or Ignore. Replace writes the entity and re-reads
 * the text, while Ignore offers the same character's next row or steps past it. finish ends in
 * Finished or Aborted and relabels Cancel as Close, so a later click on it closes the dialog.
 */
#include "sitetools/SpecialCharCheckForm.h"

#include "authoring/DialogSupport.h"
#include "platform/AppPaths.h"
#include "shell/SynMemo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace
{

// A high surrogate followed by a low one is joined into one code point of length 2; any other
// unit, a lone surrogate included, counts alone with length 1.
char32_t codePointAt(const QString &text, qsizetype i, qsizetype *length)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        *length = 2;
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    }
    *length = 1;
    return c.unicode();
}

// Only a row's first code point keys the lookup, so a longer character is matched on that code
// point alone.
char32_t firstCodePoint(const QString &s)
{
    if (s.isEmpty())
        return 0;
    qsizetype length = 0;
    return codePointAt(s, 0, &length);
}

const QString kChecking = QStringLiteral("Checking...");

} // namespace

TfrmSpecialCharCheck::TfrmSpecialCharCheck(TSynMemo *editor, const QList<SpecialCharRow> &rows, QWidget *owner)
    : QDialog(owner), m_editor(editor), m_rows(rows)
{
    setObjectName(QStringLiteral("frmSpecialCharCheck"));
    setWindowTitle(QStringLiteral("Checking for Special Characters"));
    setAccessibleName(windowTitle());
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    // Rows missing a character or an entity are left out; rows sharing a first code point are
    // queued under it in file order and offered one after another.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (!m_rows[i].character.isEmpty() && !m_rows[i].entity.isEmpty())
            m_rowsOf[firstCodePoint(m_rows[i].character)].append(i);
    }

    auto *layout = new QVBoxLayout(this);
    lblPrompt = new QLabel(kChecking, this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    lblPrompt->setAccessibleName(QStringLiteral("Prompt"));
    lblPrompt->setTextFormat(Qt::PlainText); // an entity's "&" is shown as it is
    lblPrompt->setWordWrap(true);
    lblPrompt->setMinimumWidth(360);
    layout->addWidget(lblPrompt);

    StatusBar = new QProgressBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setAccessibleName(QStringLiteral("Progress"));
    // A 0..0 range shows a busy bar until start sets the text length as the maximum.
    StatusBar->setRange(0, 0);
    StatusBar->setValue(0);
    StatusBar->setTextVisible(false);
    layout->addWidget(StatusBar);

    auto *row = new QHBoxLayout;
    btnReplace = new QPushButton(QStringLiteral("&Replace"), this);
    btnReplace->setObjectName(QStringLiteral("btnReplace"));
    btnReplace->setAccessibleName(QStringLiteral("Replace"));
    btnIgnore = new QPushButton(QStringLiteral("&Ignore"), this);
    btnIgnore->setObjectName(QStringLiteral("btnIgnore"));
    btnIgnore->setAccessibleName(QStringLiteral("Ignore"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAccessibleName(QStringLiteral("Cancel"));
    for (QPushButton *b : {btnReplace, btnIgnore, btnCancel}) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    layout->addLayout(row);
    setAnswering(false);

    connect(btnReplace, &QPushButton::clicked, this, &TfrmSpecialCharCheck::replaceClicked);
    connect(btnIgnore, &QPushButton::clicked, this, &TfrmSpecialCharCheck::ignoreClicked);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmSpecialCharCheck::cancelClicked);
}

void TfrmSpecialCharCheck::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show queues the walk, since later shows find the state past Idle. The
    // zero-delay timer lets the dialog appear before the first selection is made.
    if (m_state == State::Idle)
        QTimer::singleShot(0, this, &TfrmSpecialCharCheck::start);
}

void TfrmSpecialCharCheck::setAnswering(bool on)
{
    btnReplace->setEnabled(on);
    btnIgnore->setEnabled(on);
}

void TfrmSpecialCharCheck::start()
{
    if (m_state != State::Idle)
        return;
    m_state = State::Running;
    // A missing editor ends the check as finished, not aborted.
    if (!m_editor) {
        finish(false);
        return;
    }
    m_text = m_editor->Text();
    // The progress bar takes int, so a longer text is capped at INT_MAX.
    StatusBar->setRange(0, int(std::min<qsizetype>(m_text.size(), INT_MAX)));
    m_pos = 0;
    advance();
}

void TfrmSpecialCharCheck::advance()
{
    while (m_pos < m_text.size()) {
        qsizetype length = 1;
        const char32_t c = codePointAt(m_text, m_pos, &length);
        const auto found = m_rowsOf.constFind(c);
        if (found != m_rowsOf.constEnd()) {
            m_charLength = length;
            m_pendingRows = found.value();
            offerNextRow();
            return;
        }
        m_pos += length;
    }
    StatusBar->setValue(StatusBar->maximum());
    finish(false);
}

void TfrmSpecialCharCheck::offerNextRow()
{
    if (m_pendingRows.isEmpty()) {
        // Every row of this character was ignored, so the walk steps over it and scans on.
        m_pos += m_charLength;
        advance();
        return;
    }
    // The editor was destroyed while the dialog waited, so the walk ends as aborted.
    if (!m_editor) {
        finish(true);
        return;
    }
    m_currentRow = m_pendingRows.takeFirst();
    const SpecialCharRow &row = m_rows[m_currentRow];
    const QString character = m_text.mid(m_pos, m_charLength);
    StatusBar->setValue(int(std::min<qsizetype>(m_pos + 1, StatusBar->maximum())));
    // The selection start is passed as m_pos + 1, so string index 0 is selection start 1.
    m_editor->setSelStart(int(m_pos + 1));
    m_editor->setSelLength(int(m_charLength));
    lblPrompt->setText(QStringLiteral("The character \"") + character +
                       QStringLiteral("\" should be replaced with \"") + row.entity + QStringLiteral("\""));
    m_state = State::Waiting;
    setAnswering(true);
    emit offered(character, row.entity);
}

void TfrmSpecialCharCheck::replaceClicked()
{
    if (m_state != State::Waiting || !m_editor)
        return;
    const QString entity = m_rows[m_currentRow].entity;
    m_editor->setSelText(entity);
    // The entity changes the text's length, so the walk's copy and the bar's maximum are refreshed
    // before m_pos skips the entity. For example, a character at 5 replaced by "&amp;" moves the
    // scan to 10.
    m_text = m_editor->Text();
    StatusBar->setMaximum(int(std::min<qsizetype>(m_text.size(), INT_MAX)));
    // The character is gone: its other rows no longer apply, and the entity just written
    // is plain text that must not be offered again.
    m_pendingRows.clear();
    m_pos += entity.size();
    m_charLength = 0;
    lblPrompt->setText(kChecking);
    setAnswering(false);
    m_state = State::Running;
    advance();
}

void TfrmSpecialCharCheck::ignoreClicked()
{
    if (m_state != State::Waiting)
        return;
    lblPrompt->setText(kChecking);
    setAnswering(false);
    m_state = State::Running;
    offerNextRow();
}

void TfrmSpecialCharCheck::cancelClicked()
{
    // During the walk Cancel aborts but keeps the dialog open on "Check Aborted!"; once the walk
    // has ended the button reads Close and closes the dialog.
    if (m_state == State::Running || m_state == State::Waiting)
        finish(true);
    else
        QDialog::reject();
}

void TfrmSpecialCharCheck::reject()
{
    // Closing the window while the walk runs cancels it first.
    if (m_state == State::Running || m_state == State::Waiting)
        finish(true);
    QDialog::reject();
}

void TfrmSpecialCharCheck::finish(bool aborted)
{
    m_state = aborted ? State::Aborted : State::Finished;
    setAnswering(false);
    m_pendingRows.clear();
    lblPrompt->setText(aborted ? QStringLiteral("Check Aborted!") : QStringLiteral("Finished!"));
    btnCancel->setText(QStringLiteral("Close"));
    btnCancel->setAccessibleName(QStringLiteral("Close"));
    emit finished(aborted);
}

bool ExecuteSpecialCharCheck(TSynMemo *editor)
{
    // The table is read from specchar.dat in the data folder, and FormHolder holds the dialog for
    // the modal run.
    const QList<SpecialCharRow> rows = ReadSpecialCharRows(AppPaths::dataFolder() + QStringLiteral("/specchar.dat"));
    FormHolder<TfrmSpecialCharCheck> form(new TfrmSpecialCharCheck(editor, rows, DialogSupport::dialogOwner()));
    form->exec();
    return false;
}
