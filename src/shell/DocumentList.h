#pragma once
// The open documents: one tab of the document tab bar per document, one record per tab,
// one source editor (TSynMemo) that shows the active document's text store, and the one
// visual editor. Creating, opening, switching, closing and saving documents, and the
// routines through which the rest of the program reads and changes the current document,
// live here.
//
// The records are keyed by a stable id carried as the tab's data, never by tab index, and
// the controller itself remembers which record's store is live in the editor: a tab
// change always stores the text into that record, whatever the tab bar's index already
// says. Each document's text lives once, in its own text store (the editor's buffer with
// its undo history); a record keeps the encoding, byte-order mark and line-break style
// of its file, a digest of the text last opened or saved, and the file's bytes only
// where the text alone cannot give them back. Texts handed to and from the routines use
// the editor's conventions (lines joined by CR LF).
//
// The main window gives what the routines need of it through DocumentHost (the live view
// and its pages, the debug page, the status text, the split preview, dialogs); a bare
// DocumentHost does nothing and answers as if cancelled, which is what tests start from.
//
// Tab indexes: -1 means the active tab.

#include "core/RegularFile.h"
#include "core/TextCodec.h"
#include "platform/VisualEditor.h"
#include "shell/CommandDialogs.h"
#include "shell/SynMemo.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class QsciScintillaBase;
class QTabBar;
class QWidget;
class TFileObject;

// One open document.
struct TDocumentRec {
    TDocumentRec();
    ~TDocumentRec();
    TDocumentRec(const TDocumentRec &) = delete;
    TDocumentRec &operator=(const TDocumentRec &) = delete;

    int FileType = 2; // parser type of the source editor (2 HTML)
    int Kind = 0;     // 0 ordinary, 1 template, 2 snippet
    int View = 0;     // 0 code, 1 visual, 2 preview, 3 help
    QString FileName; // full path; "UntitledN.html" while never saved
    bool Gutter = false;
    bool LineNumbers = false;
    bool Modified = false;
    int SplitHeight = 150;
    bool SplitPreview = false;
    bool HasInitialText = false;
    int SelStart = -1;
    int SelLength = -1;
    QString TempFileName; // the copy beside the page; deleted with the record
    bool Untitled = true;
    bool WordWrap = false;
    QString BaseFolder;
    bool AddCredit = false;
    // The text as last opened or saved, for the test of unsaved changes.
    TextCodec::TextDigest SavedDigest;
    // A text the document's store takes when its tab is next shown (ReloadPending);
    // empty otherwise: the store holds the text.
    QString StoredText;
    std::unique_ptr<TFileObject> FileObject;
    bool ReloadPending = false;

    // How the text is written back: encoding, BOM, line breaks and the bytes last read or
    // written (so an unedited text goes back byte for byte).
    TextCodec::TextFile File;
    // The file on disk as last read or written here, to notice another program's changes.
    FileSnapshot OnDisk;
    // The tab's identity, stable while the document is open.
    quint64 Id = 0;
};

// What the document routines need of the main window. Every member has a neutral default.
class DocumentHost
{
public:
    virtual ~DocumentHost() = default;

    // The window that owns message boxes and dialogs.
    virtual QWidget *window() { return nullptr; }
    // A line for the debug page (the host adds it only while that page is visible).
    virtual void debugLog(const QString &line) { (void)line; }
    virtual void updateStatusText() {}
    virtual void clearStatusText() {}
    virtual void updateCommandStates() {}
    virtual void focusEditor() {}
    // Shows the editor and the tabs (documents open) or the background panel (none open).
    virtual void showDocumentPanels(bool documentsOpen) { (void)documentsOpen; }
    // Selects the view page for a record's View (0 code, 1 visual, 2 preview, 3 help); the
    // host's page-change handling loads the view and sets the controller's ActiveView.
    virtual void selectViewPage(int view) { (void)view; }
    virtual bool previewPageShowing() { return false; }
    // The split live preview.
    virtual void showSplitPreview(bool show, int height) { (void)show, (void)height; }
    virtual void clearSplitPreview() {}
    virtual bool splitPreviewVisible() { return false; }
    virtual int splitPreviewHeight() { return 150; }
    // The automatic spelling menu item is down.
    virtual bool autoSpellCheck() { return false; }
    // A page with duplicated tags the visual editor cannot take (reported to the user).
    virtual bool hasBadDuplicateTags() { return false; }
    // The document type declaration and html start tag of a new page.
    virtual QString newPageHeader(bool xhtml)
    {
        (void)xhtml;
        return QString();
    }
    virtual void clearConversionMessages(const QString &fileName) { (void)fileName; }
    // The document (its file's name and text) may be shown in the visual editor; no notice shown.
    virtual bool canUseVisualEditor(const QString &fileName, const QString &text)
    {
        (void)fileName;
        (void)text;
        return true;
    }
    // A site-map profile given to open goes to the site-map tool instead.
    virtual void createSiteMap(const QString &fileName) { (void)fileName; }

