/*
 * Runs the extended find-and-replace dialog over three scopes: the current document, all open
 * documents, or a folder. The first two drive the editor directly: PrepareSearchStart sets
 * SearchStart from the selection, a TextMatcher searches the editor's CR LF text, and matches
 * become 1-based selections, while NextDocument walks a snapshot of names taken by
 * LoadDocumentList. Folder replaces go to a SearchJob, and folderFinished reloads unedited tabs of
 * the files it changed. HasMatch, DocumentIndex, DocumentListLoaded and ReplacingAll carry a run
 * across button clicks; scopeChanged and findTextChanged reset them when the input changes.
 */
#include "sitetools/ReplaceExForm.h"

#include "core/TextCodec.h"
#include "platform/Prompts.h"
#include "shell/DocumentList.h"
#include "shell/SynMemo.h"
#include "shell/tsEditorConst.h"
#include "sitetools/FindEngine.h"
#include "sitetools/FindInFiles.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

QPlainTextEdit *memo(QWidget *parent, const char *name, const QString &accessible)
{
    auto *m = namedFindWidget(new QPlainTextEdit(parent), name, accessible);
    // Tab moves focus instead of inserting a tab, so a tab character cannot be typed into the find
    // or replace text.
    m->setTabChangesFocus(true);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m->setFixedHeight(50);
    return m;
}

// The replacement as the editor's text has it: every line break CR LF.
QString withEditorBreaks(const QString &text)
{
    // Each CR LF, lone CR or lone LF counts as one break, so "a\nb" and "a\rb" both become
    // "a\r\nb", the same breaks Text() joins lines with.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return text.split(breaks).join(QStringLiteral("\r\n"));
}

} // namespace

