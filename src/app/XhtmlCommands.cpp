/*
 * Adds the XHTML conversion command. The command runs the active document through the converter,
 * lists the converter's messages with icons and puts the converted text in the output pane, then
 * offers to copy it over the source. XhtmlConversion is made once per window and parented to it,
 * and remembers the converted document by its id. Copying and jumping to a message first bring
 * that document forward in the code view. The copy button is re-checked whenever the document
 * count or the active document changes.
 */
#include "app/XhtmlCommands.h"

#include "app/tsEditorForm.h"
#include "platform/AppPaths.h"
#include "platform/Prompts.h"
#include "shell/DocumentList.h"
#include "shell/SynMemo.h"
#include "sitetools/XhtmlConvert.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>

namespace
{
constexpr int ConvertToXhtmlCode = 21011;
// Pages of the result pane, passed to ShowResultPane.
constexpr int MessagesPage = 1;
constexpr int ConversionOutputPage = 2;
// Each message's line and column are stored on column 0 of its row for the double-click handler.
constexpr int RowRole = Qt::UserRole;
constexpr int ColumnRole = Qt::UserRole + 1;

QIcon messageImage(int index)
{
    static const QStyle::StandardPixmap pictures[] = {QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning,
                                                      QStyle::SP_MessageBoxCritical, QStyle::SP_BrowserStop,
                                                      QStyle::SP_FileDialogDetailedView};
    // Indexes outside 0 to 4 are clamped, so 7 gives the last picture and -1 the first.
    return QApplication::style()->standardIcon(pictures[qBound(0, index, 4)]);
}

// Keeps the conversion's state: which document was converted (by its identity, so that a
// Save As meanwhile still finds it) and the copy button's readiness.
class XhtmlConversion : public QObject
{
public:
    explicit XhtmlConversion(TfrmTSEditor &window) : QObject(&window), m_window(window) {}

    void ConvertToXHTML();
    void btnTidyCopyClick();
    void lvTidyDblClick(QTreeWidgetItem *item);
    // The copy button has work only while the converted document is open and output exists.
    void refreshCopyButton();

private:
    // Makes the converted document the active one in the code view; false when it is closed.
    bool showConvertedDocument();
    // The converted document's index in the list, found by id; -1 when nothing was converted or
    // the document was closed.
    int convertedIndex() const;

