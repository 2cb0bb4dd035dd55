/*
 * Carries out the document list's text operations, each routed to the visual designer when the
 * visual view is active and a designer exists, and otherwise to the code editor. Reads go through
 * DocumentGetText, which the frameset and object checks reuse. Writes either replace the whole
 * text, insert at the selection inside one undo group, or apply edits planned by DocumentText. The
 * editor's SelStart counts from 1, so positions are lowered by one before they reach a planner and
 * raised by one on the way back. Work that loads the designer records m_liveId first and checks
 * designerShows(id) after, because waiting runs the event loop.
 */
#include "shell/DocumentList.h"
#include "shell/PictureFiles.h"
#include "shell/DocumentListText.h"
#include "shell/Snippets.h"

#include "shell/CommandTable.h"
#include "shell/EditorPositions.h"

#include "core/CharsetDeclaration.h"
#include "core/DocumentFiles.h"
#include "core/DocumentText.h"
#include "core/GeneralHelpers.h"
#include "core/MaskUtils.h"
#include "core/PathNames.h"
#include "platform/Prompts.h"
#include "platform/VisualEditor.h"
#include "shell/EditorSettings.h"
#include "shell/RecentFiles.h"
#include "shell/SettingsKeys.h"
#include "shell/SynEditUtil.h"
#include "shell/SynMemo.h"
#include "shell/SynMemoFileObj.h"
#include "shell/tsEditorConst.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTabBar>
#include <QTimer>

using namespace DocumentListText;

// ---- text routines -------------------------------------------------------------------------

QString DocumentList::DocumentGetText()
{
    if (m_activeView == VisualView && m_designer)
        return designerSource();
    // A visual view with no designer falls past both branches and yields an empty string.
    if (m_activeView == CodeView) {
        const QString text = m_editor->Text();
        // A text of only whitespace also counts as empty, so callers that parse the page get a
        // minimal page instead.
        if (text.trimmed().isEmpty()) {
            log(QStringLiteral("DocumentGetText: SynEditor.text was empty"));
            return BlankPage;
        }
        return text;
    }
    return QString();
}

QString DocumentList::DocumentGetSelText()
{
    if (m_activeView == VisualView && m_designer)
        return m_designer->selection().selectedHtml;
    if (m_activeView == CodeView)
        return m_editor->SelText();
    return QString();
}

bool DocumentList::DocumentHasSelection()
{
    // Only the plain text of the selection is tested, so a selection whose HTML holds no text
    // counts as no selection.
    if (m_activeView == VisualView && m_designer)
        return !m_designer->selection().selectedText.isEmpty();
    if (m_activeView == CodeView)
        return m_editor->Editor()->hasSelectedText();
    return false;
}

bool DocumentList::DocumentHasFrameset()
{
    return DocumentFiles::TextHasFrameset(DocumentGetText());
}

bool DocumentList::DocumentHasObject()
{
    return DocumentFiles::TextHasObject(DocumentGetText());
}

void DocumentList::DocumentSetText(const QString &text)
{
    // The code view, or a visual view without a designer, gets the whole text as one undoable
    // replacement.
    if (m_activeView != VisualView || !m_designer) {
        setTextOfEditor(m_editor, text);
        return;
    }
    // Taken before the wait, since the wait may let another document become the live one.
    const quint64 id = m_liveId;
    TDocumentRec *rec = DocumentGet(-1);
    // The base folder of the active document (index -1), or empty when there is no record.
    const QString base = rec ? rec->BaseFolder : QString();
    waitDesignerLoad([this] { m_designer->newDocument(); });
    designLoadFor(id, text, base);
    // The text is marked modified only if the designer still shows the document it was loaded for.
    if (designerShows(id))
        m_designer->setModified(true);
}

void DocumentList::DocumentInsertText(const QString &text, bool keepCaret)
{
    if (!DocumentsOpen())
        return;
    if (m_activeView == VisualView && m_designer) {
        DesignInsertHTML(text);
        return;
    }
    // The insertion and the caret move form one undo group, so a single undo removes them.
    m_editor->BeginUndoGroup();
    const int start = m_editor->SelStart();
    m_editor->setSelText(text);
    // The caret moves past the text measured with CR LF breaks, since SelStart counts a break as
    // two: inserting "a\nb" moves it by 4. With keepCaret it stays at the insertion point.
    m_editor->setSelStart(keepCaret ? start : start + int(toCallerText(text).size()));
    m_editor->EndUndoGroup();
}

void DocumentList::DesignInsertHTML(const QString &text)
{
    if (m_designer)
        m_designer->insertHtml(text);
}