TfrmReplaceEx::TfrmReplaceEx(DocumentList *documents, TSynMemo *editor, QWidget *parent)
    : QDialog(parent), m_documents(documents), m_editor(editor), m_job(new SearchJob(this))
{
    setObjectName(QStringLiteral("frmReplaceEx"));
    setWindowTitle(QStringLiteral("Extended Find and Replace"));
    setAccessibleName(QStringLiteral("Extended Find and Replace"));

    Label1 = namedFindWidget(new QLabel(QStringLiteral("Fi&nd:"), this), "Label1", QStringLiteral("Find"));
    txtFindText = memo(this, "txtFindText", QStringLiteral("Find"));
    Label1->setBuddy(txtFindText);
    Label2 =
        namedFindWidget(new QLabel(QStringLiteral("Replace with:"), this), "Label2", QStringLiteral("Replace with"));
    Label2->setWordWrap(true);
    txtReplace = memo(this, "txtReplace", QStringLiteral("Replace with"));
    createFindWhere(this);
    // The warning sits inside the scope group and is enabled only for the folder scope.
    txtWarning = namedFindWidget(new QPlainTextEdit(grpFindWhere), "txtWarning", QStringLiteral("Warning"));
    txtWarning->setReadOnly(true);
    txtWarning->setPlainText(QStringLiteral("NOTE: When searching and replacing in folders, the file is \n"
                                            "modified without asking you each time.\n"
                                            "\n"
                                            "Make sure you backup these files first!"));
    QPalette warningColours = txtWarning->palette();
    warningColours.setColor(QPalette::Text, Qt::red);
    txtWarning->setPalette(warningColours);
    txtWarning->setFixedHeight(100);

    // Row 7 of the scope group's grid, spanning both columns.
    findWhereLayout->addWidget(txtWarning, 7, 0, 1, 2);

    btnFind =
        namedFindWidget(new QPushButton(QStringLiteral("&Find Next"), this), "btnFind", QStringLiteral("Find Next"));
    btnFind->setDefault(true);
    btnReplace =
        namedFindWidget(new QPushButton(QStringLiteral("&Replace"), this), "btnReplace", QStringLiteral("Replace"));
    btnReplaceAll = namedFindWidget(new QPushButton(QStringLiteral("Replace &All"), this), "btnReplaceAll",
                                    QStringLiteral("Replace All"));
    btnStop = namedFindWidget(new QPushButton(QStringLiteral("Sto&p"), this), "btnStop", QStringLiteral("Stop"));
    btnCancel = namedFindWidget(new QPushButton(QStringLiteral("Close"), this), "btnCancel", QStringLiteral("Close"));
    Animate = namedFindWidget(new QProgressBar(this), "Animate", QStringLiteral("Replacing"));
    // A 0..0 range makes the bar an indeterminate busy indicator; it is shown only while a folder
    // run is active.
    Animate->setRange(0, 0);
    Animate->setTextVisible(false);
    Animate->setVisible(false);
    lblProgress = namedFindWidget(new QLabel(this), "lblProgress", QStringLiteral("Replace progress"));

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {btnFind, btnReplace, btnReplaceAll, btnStop, btnCancel})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *left = new QVBoxLayout;
    left->addWidget(Label1);
    left->addWidget(txtFindText);
    left->addWidget(Label2);
    left->addWidget(txtReplace);
    left->addWidget(chkMatchCase);
    left->addWidget(grpFindWhere);
    left->addWidget(Animate);
    left->addWidget(lblProgress);
    auto *top = new QHBoxLayout(this);
    top->setContentsMargins(8, 8, 8, 8);
    top->addLayout(left, 1);
    top->addLayout(buttons);
    // The dialog keeps the size its layout asks for and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // FormCreate
    setInitialScope(m_documents && m_documents->DocumentsOpen());
    // scopeChanged sets the controls for the starting scope; Find and Replace All are then
    // switched off because the find box starts empty.
    scopeChanged();
    btnFind->setEnabled(false);
    btnReplaceAll->setEnabled(false);
    btnStop->setEnabled(false);

    connect(txtFindText, &QPlainTextEdit::textChanged, this, &TfrmReplaceEx::findTextChanged);
    // Editing the replacement also clears HasMatch, so Replace needs a fresh Find before it acts.
    connect(txtReplace, &QPlainTextEdit::textChanged, this, &TfrmReplaceEx::findTextChanged);
    for (QRadioButton *option : {optCurrentDoc, optAllOpen, optInFolder})
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            // toggled fires for the button turned off as well as the one turned on; reacting only
            // to the latter runs scopeChanged once per switch.
            if (on)
                scopeChanged();
        });
    connect(btnBrowse, &QToolButton::clicked, this,
            [this] { browseForFolder(this, QStringLiteral("Select Folder to Search In")); });
    connect(btnFind, &QPushButton::clicked, this, &TfrmReplaceEx::btnFindClick);
    connect(btnReplace, &QPushButton::clicked, this, &TfrmReplaceEx::btnReplaceClick);
    connect(btnReplaceAll, &QPushButton::clicked, this, &TfrmReplaceEx::btnReplaceAllClick);
    connect(btnStop, &QPushButton::clicked, this, &TfrmReplaceEx::btnStopClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmReplaceEx::reject);
    connect(m_job, &SearchJob::progress, this, [this](int files, qint64 replacements) {
        lblProgress->setText(QStringLiteral("%1 searched, %2 replaced").arg(files).arg(replacements));
    });
    connect(m_job, &SearchJob::finished, this, &TfrmReplaceEx::folderFinished);
}

TfrmReplaceEx::~TfrmReplaceEx() = default;

bool TfrmReplaceEx::isRunning() const
{
    // Stop is enabled in ReplaceInFolder before the job starts and cleared only in folderFinished,
    // so the dialog counts as busy for that whole span, not just while the job runs.
    return m_job->isRunning() || btnStop->isEnabled();
}

bool TfrmReplaceEx::inFolder() const
{
    return optInFolder->isChecked();
}

void TfrmReplaceEx::scopeChanged()
{
    // A scope change forgets the document list and any Replace All in progress; Replace stays off
    // until a match is found again.
    DocumentListLoaded = false;
    ReplacingAll = false;
    const bool folder = inFolder();
    for (QWidget *w : folderControls())
        w->setEnabled(folder);
    txtWarning->setEnabled(folder);
    const bool hasText = !txtFindText->toPlainText().isEmpty();
    btnReplaceAll->setEnabled(hasText);
    btnFind->setEnabled(!folder);
    btnReplace->setEnabled(false);
}

void TfrmReplaceEx::findTextChanged()
{
    HasMatch = false;
    // -1 makes the next NextDocument start at the first listed document.
    DocumentIndex = -1;
    const bool hasText = !txtFindText->toPlainText().isEmpty();
    btnFind->setEnabled(hasText && !inFolder());
    btnReplaceAll->setEnabled(hasText);
    btnReplace->setEnabled(false);
}

void TfrmReplaceEx::showCodeView()
{
    // Page 0 is the code view; the switch happens only when a callback was given and the active
    // document is not already there.
    if (selectViewPage && !(m_documents && m_documents->DocumentInCodeView()))
        selectViewPage(0);
}