    TfrmTSEditor &m_window;
    quint64 m_convertedId = 0;
    int m_tabSize = 8; // libtidy's tab width for the columns of the messages
};

int XhtmlConversion::convertedIndex() const
{
    DocumentList *documents = m_window.documents();
    if (!documents || m_convertedId == 0)
        return -1;
    for (int i = 0; i < documents->DocumentCount(); ++i) {
        const TDocumentRec *rec = documents->DocumentGet(i);
        if (rec && rec->Id == m_convertedId)
            return i;
    }
    return -1;
}

void XhtmlConversion::refreshCopyButton()
{
    const int index = convertedIndex();
    // The document was converted but is now gone, so its output is cleared and the id reset. While
    // it stays open, ConvertedFileName follows its current name, for example after a Save As.
    if (index < 0 && m_convertedId != 0) {
        // The converted document was closed: its output goes with it.
        m_convertedId = 0;
        m_window.lvTidy->clear();
        m_window.memoTidy->clear();
    } else if (index >= 0) {
        m_window.ConvertedFileName = m_window.documents()->DocumentGet(index)->FileName;
    }
    // This only ever disables the button; when output is ready, the button is merely marked as not
    // inert.
    const bool ready = index >= 0 && !m_window.memoTidy->toPlainText().isEmpty();
    m_window.btnTidyCopy->setProperty(InertButtonProperty, !ready);
    if (!ready)
        m_window.btnTidyCopy->setEnabled(false);
}

bool XhtmlConversion::showConvertedDocument()
{
    const int index = convertedIndex();
    DocumentList *documents = m_window.documents();
    if (index < 0 || !documents)
        return false;
    // Activating the document and changing the page can each start a view switch that may be
    // refused, so the result is checked afterwards. The result is false unless the converted
    // document ended up active in the code view.
    if (documents->TabBar()->currentIndex() != index)
        documents->DocumentSetActive(index);
    if (m_window.pcEditor->currentWidget() != m_window.tsEditHTML)
        m_window.pcEditor->setCurrentWidget(m_window.tsEditHTML);
    const TDocumentRec *active = documents->DocumentGet(-1);
    return active && active->Id == m_convertedId && documents->ActiveView() == DocumentList::CodeView;
}

void XhtmlConversion::ConvertToXHTML()
{
    DocumentList *documents = m_window.documents();
    if (!documents || !documents->DocumentsOpen())
        return;
    // Old output is cleared and the output page shown before the conversion runs.
    m_window.lvTidy->clear();
    m_window.memoTidy->clear();
    m_window.ShowResultPane(ConversionOutputPage);
    const TDocumentRec *rec = documents->DocumentGet(-1);
    m_convertedId = rec->Id;
    m_window.ConvertedFileName = rec->FileName;

    const QString options = XhtmlConvert::OptionsFile();
    // A missing options file is reported, but the conversion still runs with the empty name.
    if (options.isEmpty())
        prompts().message(QString(),
                          QStringLiteral("Cannot find configuration file: \n\n") + AppPaths::programFolder() +
                              QStringLiteral("/XHTML.tdy"),
                          PromptIcon::None, PromptButtons::Ok, &m_window);
    const XhtmlConvert::Result result = XhtmlConvert::Convert(documents->DocumentGetText(), options, rec->FileName);
    // The converter's tab width is kept for mapping message columns on double-click.
    m_tabSize = result.tabSize;
    for (const XhtmlConvert::Message &message : result.messages) {
        auto *row = new QTreeWidgetItem(m_window.lvTidy);
        // A line or column of 0 or less shows as a blank cell; the raw value is still stored on
        // the row.
        row->setText(0, message.line > 0 ? QString::number(message.line) : QString());
        row->setText(1, message.column > 0 ? QString::number(message.column) : QString());
        row->setText(2, message.text);
        row->setData(0, RowRole, message.line);
        row->setData(0, ColumnRole, message.column);
        row->setIcon(0, messageImage(XhtmlConvert::ImageIndexForLevel(message.level)));
    }
    // On failure the output stays empty, so refreshCopyButton disables the copy button, and the
    // messages page is shown.
    if (!result.converted) {
        refreshCopyButton();
        m_window.ShowResultPane(MessagesPage);
        prompts().message(QStringLiteral("Conversion Failed"),
                          QStringLiteral("The page could not be converted to XHTML.\n\n"
                                         "The reasons are on the Messages tab below."),
                          PromptIcon::Error, PromptButtons::Ok, &m_window);
        return;
    }
    m_window.memoTidy->setPlainText(result.text);
    refreshCopyButton();
    m_window.UpdateCommandStates();
    const PromptAnswer answer = prompts().message(
        QStringLiteral("Copy Code?"),
        QStringLiteral("XHTML Conversion complete.  Would you like to replace the current source code with the "
                       "converted source code?"),
        PromptIcon::Information, PromptButtons::YesNo, &m_window);
    // Yes copies at once through the same path as the copy button.
    if (answer == PromptAnswer::Yes)
        btnTidyCopyClick();
    else
        prompts().message(QStringLiteral("Conversion Complete"),
                          QStringLiteral("Your converted XHTML code is on the Conversion Output tab below."),
                          PromptIcon::Information, PromptButtons::Ok, &m_window);
}

void XhtmlConversion::btnTidyCopyClick()
{
    const QString converted = m_window.memoTidy->toPlainText();
    // Nothing happens when there is no output, or when the converted document cannot be brought
    // forward in the code view. The replacement is one undo step, and the caret ends at the start
    // with nothing selected.
    if (converted.isEmpty() || !showConvertedDocument())
        return;
    TSynMemo *editor = m_window.SynEditor;
    editor->BeginUndoGroup();
    editor->SelectAll();
    editor->setSelText(converted);
    editor->setSelStart(1);
    editor->setSelLength(0);
    editor->EndUndoGroup();
    m_window.UpdateCommandStates();
    m_window.FocusEditor();
}

void XhtmlConversion::lvTidyDblClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const int line = item->data(0, RowRole).toInt();
    const int column = item->data(0, ColumnRole).toInt();
    if (line < 1 || !showConvertedDocument())
        return;
    // libtidy counted the tabs before the column as blanks up to their tab stops.
    const QString lineText = m_window.SynEditor->Editor()->text(line - 1);
    m_window.SynEditor->SetCaretPos(XhtmlConvert::CharacterColumn(lineText, qMax(1, column), m_tabSize), line);
    m_window.FocusEditor();
}
} // namespace

void RegisterXhtmlCommands(TfrmTSEditor &window)
{
    // Parented to the window; every connection below uses it as context, so the connections end
    // with it.
    auto *conversion = new XhtmlConversion(window);
    window.dispatcher().registerHandler(ConvertToXhtmlCode,
                                        [conversion](const CommandInvocation &) { conversion->ConvertToXHTML(); });
    QObject::connect(window.btnTidyCopy, &QPushButton::clicked, conversion,
                     [conversion] { conversion->btnTidyCopyClick(); });
    QObject::connect(window.lvTidy, &QTreeWidget::itemDoubleClicked, conversion,
                     [conversion](QTreeWidgetItem *item) { conversion->lvTidyDblClick(item); });
    if (DocumentList *documents = window.documents()) {
        // A count change catches the converted document being closed; an activation change keeps
        // its file name and the copy button current.
        QObject::connect(documents, &DocumentList::documentCountChanged, conversion,
                         [conversion] { conversion->refreshCopyButton(); });
        QObject::connect(documents, &DocumentList::activeDocumentChanged, conversion,
                         [conversion] { conversion->refreshCopyButton(); });
    }
}