void DocumentList::DocumentInsertTags(const QString &startText, const QString &endText, const QString &innerText)
{
    if (!DocumentsOpen())
        return;
    if (m_activeView == VisualView && m_designer) {
        // With no inner text, the designer's selected HTML is placed between the tags, so the
        // selection is enclosed rather than replaced.
        const QString inner = innerText.isEmpty() ? m_designer->selection().selectedHtml : innerText;
        DesignInsertHTML(startText + inner + endText);
        return;
    }
    m_editor->WrapSelection(startText, endText, innerText);
}

bool DocumentList::DocumentInsertInHead(const QString &item, int replace, const QString &marker)
{
    // The title, description and keywords commands name the element they add; an existing
    // one is not looked for, as before.
    (void)replace, (void)marker;
    if (!DocumentsOpen())
        return false;
    const quint64 id = m_liveId;
    const bool visual = m_activeView == VisualView && m_designer;
    bool ok = false;
    // In the visual view the designer's current page is copied into the editor first (when reading
    // it succeeds), so the plan works on what the user sees.
    const QString source = visual ? designerSource(&ok) : QString();
    // Reading the page runs the event loop: the item goes only into the document it was meant for.
    if (m_liveId != id)
        return false;
    m_editor->BeginUndoGroup();
    if (ok)
        setTextOfEditor(m_editor, source);
    const QString text = m_editor->Text();
    const DocumentText::HeadInsertion plan =
        DocumentText::PlanInsertInHead(text, m_editor->SelStart() - 1, item, !visual);
    m_editor->setSelStart(int(plan.position) + 1);
    if (visual) {
        m_editor->setSelText(plan.insertText);
    } else {
        m_editor->setSelText(plan.insertText);
        // In the code view the caret ends after the inserted text, each CR LF counting two.
        m_editor->setSelStart(int(plan.position + toCallerText(plan.insertText).size()) + 1);
    }
    m_editor->EndUndoGroup();
    if (visual) {
        // The edited editor text is loaded back into the designer for the same document.
        designLoadFor(id, m_editor->Text(), DocumentGet(-1)->BaseFolder);
        if (designerShows(id))
            m_designer->setModified(true);
    }
    return plan.inHead;
}

void DocumentList::DocumentSetBodyAttribute(const QString &name, const QString &value)
{
    if (!DocumentsOpen())
        return;
    if (m_activeView == VisualView && m_designer) {
        m_designer->setBodyAttribute(name, value);
        m_designer->setModified(true);
        return;
    }
    const QString text = m_editor->Text();
    const DocumentText::BodyAttributeChange change = DocumentText::PlanSetBodyAttribute(text, name, value);
    if (!change.found)
        return;
    // The body tag is another place of the page: the caret stays where it was (moved with
    // the text after the tag) and nothing is left selected, so the next key cannot replace
    // the tag.
    int caret = m_editor->SelStart() - 1;
    // An edit starting before the caret shifts it by the change in length, but never to before the
    // edit's start. Caret 50, edit at 10 replacing 5 characters with 12 gives 57; edit at 40
    // replacing 20 with 3 gives 33, raised to 40.
    if (change.edit.position < caret)
        caret = std::max(int(change.edit.position), caret + int(change.edit.text.size() - change.edit.length));
    m_editor->BeginUndoGroup();
    replaceInEditor(text, int(change.edit.position), int(change.edit.length), change.edit.text);
    m_editor->setSelStart(caret + 1);
    m_editor->EndUndoGroup();
}

QString DocumentList::DocumentURLBase(int index)
{
    TDocumentRec *rec = DocumentGet(index);
    // A missing or untitled document has no base, so addresses stay as given.
    if (!rec || rec->Untitled)
        return QString();
    // Addresses are made relative to the page's folder: the page's own name gives it without
    // creating a copy there.
    return rec->FileName;
}

void DocumentList::DocumentFixFileLinks(const QString &base)
{
    const QString text = m_editor->Text();
    // Each file link is rewritten relative to base; an empty list means nothing to change and no
    // undo step.
    const QList<DocumentText::TextEdit> edits =
        DocumentText::FindFileLinkEdits(text, [&base](const QString &url) { return FileURLToRelativeURL(url, base); });
    if (edits.isEmpty())
        return;
    int selStart = m_editor->SelStart() - 1;
    const int selLength = m_editor->SelLength();
    int selEnd = selStart + selLength;
    m_editor->BeginUndoGroup();
    // From the last to the first, so the positions of the others stay valid.
    for (qsizetype n = edits.size() - 1; n >= 0; --n) {
        const DocumentText::TextEdit &edit = edits.at(n);
        replaceInEditor(text, int(edit.position), int(edit.length), edit.text);
        const int delta = int(edit.text.size() - edit.length);
        // Only an edit that ends at or before a bound moves it. Selection 100..110 with an edit at
        // 20 turning 30 characters into 10 becomes 80..90; an edit overlapping a bound leaves it
        // where it was.
        if (edit.position + edit.length <= selStart)
            selStart += delta;
        if (edit.position + edit.length <= selEnd)
            selEnd += delta;
    }
    m_editor->EndUndoGroup();
    const QString now = m_editor->Text();
    m_editor->setSelStart(selStart + 1);
    // The new length is taken from the current text between the shifted bounds, each CR LF counted
    // once.
    m_editor->setSelLength(controlLength(now.mid(selStart, std::max(0, selEnd - selStart))));
}