void TfrmReplaceEx::LoadDocumentList()
{
    // A snapshot of file names; later steps look each name up again, so a tab moved in between is
    // still found by name.
    DocumentNames.clear();
    if (!m_documents)
        return;
    for (int i = 0; i < m_documents->DocumentCount(); ++i)
        DocumentNames.append(m_documents->DocumentGet(i)->FileName);
}

void TfrmReplaceEx::PrepareSearchStart()
{
    // Positions are 1-based. Before any match the search starts at the top; with a match still
    // selected it starts past the selection so the same text is not found twice; a match with an
    // empty selection, as Replace leaves it, continues from the caret.
    if (!HasMatch) {
        m_editor->setSelStart(1);
        m_editor->setSelLength(0);
    } else if (m_editor->SelLength() > 0) {
        m_editor->setSelStart(m_editor->SelStart() + m_editor->SelLength());
        m_editor->setSelLength(0);
    }
    SearchStart = m_editor->SelStart();
}

bool TfrmReplaceEx::FindNextInDocument()
{
    if (!m_documents || !m_documents->DocumentsOpen())
        return false;
    showCodeView();
    PrepareSearchStart();
    const QString text = m_editor->Text();
    const TextMatcher matcher(txtFindText->toPlainText(), chkMatchCase->isChecked());
    // Text() joins lines with CR LF, so index + 1 is the selection position.
    const TextMatcher::Match m = matcher.find(text, SearchStart - 1);
    if (m.found()) {
        m_editor->setSelStart(int(m.index + 1));
        m_editor->setSelLength(int(m.length));
        HasMatch = true;
    } else {
        // The not-found message is for the current-document scope only; the all-open scope moves
        // on below instead, and Replace All stays silent.
        if (optCurrentDoc->isChecked() && !ReplacingAll)
            prompts().message(QString(), QStringLiteral("Search String not found."), PromptIcon::None,
                              PromptButtons::Ok, this);
        HasMatch = false;
    }
    btnReplace->setEnabled(m.found());
    btnReplaceAll->setEnabled(m.found());
    // NextDocument searches the next document, which can come back here, so misses recurse through
    // the list once per document until a match or the end.
    if (!m.found() && !ReplacingAll && optAllOpen->isChecked())
        NextDocument();
    return m.found();
}

bool TfrmReplaceEx::NextDocument()
{
    ++DocumentIndex;
    // Past the last document the index resets so a later run starts over; outside Replace All the
    // user is told and Replace All is enabled again.
    if (DocumentIndex >= DocumentNames.size()) {
        DocumentIndex = -1;
        if (ReplacingAll)
            return false;
        prompts().message(QString(), QStringLiteral("No more search occurrences found."), PromptIcon::None,
                          PromptButtons::Ok, this);
        btnReplaceAll->setEnabled(true);
        return false;
    }
    const int tab = m_documents->DocumentIndexOf(DocumentNames.at(DocumentIndex));
    // The tab is found by name; if the name is no longer open, the list position is used as a tab
    // index.
    m_documents->DocumentSetActive(tab >= 0 ? tab : DocumentIndex);
    if (selectViewPage)
        selectViewPage(0);
    m_editor->setSelStart(1);
    m_editor->setSelLength(0);
    HasMatch = false;
    // During Replace All the document is only activated; the caller does the replacing.
    if (!ReplacingAll)
        FindNextInDocument();
    return true;
}

void TfrmReplaceEx::btnFindClick()
{
    if (inFolder() || txtFindText->toPlainText().isEmpty())
        return;
    if (optCurrentDoc->isChecked()) {
        FindNextInDocument();
    } else if (DocumentListLoaded) {
        FindNextInDocument();
    } else {
        DocumentListLoaded = true;
        LoadDocumentList();
        NextDocument();
    }
}

void TfrmReplaceEx::btnReplaceClick()
{
    if (inFolder() || !HasMatch)
        return;
    const int s = m_editor->SelStart();
    const QString replacement = withEditorBreaks(txtReplace->toPlainText());
    m_editor->setSelText(replacement);
    // The caret lands just after the inserted text, e.g. a match at 10 replaced by "abc" leaves it
    // at 13.
    m_editor->setSelStart(s + int(replacement.size()));
    m_editor->setSelLength(0);
    // HasMatch stays on with nothing selected: the next search starts at the caret.
    if (!ReplacingAll)
        FindNextInDocument();
}