    // Dialogs. Empty answers mean cancelled.
    virtual QStringList chooseFilesToOpen(const QString &filter, const QString &folder)
    {
        (void)filter, (void)folder;
        return {};
    }
    // The save dialog: the name as typed and the filter chosen (the document list completes
    // the name and asks before replacing a file).
    virtual SaveDialogChoice chooseSaveName(const QString &filter, const QString &folder, const QString &proposed)
    {
        (void)filter, (void)folder, (void)proposed;
        return {};
    }
    // The New document chooser: 0 cancel, 1 quick start, 2 blank page, 3 from a template.
    virtual int chooseNewDocument() { return 0; }
    // The quick-start wizard: false when cancelled.
    virtual bool runQuickStart(QString &pageText, bool &splitPreview)
    {
        (void)pageText, (void)splitPreview;
        return false;
    }
    virtual bool newFromTemplate() { return false; }
    // The snippet save dialog: the chosen snippet file, empty when cancelled.
    virtual QString chooseSnippetFile(const QString &text)
    {
        (void)text;
        return {};
    }
    virtual void reloadSnippets() {}
    // The side panel: the caption of its active page ("Tags", "Javascript", "DHTML",
    // "Snippets", ...), the insertion a double-click on that page's selected item makes,
    // the file of the selected script-library item and the name of the selected snippet.
    virtual QString sidePanelPage() { return {}; }
    virtual void insertSidePanelItem(const QString &page) { (void)page; }
    virtual QString selectedScriptItemFile() { return {}; }
    virtual QString selectedSnippetName() { return {}; }
    // A picture outside the working folder is to be inserted: 6 copy it there, 7 use it
    // where it is, anything else cancels.
    virtual int askOutsideWorkingFolder(const QString &file)
    {
        (void)file;
        return 2;
    }
};

class DocumentList : public QObject
{
    Q_OBJECT

public:
    // The editor and the visual editor are not owned; the tab bar is created as a child of
    // tabParent. The visual editor may be null (no visual view).
    DocumentList(TSynMemo *editor, VisualEditor *visualEditor, QWidget *tabParent, DocumentHost *host = nullptr,
                 QObject *parent = nullptr);
    ~DocumentList() override;

    // The document tabs (`pcMain`).
    QTabBar *TabBar() const { return m_tabs; }
    TSynMemo *SynEditor() const { return m_editor; }
    VisualEditor *DesignEditor() const { return m_designer; }
    // The visual editor once it exists (the window makes it when the visual view is first needed).
    void setDesignEditor(VisualEditor *visualEditor);
    void setHost(DocumentHost *host);

    // Which view is live: 0 none, 1 visual editor, 2 code editor. The view switching of the
    // main window sets it.
    enum LiveView { NoView = 0, VisualView = 1, CodeView = 2 };
    int ActiveView() const { return m_activeView; }
    void setActiveView(int view) { m_activeView = view; }
    // On while a document is being created, opened, activated or closed: the host skips its
    // own view-change steps then.
    bool DocumentBusy() const { return m_busy > 0; }
    int UntitledCounter() const { return m_untitledCounter; }
    int DocumentCounter() const { return m_documentCounter; }
    // The record of the active tab.
    TDocumentRec *ActiveDoc() const;
    // The identity of the record whose text store is in the editor; 0 while none is.
    quint64 LiveDocumentId() const { return m_liveId; }

