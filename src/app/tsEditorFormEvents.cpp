// The window's keys, dropped files and drags, the code editor's events, the command
// states, the status bar and the debug log.

#include "app/SidePanelLists.h"
#include "app/ViewController.h"
#include "app/tsEditorForm.h"
#include "core/MaskUtils.h"
#include "design/ProfDHTMLEditUtils.h"
#include "platform/Prompts.h"
#include "platform/VisualEditor.h"
#include "shell/DocumentList.h"
#include "shell/EditorKeys.h"
#include "shell/EditorSettings.h"
#include "shell/PanelDrag.h"
#include "shell/ScintillaLineIndex.h"
#include "shell/SmallPrompts.h"
#include "shell/SynEditUtil.h"
#include "shell/SynMemo.h"
#include "shell/tsEditorConst.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

namespace
{

const char ProgramMasks[] = "*.exe;*.dll;*.vxd;*.pif;*.cpl;*.drv;*.scr;*.sys;";

// The masks of files that open as documents. The lists are joined with a separator of
// their own, since a list need not end with one (empty masks are skipped).
QString documentMasks()
{
    return HTMLFileMasks + QLatin1Char(';') + ServerFileMasks + QLatin1Char(';') + TextFileMasks +
           QStringLiteral(";*.tlp;");
}

QStringList droppedFiles(const QMimeData *data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

} // namespace

// ---- Keys ------------------------------------------------------------------------------

bool TfrmTSEditor::itemEnabled(const QString &name) const
{
    const QAction *item = m_bars.action(name);
    return item && item->isEnabled();
}

void TfrmTSEditor::reserveWindowKeys()
{
    // The code editor's own bindings for keys of the bars or of the window would win over
    // them (Ctrl+Shift+L would delete the line instead of lowering its case).
    QList<QKeySequence> keys = windowKeySequences();
    for (const QAction *action : std::as_const(m_bars.actions))
        for (const QKeySequence &sequence : action->shortcuts()) {
            keys << sequence;
            m_commandKeys.insert(sequence[0].toCombined());
        }
    SynEditor->reserveKeys(keys);
}

bool TfrmTSEditor::isCommandKey(const QKeyEvent *event) const
{
    const int combined = QKeyCombination(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key())).toCombined();
    return m_commandKeys.contains(combined);
}