qsizetype TfrmReplaceEx::replaceRestOfActiveDocument()
{
    showCodeView();
    PrepareSearchStart();
    const QString text = m_editor->Text();
    const TextMatcher matcher(txtFindText->toPlainText(), chkMatchCase->isChecked());
    const QString replacement = withEditorBreaks(txtReplace->toPlainText());
    // Only text from the search start on is replaced, so matches before the caret or before the
    // end of the current selection are left alone.
    const qsizetype start = SearchStart - 1;
    // One edit for the whole stretch from the first to the last match: no copy
    // of the text per occurrence, and one undo step.
    QString out;
    // copied is the index up to which text has been moved into out, and first is the first match,
    // where the single edit begins.
    qsizetype copied = -1;
    qsizetype from = start;
    qsizetype first = -1;
    qsizetype count = 0;
    for (;;) {
        const TextMatcher::Match m = matcher.find(text, from);
        if (!m.found())
            break;
        if (first < 0) {
            first = m.index;
            copied = m.index;
        }
        out.append(QStringView(text).mid(copied, m.index - copied));
        out.append(replacement);
        copied = m.index + m.length;
        // After an empty match the search moves one character on; otherwise it would find the same
        // empty match forever.
        from = copied + (m.length == 0 ? 1 : 0);
        ++count;
    }
    HasMatch = false;
    if (first < 0)
        return 0;
    // Example: in "a-b-c", replacing "-" with "+" from index 0, first is 1 and copied ends at 4,
    // so the selection at 2 of length 3 ("-b-") becomes "+b+" and 2 is returned.
    m_editor->BeginUndoGroup();
    m_editor->setSelStart(int(first + 1));
    m_editor->setSelLength(int(copied - first));
    m_editor->setSelText(out);
    m_editor->setSelStart(int(first + 1 + out.size()));
    m_editor->setSelLength(0);
    m_editor->EndUndoGroup();
    // SearchStart follows the caret after the edit; HasMatch was cleared above, so no selected
    // match is assumed.
    SearchStart = m_editor->SelStart();
    return count;
}

void TfrmReplaceEx::btnReplaceAllClick()
{
    if (txtFindText->toPlainText().isEmpty())
        return;
    if (inFolder()) {
        ReplaceInFolder();
        return;
    }
    if (!m_documents || !m_documents->DocumentsOpen())
        return;
    ReplacingAll = true;
    // A first Replace All in the all-open scope loads the list and activates the first document
    // without searching, because ReplacingAll is already set.
    if (optAllOpen->isChecked() && !DocumentListLoaded) {
        DocumentListLoaded = true;
        LoadDocumentList();
        NextDocument();
    }
    // The active document is edited through the editor from the search start, as one undo step.
    qsizetype replaced = replaceRestOfActiveDocument();
    if (optAllOpen->isChecked()) {
        ++DocumentIndex;
        if (DocumentIndex >= DocumentNames.size()) {
            DocumentIndex = -1;
            btnReplaceAll->setEnabled(false);
        } else {
            const TextMatcher matcher(txtFindText->toPlainText(), chkMatchCase->isChecked());
            const QString replacement = withEditorBreaks(txtReplace->toPlainText());
            // The documents after the active one in the list change only in their stored text,
            // without being activated; names no longer open are skipped, and documents earlier in
            // the list are not revisited.
            for (int k = DocumentIndex; k < DocumentNames.size(); ++k) {
                const int index = m_documents->DocumentIndexOf(DocumentNames.at(k));
                if (index < 0)
                    continue;
                qsizetype count = 0;
                const QString text = m_documents->DocumentGetTextOf(index);
                const QString newText = matcher.replaceAll(text, replacement, &count);
                replaced += count;
                // Only a document whose text actually changed gets new stored text and a refreshed
                // tab caption.
                if (count > 0 && newText != text) {
                    m_documents->DocumentSetStoredText(index, newText);
                    m_documents->DocumentUpdateTabCaption(index);
                }
            }
        }
    }
    ReplacingAll = false;
    // The total covers the active document and the others, and is reported even when it is 0.
    prompts().message(QString(),
                      QStringLiteral("No more occurrences found.\n\nReplacements made: %1.").arg(replaced),
                      PromptIcon::None, PromptButtons::Ok, this);
}