bool DocumentList::DocumentInsertLink(const QString &file)
{
    if (!DocumentsOpen())
        return false;
    // With no inner text the link encloses the selection; its address is relative to the current
    // page's file.
    DocumentInsertTags(DocumentText::LinkStartTag(MakeRelativeURL(file, DocumentURLBase(-1))),
                       DocumentText::LinkEndTag(), QString());
    return true;
}

bool DocumentList::DocumentInsertSound(const QString &file)
{
    if (!DocumentsOpen())
        return false;
    DocumentInsertText(DocumentText::SoundMarkup(MakeRelativeURL(file, DocumentURLBase(-1))), false);
    return true;
}

bool DocumentList::DocumentInsertImage(const QString &file, const QString &alternativeText, int border)
{
    // A path that is not a regular file is reported and nothing is inserted.
    if (!DocumentsOpen() || reportNotAFile(file, RegularFile::kindOf(file), QStringLiteral("inserted")))
        return false;
    // The picture's own size gives the width and height written into the markup.
    const QSize size = NaturalImageSize(file);
    const int width = size.width();
    const int height = size.height();

    QString used = file;
    // The prompt appears only for a picture outside the working folder and only while that setting
    // is on. Answer 6 copies the picture into the working folder and links the copy, answer 7
    // links the original, any other answer inserts nothing.
    if (!DocumentFiles::IsInWorkingFolder(file, CurrentWorkingFolder()) &&
        SettingsKeys::PromptsImage.read(IniFileName)) {
        const int answer = m_host->askOutsideWorkingFolder(file);
        if (answer == 6) {
            // The prompt may have changed the working folder.
            if (!CopyPictureIntoFolder(file, CurrentWorkingFolder(), &used, m_host->window()))
                return false;
        } else if (answer != 7) {
            return false;
        }
    }
    const bool visual = m_activeView == VisualView && m_designer;
    // The view is passed on, so the markup built for the designer may differ from that for the
    // code view.
    const QString markup = DocumentText::ImageMarkup(MakeRelativeURL(used, DocumentURLBase(-1)), width, height,
                                                     alternativeText, border, visual);
    DocumentInsertText(markup, false);
    return true;
}

void DocumentList::DocumentOpenByType(const QString &file)
{
    // Page, server and text masks joined with ';' as one list of files that open as documents.
    const QString documentMasks = HTMLFileMasks + QLatin1Char(';') + ServerFileMasks + QLatin1Char(';') + TextFileMasks;
    switch (DocumentFiles::OpenByTypeActionFor(file, DocumentsOpen(), documentMasks, SoundFileMasks, ImageFileMasks)) {
    case DocumentFiles::OpenByTypeAction::AskInsertOrOpen:
        emit insertOrOpenRequested(file);
        break;
    case DocumentFiles::OpenByTypeAction::Open:
        DocumentOpen(file, 0);
        break;
    case DocumentFiles::OpenByTypeAction::InsertSound:
        DocumentInsertSound(file);
        break;
    case DocumentFiles::OpenByTypeAction::InsertImage:
        DocumentInsertImage(file, QString(), 0);
        break;
    case DocumentFiles::OpenByTypeAction::Ignore:
        break;
    }
}

bool DocumentList::DocumentInsertPanelItem()
{
    if (!DocumentsOpen())
        return false;
    m_host->insertSidePanelItem(m_host->sidePanelPage());
    return true;
}

bool DocumentList::DocumentOpenPanelItem()
{
    const QString page = m_host->sidePanelPage();
    QString file;
    // Script pages open the selected script file and the snippets page opens the named snippet's
    // file; any other page opens nothing.
    if (page == QLatin1String("Javascript") || page == QLatin1String("DHTML")) {
        file = m_host->selectedScriptItemFile();
    } else if (page == QLatin1String("Snippets")) {
        const QString name = m_host->selectedSnippetName();
        // The listed file, whatever the letter case of its extension.
        if (!name.isEmpty())
            file = SnippetFileNamed(IncludeBackslash(ProgramFolder) + QStringLiteral("snippets/"), name);
    }
    // False when no file was found or opening it failed.
    return !file.isEmpty() && DocumentOpen(file, 0);
}