    // Document list ------------------------------------------------------------------
    bool DocumentsOpen() const;
    int DocumentCount() const;
    // -1: the active record (the last tab is made active first when none is). Null when none.
    TDocumentRec *DocumentGet(int index = -1);
    int DocumentIndexOf(const QString &fileName) const;
    TDocumentRec *DocumentFindByName(const QString &fileName) const;
    // The tab index of a record, -1 when it is not open.
    int DocumentIndexOfRecord(const TDocumentRec *rec) const;
    QString DocumentListFileNames() const;
    bool DocumentIsUntitled(int index = -1);
    bool DocumentInCodeView();
    // The document has changes not saved (the text differs from the one last saved).
    bool DocumentIsModified(int index = -1);

    void DocumentNew(bool withHeader, bool withSkeleton, const QString &initialText = QString(),
                     const QString &baseFolder = QString(), const QString &fileName = QString(), int docType = 0);
    bool DocumentOpen(const QString &fileName, int kind = 0);
    // Opens each file in order.
    void DocumentOpenFiles(const QStringList &fileNames);
    bool DocumentBrowseToOpen();
    bool DocumentNewPrompt();
    bool DocumentNewQuickStart();
    void DocumentActivateCurrent();
    void DocumentStoreSettings();
    // Makes the tab active through the same store-and-activate steps as a click on it.
    void DocumentSetActive(int index);
    bool DocumentClose(int index = -1);
    // False when one was kept open.
    bool DocumentCloseAll();
    // Reads the file again into the document (its changes are discarded). False, with the
    // reason shown, when the file cannot be read; the document is then unchanged.
    // A document in another tab than the active one is shown unless show is false.
    bool DocumentReload(int index = -1, bool show = true);

    QString DocumentGetTextOf(int index = -1);
    // Replaces a document's text: the live one at once (one undo step), another one when
    // its tab is next shown.
    void DocumentSetStoredText(int index, const QString &text);
    // The active document's text as the visual editor shows it: its page, or the code editor's
    // text when the page cannot be read back or is not this document's. Reading runs the event
    // loop; the text is that of the document active when it was asked for.
    QString DesignFetchText(bool *ok = nullptr);
    // Loads the active document's text into the visual editor; the page belongs to that
    // document (see VisualEditor::pageDocument).
    void DesignLoadSource(const QString &text, const QString &base);
    // The document's hidden copy beside the page (an untitled page's in the working folder),
    // so that every address in it resolves as in the page; created exclusively on first use
    // and again when the page has moved to another folder.
    QString DocumentTempFileName(int index = -1);
    // Deletes the document's copy, if it has one; the next use creates a new one.
    void DocumentRemoveTempFile(int index = -1);
    // What relative addresses resolve against in the visual view: the page's file, or the
    // working folder for an untitled page. Creates no file.
    QString DocumentDesignBase(int index = -1);
    void SetMainCaption(const QString &fileName);
    void DocumentUpdateTabCaption(int index = -1);
    void DocumentCaretToBody();

    // Saving -------------------------------------------------------------------------
    bool DocumentSaveByType(int index = -1);
    bool DocumentSave(int index = -1);
    bool DocumentSaveAs(int index = -1);
    QString DocumentSaveAsDialog(int index, const QString &proposed);
    // From the last tab to the first; false when one was not saved (the rest are left).
    bool DocumentSaveAll();
    bool DocumentSaveTempFile(int index = -1);

    // Text routines on the active document, in whichever view is live --------------------
    QString DocumentGetText();
    QString DocumentGetSelText();
    bool DocumentHasSelection();
    bool DocumentHasFrameset();
    bool DocumentHasObject();
    void DocumentSetText(const QString &text);
    void DocumentInsertText(const QString &text, bool keepCaret);
    void DesignInsertHTML(const QString &text);
    void DocumentInsertTags(const QString &startText, const QString &endText, const QString &innerText);
    bool DocumentInsertInHead(const QString &item, int replace = 0, const QString &marker = QString());
    void DocumentSetBodyAttribute(const QString &name, const QString &value);
    QString DocumentURLBase(int index = -1);
    // Makes the "file://" links of the active document's text relative to base.
    void DocumentFixFileLinks(const QString &base);
    bool DocumentInsertLink(const QString &file);
    bool DocumentInsertSound(const QString &file);
    bool DocumentInsertImage(const QString &file, const QString &alternativeText, int border);
    // A page: asks to link or open it (insertOrOpenRequested is emitted for the host's
    // delayed prompt) or opens it when no document is open; a sound or a picture is inserted.
    void DocumentOpenByType(const QString &file);
    // The side panel's selected item: inserted as a double-click would, or opened.
    bool DocumentInsertPanelItem();
    bool DocumentOpenPanelItem();