bool TfrmTSEditor::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The whole program follows the Ctrl key (the code editor's own key events refine it).
        CtrlDown = type == QEvent::KeyPress && key->key() == Qt::Key_Control;
        auto *widget = qobject_cast<QWidget *>(watched);
        // Only keys meant for this window, each seen once (not again as it travels up).
        QWidget *focus = QApplication::focusWidget();
        if (widget && widget->window() == this && (widget == focus || (!focus && widget == this))) {
            const bool consumed = type == QEvent::KeyPress ? FormKeyDown(key) : FormKeyUp(key);
            if (consumed)
                return true;
        }
    } else if (watched == pcMain && pcMain) {
        if (type == QEvent::MouseMove) {
            pcMainMouseMove(static_cast<QMouseEvent *>(event)->position().toPoint());
        } else if (type == QEvent::MouseButtonRelease) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            pcMainMouseUp(mouse->position().toPoint(), mouse->button());
        } else if (type == QEvent::FocusOut || type == QEvent::Leave) {
            pcMainMouseMove(QPoint(-1, -1));
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TfrmTSEditor::FormKeyDown(QKeyEvent *event)
{
    const bool codeView = m_documents && m_documents->DocumentsOpen() && pcEditor->currentWidget() == tsEditHTML;
    const KeyContext context{codeView, itemEnabled(QStringLiteral("miCopy")), itemEnabled(QStringLiteral("miPaste")),
                             itemEnabled(QStringLiteral("miCut"))};
    const KeyOutcome outcome = keyDownCommand(event->key(), event->modifiers(), context);
    switch (outcome.command) {
    case KeyCommand::GotoNextSearchResult:
        // F3 is the Find Next item's key, so it acts only while the item may.
        if (itemEnabled(QStringLiteral("miFindNext")))
            m_dispatcher.MenuCommand(20239, QString(), QString());
        break;
    case KeyCommand::TabsToSpaces:
        if (SynEditor->SelLength() > 0)
            SynEditor->setSelText(TabsToTwoSpaces(SynEditor->SelText()));
        else
            SynEditor->setText(TabsToTwoSpaces(SynEditor->Text()));
        break;
    case KeyCommand::ToggleDebugPage:
        setDebugPageVisible(!debugPageVisible());
        break;
    case KeyCommand::FlipSwitchSave:
        if (AppSettings)
            AppSettings->setSwitchSave(!AppSettings->SwitchSave());
        break;
    case KeyCommand::Paragraph:
        runItem(QStringLiteral("miParagraph"));
        break;
    case KeyCommand::NonBreakingSpace:
        InsertTagPair(QStringLiteral("&nbsp;"), QString(), QString());
        if (codeView)
            QCoreApplication::processEvents();
        break;
    case KeyCommand::Copy:
        runItem(QStringLiteral("miCopy"));
        break;
    case KeyCommand::EscapeSelection:
        if (SynEditor->SelLength() > 0)
            SynEditor->setSelText(EscapeMarkupCharacters(SynEditor->SelText()));
        break;
    case KeyCommand::Paste:
        runItem(QStringLiteral("miPaste"));
        break;
    case KeyCommand::Cut:
        runItem(QStringLiteral("miCut"));
        break;
    case KeyCommand::NextDocument:
        SelectAdjacentDocument(true);
        break;
    case KeyCommand::PreviousDocument:
        SelectAdjacentDocument(false);
        break;
    case KeyCommand::Break:
        runItem(QStringLiteral("miBreak"));
        break;
    default:
        break;
    }
    // An item's key arrives here only while the item is off: it must not reach the focused
    // control either (Ctrl+Alt+1 would type "1").
    return outcome.consume || isCommandKey(event);
}

bool TfrmTSEditor::FormKeyUp(QKeyEvent *event)
{
    return keyUpCommand(event->key(), event->modifiers()).consume;
}

void TfrmTSEditor::SelectAdjacentDocument(bool next)
{
    if (!m_documents)
        return;
    const int count = m_documents->DocumentCount();
    const int current = pcMain->currentIndex();
    if (count == 0)
        return;
    int index = current + (next ? 1 : -1);
    if (index < 0)
        index = count - 1;
    else if (index >= count)
        index = 0;
    if (index != current)
        m_documents->DocumentSetActive(index);
}

void TfrmTSEditor::SpellCheckDocument()
{
    if (pcEditor->currentWidget() == tsEditHTML && m_documents && m_documents->DocumentsOpen())
        SynEditor->SpellCheck();
}

// ---- Dropped files and drags -----------------------------------------------------------

void TfrmTSEditor::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    // A drag from a side-panel tree carries its text in DragText.
    if (qobject_cast<QTreeWidget *>(event->source()) && !DragText.isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TfrmTSEditor::dragMoveEvent(QDragMoveEvent *event)
{
    if (!droppedFiles(event->mimeData()).isEmpty() ||
        (qobject_cast<QTreeWidget *>(event->source()) && !DragText.isEmpty()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TfrmTSEditor::dropEvent(QDropEvent *event)
{
    const QStringList files = droppedFiles(event->mimeData());
    if (!files.isEmpty()) {
        event->acceptProposedAction();
        // The questions a drop may ask wait until the drag itself has finished.
        QTimer::singleShot(0, this, [this, files] { WMDropFiles(files); });
        return;
    }
    // Script items dropped from their trees go in through the script library's insert,
    // which comes with those pages; other sources do nothing.
    event->ignore();
}

void TfrmTSEditor::WMDropFiles(const QStringList &files)
{
    if (!m_documents)
        return;
    const bool documentWasOpen = m_documents->DocumentsOpen();
    for (const QString &file : files) {
        const QString name = QFileInfo(file).fileName();
        if (MatchesMaskList(name, documentMasks())) {
            if (documentWasOpen)
                m_documents->DocumentOpenByType(file);
            else
                m_documents->DocumentOpen(file, 0);
        } else if (MatchesMaskList(name, ImageFileMasks)) {
            m_documents->DocumentInsertImage(file, QString(), 0);
        } else if (MatchesMaskList(name, SoundFileMasks)) {
            m_documents->DocumentInsertSound(file);
        } else {
            const PromptAnswer answer = prompts().message(
                QStringLiteral("Confirm"),
                QStringLiteral("The file you are attempting to open:\n\n%1\n\nhas an extension that indicates that it "
                               "may not be a text based file.\n\nDo you wish to attempt to open it anyway?\n\n(If you "
                               "choose yes, the file will be opened as if it was a text file.)\n\n")
                    .arg(file),
                PromptIcon::Question, PromptButtons::YesNo, this);
            if (answer != PromptAnswer::Yes)
                continue;
            if (MatchesMaskList(name, QString::fromLatin1(ProgramMasks)))
                m_documents->DocumentInsertLink(file);
            else
                m_documents->DocumentOpen(file, 0);
        }
    }
    FocusEditor();
}

void TfrmTSEditor::EditorFileDropped(const QString &fileName)
{
    if (m_documents)
        m_documents->DocumentOpenByType(fileName);
}

void TfrmTSEditor::timDelayFileLoadTimer()
{
    timDelayFileLoad->stop();
    const QString file = DelayedDropFile;
    DelayedDropFile.clear();
    if (!m_documents || file.isEmpty())
        return;
    const int answer = PromptInsertOrOpen(file, this);
    if (answer == 1)
        m_documents->DocumentInsertLink(file);
    else if (answer == 2)
        m_documents->DocumentOpen(file, 0);
}

void TfrmTSEditor::synEditDragDrop(QDropEvent *event)
{
    // Only our own side-panel drags act here; the page they name decides.
    PanelDragPayload payload;
    if (event && m_lists && PanelDragPayloadOf(event->mimeData(), &payload))
        m_lists->dropPayload(payload);
}

// The character list's double click: the chosen entity goes in at the caret of the active view.
void TfrmTSEditor::insertChosenCharacter()
{
    const QTreeWidgetItem *item = lvSpecChars ? lvSpecChars->currentItem() : nullptr;
    if (m_documents && m_documents->DocumentsOpen() && item)
        m_documents->DocumentInsertText(item->text(0), false);
    FocusEditor();
}

bool TfrmTSEditor::desEditDragOver(QObject *source, const QPoint &point)
{
    if (!qobject_cast<QAbstractItemView *>(source))
        return false;
    if (VisualEditor *visual = m_views ? m_views->visualEditor() : nullptr)
        visual->moveCaretToPoint(point);
    return !DragText.isEmpty();
}

void TfrmTSEditor::desEditDragDrop()
{
    // As on the code editor, the side panel's active page decides.
    const QWidget *page = pcFloat ? pcFloat->currentWidget() : nullptr;
    const QString name = page ? page->objectName() : QString();
    if (name == QLatin1String("tsSnippet")) {
        if (m_documents && m_documents->DocumentsOpen() && m_documents->ActiveView() == DocumentList::CodeView) {
            if (!DragText.isEmpty())
                m_documents->DocumentInsertText(DragText, false);
        } else {
            prompts().message(QStringLiteral("Please Note"),
                              QStringLiteral("To drag and drop Snippets please use the code editor."),
                              PromptIcon::Information, PromptButtons::Ok, this);
        }
    } else if (name == QLatin1String("tsCharacters")) {
        insertChosenCharacter();
    } else if (m_lists && (name == QLatin1String("tsHTML") || name == QLatin1String("tsJava") ||
                           name == QLatin1String("tsDHTML"))) {
        // Tags and scripts go in through the code editor only; these say so.
        m_lists->dropPayload(PanelDragPayload{name, DragText});
    }
}

// ---- Code editor events ----------------------------------------------------------------

void TfrmTSEditor::synEditOnChange()
{
    if (m_documents && !m_documents->DocumentBusy() && m_documents->DocumentsOpen()) {
        // The split live preview follows the change through the view controller.
        if (TDocumentRec *rec = m_documents->DocumentGet(-1))
            rec->Modified = true;
    }
    UpdateStatusText();
}

void TfrmTSEditor::synEditSelectionChanged()
{
    UpdateCommandStates();
    UpdateStatusText();
}

void TfrmTSEditor::synEditMouseUp(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton)
        return;
    if (QMenu *menu = m_bars.menu(QStringLiteral("pumEditor")))
        menu->popup(QCursor::pos());
}

void TfrmTSEditor::synEditKeyDown(QKeyEvent *event)
{
    if (event->modifiers().testFlag(Qt::ControlModifier))
        CtrlDown = true;
}

void TfrmTSEditor::synEditKeyUp(QKeyEvent *event)
{
    if (event->modifiers().testFlag(Qt::ControlModifier))
        CtrlDown = false;
}

void TfrmTSEditor::SpellWordCheck(const QString &word, bool &misspelt)
{
    // The program's own name is always right; other words keep the speller's verdict.
    if (word.compare(QLatin1String("Tessaline"), Qt::CaseInsensitive) == 0)
        misspelt = false;
}

// ---- Document tabs ---------------------------------------------------------------------

void TfrmTSEditor::showTabUnderMouse()
{
    // Another document came forward without the mouse moving (keys, Window menu): the
    // text names the tab under the mouse, if any, not the one it named before.
    const QPoint point = pcMain->mapFromGlobal(QCursor::pos());
    pcMainMouseMove(pcMain->isVisible() && pcMain->rect().contains(point) ? point : QPoint(-1, -1));
}

void TfrmTSEditor::pcMainMouseMove(const QPoint &point)
{
    QString text;
    const int index = pcMain->tabAt(point);
    if (index >= 0 && m_documents)
        if (const TDocumentRec *rec = m_documents->DocumentGet(index))
            text = rec->FileName;
    if (pnlStatusMain->text() != text)
        pnlStatusMain->setText(text);
}

void TfrmTSEditor::pcMainMouseUp(const QPoint &point, Qt::MouseButton button)
{
    if (button != Qt::RightButton)
        return;
    const int index = pcMain->tabAt(point);
    if (index < 0)
        return;
    PopupTabIndex = index;
    const TDocumentRec *rec = m_documents ? m_documents->DocumentGet(index) : nullptr;
    QAction *close = m_bars.action(QStringLiteral("miFTClose"));
    if (close && rec) {
        // A file name with "&" shows as it is.
        const QString name = QFileInfo(rec->FileName).fileName();
        setCommandCaption(close, QStringLiteral("&Close ") + name, QStringLiteral("&Close ") + escapeMenuText(name));
    }
    if (QMenu *menu = m_bars.menu(QStringLiteral("pumFilesTab")))
        menu->popup(pcMain->mapToGlobal(point));
}

// ---- Command states --------------------------------------------------------------------

CommandStateInput TfrmTSEditor::commandStateInput() const
{
    CommandStateInput in;
    QWidget *page = pcEditor->currentWidget();
    in.page = page == tsEditDesign    ? ViewPage::Visual
              : page == tsEditPreview ? ViewPage::Preview
              : page == tsEditHelp    ? ViewPage::Help
                                      : ViewPage::Code;
    if (!m_documents)
        return in;
    in.documentsOpen = m_documents->DocumentsOpen();
    if (!in.documentsOpen)
        return in;
    in.hasSelection = m_documents->DocumentHasSelection();
    in.inCodeView = m_documents->DocumentInCodeView();
    in.codeCanUndo = SynEditor->CanUndo();
    in.codeCanRedo = SynEditor->CanRedo();
    if (const VisualEditor *visual = m_documents->DesignEditor()) {
        auto &v = in.visual;
        const auto enabled = [visual](const char *command) { return visual->commandEnabled(QLatin1String(command)); };
        v.undo = enabled("undo");
        v.redo = enabled("redo");
        v.copy = enabled("copy");
        v.cut = enabled("cut");
        v.paste = enabled("paste");
        v.indent = enabled("indent");
        v.outdent = enabled("outdent");
        v.font = enabled("fontName");
        v.fontSize = enabled("fontSize");
        v.bold = enabled("bold");
        v.italic = enabled("italic");
        v.underline = enabled("underline");
        v.justifyLeft = enabled("justifyLeft");
        v.justifyCenter = enabled("justifyCenter");
        v.justifyRight = enabled("justifyRight");
        v.justifyFull = enabled("justifyFull");
        v.paragraph = enabled("formatBlock");
        v.lineBreak = enabled("insertLineBreak");
        v.insertColumn = enabled("insertColumn");
        v.insertRow = enabled("insertRow");
        v.deleteColumns = enabled("deleteColumns");
        v.deleteRows = enabled("deleteRows");
        v.mergeCells = enabled("mergeCells");
        v.splitCell = enabled("splitCell");
        v.moveText = enabled("moveText");
        in.selectedElementPositioned = IsPositionedElement(m_documents->DesignEditor());
        in.visualSelectedHtml = visual->selection().selectedHtml;
        in.visualSelectedTag = visual->selectedTagName();
    }
    return in;
}

void TfrmTSEditor::UpdateCommandStates()
{
    const CommandStateInput input = commandStateInput();
    const CommandStates states = ::UpdateCommandStates(input);
    applyCommandStates(this, states, m_dispatcher);
    // The spelling dialog works on the code view's text only; elsewhere the item would do
    // nothing, so it is held off.
    if (input.page != ViewPage::Code) {
        for (QAction *action : findChildren<QAction *>())
            if (action->data().toInt() == 20623)
                action->setEnabled(false);
    }
    // Inserting a snippet also needs one chosen in its list.
    if (btnSnipInsert && !tvSnippets->currentItem())
        btnSnipInsert->setEnabled(false);
}

// ---- Status bar ------------------------------------------------------------------------

void TfrmTSEditor::UpdateStatusText()
{
    QString text;
    TDocumentRec *rec = m_documents && m_documents->DocumentsOpen() ? m_documents->DocumentGet(-1) : nullptr;
    const int view = ActiveView();
    if (rec && view == 1) {
        // The visual editor's own flag only says whether the page changed since it was
        // loaded there; changes made before, in the code view, are the document's.
        const VisualEditor *visual = m_documents->DesignEditor();
        const bool unsaved = (visual && visual->isModified()) || rec->Modified || rec->Untitled;
        text = unsaved ? QStringLiteral("UNSAVED") : QStringLiteral("Saved");
    } else if (rec && view == 2) {
        // Typing must not cost a pass over the whole text: only a text of the saved length
        // can equal the saved text.
        if (rec->Modified && codeTextUnits() == rec->SavedDigest.units && !m_documents->DocumentIsModified(-1))
            rec->Modified = false;
        int column = 0, line = 0;
        SynEditor->GetCaretPos(column, line);
        text = QStringLiteral("LINE: %1  COL: %2 - %3")
                   .arg(line)
                   .arg(column)
                   .arg(rec->Modified || rec->Untitled ? QStringLiteral("UNSAVED") : QStringLiteral("Saved"));
    }
    if (statusDoc->text() != text)
        statusDoc->setText(text);
}

qint64 TfrmTSEditor::codeTextUnits() const
{
    // UTF-16 code units with each line break counted once, from the control's line index.
    const ScintillaLineIndex index(SynEditor->Editor());
    const qint64 last = index.lineCount() - 1;
    return index.lineStartUnits(last) + index.unitsBetween(index.lineStartBytes(last), index.lengthBytes());
}

// ---- Debug log -------------------------------------------------------------------------

bool TfrmTSEditor::debugPageVisible() const
{
    return pcExtras->isTabVisible(pcExtras->indexOf(tsDebug));
}

void TfrmTSEditor::setDebugPageVisible(bool visible)
{
    pcExtras->setTabVisible(pcExtras->indexOf(tsDebug), visible);
}

void TfrmTSEditor::DebugLog(const QString &text)
{
    if (!debugPageVisible())
        return;
    memoDebug->appendPlainText(text);
    memoDebug->moveCursor(QTextCursor::End);
}