void TfrmReplaceEx::ReplaceInFolder()
{
    if (isRunning())
        return;
    // Find and Close are disabled and Stop enabled before the folder is checked, so isRunning
    // already holds; a failed check goes through folderFinished with an empty summary to restore
    // the buttons.
    ChangedFiles = 0;
    btnFind->setEnabled(false);
    btnCancel->setEnabled(false);
    btnStop->setEnabled(true);
    Animate->setVisible(true);
    lblProgress->clear();
    if (!checkFolder(this)) {
        folderFinished(SearchSummary());
        return;
    }
    SearchRequest request;
    request.findText = txtFindText->toPlainText();
    request.matchCase = chkMatchCase->isChecked();
    request.replace = true;
    request.replacement = txtReplace->toPlainText();
    fillFolderRequest(request);
    // A file open with unsaved edits is not rewritten under the editor.
    if (m_documents) {
        // Modified, titled tabs are passed by canonical path, the same form folderFinished uses to
        // pair changed files with tabs.
        for (int i = 0; i < m_documents->DocumentCount(); ++i) {
            const TDocumentRec *rec = m_documents->DocumentGet(i);
            if (rec && !rec->Untitled && m_documents->DocumentIsModified(i))
                request.keepFiles.insert(QFileInfo(rec->FileName).canonicalFilePath());
        }
    }
    m_job->start(request);
}

void TfrmReplaceEx::btnStopClick()
{
    m_job->stop();
}

void TfrmReplaceEx::folderFinished(const SearchSummary &summary)
{
    ChangedFiles = int(summary.changedFiles.size());
    // Unedited tabs of rewritten files take the new text, so that saving them
    // cannot bring the old text back.
    if (m_documents) {
        for (const QString &path : summary.changedFiles) {
            const QString canonical = QFileInfo(path).canonicalFilePath();
            for (int i = 0; i < m_documents->DocumentCount(); ++i) {
                TDocumentRec *rec = m_documents->DocumentGet(i);
                // Untitled tabs, tabs of other files and tabs with unsaved edits are left alone;
                // the last of these were kept out of the run through keepFiles.
                if (!rec || rec->Untitled || QFileInfo(rec->FileName).canonicalFilePath() != canonical ||
                    m_documents->DocumentIsModified(i))
                    continue;
                // The active tab takes the text at once; another one when it is next shown.
                m_documents->DocumentReload(i, false);
            }
        }
    }
    btnFind->setEnabled(!inFolder() && !txtFindText->toPlainText().isEmpty());
    btnCancel->setEnabled(true);
    btnStop->setEnabled(false);
    Animate->setVisible(false);
    // A run error is shown first, then the summary with the file count and any files that were
    // left unchanged.
    if (!summary.error.isEmpty())
        prompts().message(QString(), summary.error, PromptIcon::Error, PromptButtons::Ok, this);
    QString text = QStringLiteral("Search and Replace Complete.\n\nReplacements made in %1 File(s).").arg(ChangedFiles);
    if (!summary.problems.isEmpty())
        text += QStringLiteral("\n\nThese files were left as they were:\n") + summary.problems.join(QLatin1Char('\n'));
    prompts().message(QString(), text, PromptIcon::Information, PromptButtons::Ok, this);
    emit folderRunFinished(summary);
}

void TfrmReplaceEx::reject()
{
    // While a folder run is busy, Escape and Close do nothing; closeEvent below blocks the
    // window's close button the same way.
    if (isRunning())
        return;
    QDialog::reject();
}

void TfrmReplaceEx::closeEvent(QCloseEvent *event)
{
    if (isRunning()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void ExecuteReplaceInFiles(const QString &findText, DocumentList *documents, TSynMemo *editor, QWidget *owner,
                           const std::function<void(int)> &selectViewPage)
{
    const bool open = documents && documents->DocumentsOpen();
    // Word wrap is turned off only when documents are open and the editor had it on, and turned
    // back on only in that same case.
    const bool wrapWasOn = open && editor && editor->WordWrap();
    if (wrapWasOn)
        editor->setWordWrap(false);
    {
        // The inner block destroys the form before word wrap is restored.
        TfrmReplaceEx form(documents, editor, owner);
        form.selectViewPage = selectViewPage;
        form.txtFolder->setText(CurrentWorkingFolder());
        // The find text is prefilled only when documents are open; the folder always starts at the
        // current working folder.
        if (open)
            form.txtFindText->setPlainText(findText);
        form.exec();
    }
    if (wrapWasOn)
        editor->setWordWrap(true);
}