    // Window caption text for a file name (AppTitle + " - " + name or the web address).
    static QString MainCaptionFor(const QString &fileName);

signals:
    // The main window's caption.
    void mainCaptionChanged(const QString &caption);
    // The active document changed (after its text is live), or none is open (-1).
    void activeDocumentChanged(int index);
    // The modified state of the active document as the editor reports it.
    void modifiedChanged(bool modified);
    // A page was dropped or chosen while documents are open: the host asks whether to link
    // or open it (after the drop has finished).
    void insertOrOpenRequested(const QString &file);
    void documentCountChanged(int count);

private:
    struct Busy;
    TDocumentRec *recordAt(int index) const;
    TDocumentRec *recordById(quint64 id) const;
    int indexOfId(quint64 id) const;
    int resolveIndex(int index);
    void tabChanged(int index);
    void storeRecord(TDocumentRec *rec);
    void activateRecord(TDocumentRec *rec);
    // DocumentNew; the new record's identity, 0 when none was made.
    quint64 newDocument(bool withHeader, bool withSkeleton, const QString &initialText, const QString &baseFolder,
                        const QString &fileName, int docType);
    // The visual editor holds the page of this document (which may still be loading).
    bool designerShows(quint64 id) const;
    void log(const QString &line);
    // Says that the file named could not be <done> (opened, inserted) because it is a pipe,
    // a device, a socket or a folder; false, saying nothing, for a file or a missing name.
    bool reportNotAFile(const QString &fileName, RegularFile::Kind kind, const QString &done);
    // The bytes of the active page's temporary copies, in the page's own encoding.
    QByteArray tempCopyBytes(const TDocumentRec *rec, const QString &text) const;
    // askIfBinary: a file that does not look like text opens only when the user agrees.
    // The text comes as the editor's bytes (UTF-8, line feeds).
    bool readFileReported(const QString &fileName, QByteArray *storeBytes, TextCodec::TextFile *file, bool askIfBinary,
                          FileSnapshot *snapshot);
    // The digest of a document's text as it stands, wherever it lives.
    TextCodec::TextDigest currentDigest(TDocumentRec *rec);
    // Calls f with the bytes of a document's store that is not in the editor.
    void readStore(const TDocumentRec *rec, const std::function<void(QByteArrayView)> &f);
    // Asks before a save replaces a file that another program changed since it was read
    // or written here; true when the save may go on.
    bool confirmOverwriteOfChangedFile(const TDocumentRec *rec);
    // Writes the text in the document's format. A save that changes the file's encoding
    // also changes the page's charset declaration to match, in the text given and in the
    // document, and tells the user.
    bool writeDocument(TDocumentRec *rec, QString &text);
    bool matchCharsetDeclaration(TDocumentRec *rec, QString &text);
    QString designerSource(bool *ok = nullptr);
    // DesignLoadSource for the document of this identity: nothing is loaded once another
    // document has come forward, and the page is tied to the document it shows.
    void designLoadFor(quint64 id, const QString &text, const QString &base);
    bool waitDesignerLoad(const std::function<void()> &start);
    // position and length in the caller's text as it stands before the change.
    void replaceInEditor(const QString &current, int position, int length, const QString &text);
    void setEditorTextFresh(const QByteArray &storeBytes);
    void loadParser(int parserType);

    // Reads the stores of documents not shown; declared before the records, so it is
    // still there while they are freed.
    std::unique_ptr<QsciScintillaBase> m_storeReader;
    QPointer<TSynMemo> m_editor;
    QPointer<VisualEditor> m_designer;
    QTabBar *m_tabs = nullptr;
    DocumentHost m_nullHost;
    DocumentHost *m_host = nullptr;
    std::map<quint64, std::unique_ptr<TDocumentRec>> m_records;
    quint64 m_liveId = 0; // the record whose store is in the editor
    quint64 m_nextId = 1;
    int m_activeView = NoView;
    int m_busy = 0;
    int m_switching = 0;
    int m_untitledCounter = 0;
    int m_documentCounter = 0;
};
