#include "shell/DocumentList.h"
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
#include "core/RegularFile.h"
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

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTabBar>
#include <QTimer>

using namespace DocumentListText;

struct DocumentList::Busy {
    explicit Busy(DocumentList *list) : d(list) { ++d->m_busy; }
    ~Busy() { --d->m_busy; }
    DocumentList *d;
};

// Keeps the tab bar's change signal from storing or activating while the routines
// rearrange the tabs themselves.
struct SwitchGuard {
    explicit SwitchGuard(int &counter) : c(counter) { ++c; }
    ~SwitchGuard() { --c; }
    int &c;
};

TDocumentRec::TDocumentRec() : FileObject(std::make_unique<TFileObject>()), File(TextCodec::TextFile::newFile()) {}

TDocumentRec::~TDocumentRec()
{
    // Also when the program ends with the document still open: no copy outlives it.
    if (!TempFileName.isEmpty())
        QFile::remove(TempFileName);
}

DocumentList::DocumentList(TSynMemo *editor, VisualEditor *visualEditor, QWidget *tabParent, DocumentHost *host,
                           QObject *parent)
    : QObject(parent), m_editor(editor), m_designer(visualEditor), m_host(host ? host : &m_nullHost)
{
    m_tabs = new QTabBar(tabParent);
    m_tabs->setObjectName(QStringLiteral("pcMain"));
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(true);
    connect(m_tabs, &QTabBar::currentChanged, this, &DocumentList::tabChanged);
    setDesignEditor(visualEditor);
    // Without a working folder set, the active saved page's folder stands in for it.
    SetActivePageFolderQuery([self = QPointer<DocumentList>(this)]() -> QString {
        if (!self || !self->DocumentsOpen())
            return QString();
        const TDocumentRec *rec = self->DocumentGet(-1);
        return rec && !rec->Untitled && !rec->FileName.isEmpty() ? QFileInfo(rec->FileName).absolutePath() : QString();
    });
    connect(m_editor->Editor(), &QsciScintilla::modificationChanged, this, [this](bool modified) {
        if (!m_switching && m_liveId != 0)
            emit modifiedChanged(modified);
    });
}

void DocumentList::setDesignEditor(VisualEditor *visualEditor)
{
    if (m_designer)
        disconnect(m_designer, nullptr, this, nullptr);
    m_designer = visualEditor;
    if (m_designer)
        connect(m_designer, &VisualEditor::modifiedChanged, this, [this](bool modified) {
            if (!m_switching && m_liveId != 0 && m_activeView == VisualView && designerShows(m_liveId))
                emit modifiedChanged(modified || m_editor->Editor()->isModified());
        });
}

bool DocumentList::designerShows(quint64 id) const
{
    return m_designer && id != 0 && m_designer->pageDocument() == id;
}

DocumentList::~DocumentList()
{
    // Give the editor back its spare store before the records go.
    if (TDocumentRec *live = recordById(m_liveId); live && m_editor)
        live->FileObject->SaveFromEditor(m_editor);
    m_liveId = 0;
    // QScintilla frees a text store that no editor shows through one of its live editors;
    // with none left it calls into freed memory. When the window deleted the editor first
    // (it is going away anyway), the stores are left to the end of the program instead.
    if (!m_editor)
        for (auto &entry : m_records)
            (void)entry.second->FileObject.release();
}

void DocumentList::setHost(DocumentHost *host)
{
    m_host = host ? host : &m_nullHost;
}

TDocumentRec *DocumentList::ActiveDoc() const
{
    return recordAt(m_tabs->currentIndex());
}

// ---- lookup ------------------------------------------------------------------------

TDocumentRec *DocumentList::recordById(quint64 id) const
{
    const auto it = m_records.find(id);
    return it == m_records.end() ? nullptr : it->second.get();
}

TDocumentRec *DocumentList::recordAt(int index) const
{
    if (index < 0 || index >= m_tabs->count())
        return nullptr;
    return recordById(m_tabs->tabData(index).toULongLong());
}

int DocumentList::indexOfId(quint64 id) const
{
    for (int i = 0; i < m_tabs->count(); ++i)
        if (m_tabs->tabData(i).toULongLong() == id)
            return i;
    return -1;
}

int DocumentList::resolveIndex(int index)
{
    if (index >= 0)
        return index < m_tabs->count() ? index : -1;
    if (m_tabs->count() == 0)
        return -1;
    if (m_tabs->currentIndex() < 0)
        DocumentSetActive(m_tabs->count() - 1);
    return m_tabs->currentIndex();
}

bool DocumentList::DocumentsOpen() const
{
    return m_tabs->count() > 0;
}

int DocumentList::DocumentCount() const
{
    return m_tabs->count();
}

TDocumentRec *DocumentList::DocumentGet(int index)
{
    return recordAt(resolveIndex(index));
}

int DocumentList::DocumentIndexOf(const QString &fileName) const
{
    for (int i = 0; i < m_tabs->count(); ++i)
        if (recordAt(i)->FileName == fileName)
            return i;
    return -1;
}

TDocumentRec *DocumentList::DocumentFindByName(const QString &fileName) const
{
    return recordAt(DocumentIndexOf(fileName));
}

int DocumentList::DocumentIndexOfRecord(const TDocumentRec *rec) const
{
    return rec ? indexOfId(rec->Id) : -1;
}

QString DocumentList::DocumentListFileNames() const
{
    QStringList names;
    for (int i = 0; i < m_tabs->count(); ++i)
        names << recordAt(i)->FileName;
    return names.join(CrLf);
}

bool DocumentList::DocumentIsUntitled(int index)
{
    TDocumentRec *rec = DocumentGet(index);
    return rec && rec->Untitled;
}

bool DocumentList::DocumentInCodeView()
{
    TDocumentRec *rec = DocumentGet(-1);
    return rec && rec->View == 0;
}

bool DocumentList::DocumentIsModified(int index)
{
    const int i = resolveIndex(index);
    TDocumentRec *rec = recordAt(i);
    if (!rec)
        return false;
    if (rec->ReloadPending)
        return TextCodec::digestText(rec->StoredText) != rec->SavedDigest;
    // The visual editor's flag tells of changes made there; the code editor still holds the
    // text as it was before, with its own flag.
    const bool visualLive = rec->Id == m_liveId && m_activeView == VisualView && designerShows(rec->Id);
    if (visualLive && m_designer->isModified())
        return true;
    bool modified = rec->Modified;
    if (rec->Id == m_liveId)
        modified = m_editor->Editor()->isModified();
    // A text edited back to what was saved has no unsaved changes.
    return modified && currentDigest(rec) != rec->SavedDigest;
}

TextCodec::TextDigest DocumentList::currentDigest(TDocumentRec *rec)
{
    if (rec->ReloadPending)
        return TextCodec::digestText(rec->StoredText);
    if (rec->Id == m_liveId)
        return TextCodec::digestUtf8(controlBytes(m_editor->Editor()));
    TextCodec::TextDigest digest;
    readStore(rec, [&digest](QByteArrayView bytes) { digest = TextCodec::digestUtf8(bytes); });
    return digest;
}

void DocumentList::readStore(const TDocumentRec *rec, const std::function<void(QByteArrayView)> &f)
{
    // A bare control shows the store for the moment of reading: no lexer, never painted.
    // Scintilla's own handle keeps the store's count of users even.
    if (!m_storeReader)
        m_storeReader = std::make_unique<QsciScintillaBase>();
    QsciScintillaBase *reader = m_storeReader.get();
    reader->SendScintilla(QsciScintillaBase::SCI_SETDOCPOINTER, 0UL, rec->FileObject->StoreHandle());
    f(controlBytes(reader));
    reader->SendScintilla(QsciScintillaBase::SCI_SETDOCPOINTER, 0UL, static_cast<void *>(nullptr));
}

void DocumentList::log(const QString &line)
{
    m_host->debugLog(line);
}

// ---- switching ---------------------------------------------------------------------

void DocumentList::tabChanged(int index)
{
    if (m_switching)
        return;
    TDocumentRec *live = recordById(m_liveId);
    TDocumentRec *now = recordAt(index);
    if (live == now && live)
        return;
    const quint64 id = now ? now->Id : 0;
    if (live) {
        storeRecord(live);
        // Another document came forward while this one was stored (storing a page of the
        // visual view runs the event loop): it stays in front.
        if (m_liveId != 0)
            return;
    }
    if (TDocumentRec *rec = recordById(id))
        activateRecord(rec);
}

void DocumentList::DocumentSetActive(int index)
{
    if (index < 0 || index >= m_tabs->count())
        return;
    if (index == m_tabs->currentIndex()) {
        if (recordAt(index)->Id != m_liveId)
            tabChanged(index);
        return;
    }
    m_tabs->setCurrentIndex(index); // tabChanged stores and activates
}

void DocumentList::DocumentStoreSettings()
{
    // Until no store is in the editor: another document may come forward while one is stored.
    while (TDocumentRec *live = recordById(m_liveId))
        storeRecord(live);
}

void DocumentList::storeRecord(TDocumentRec *rec)
{
    log(QStringLiteral("DocumentStoreSettings: ") + rec->FileName);
    const quint64 id = rec->Id;
    const bool live = id == m_liveId;
    if (live && m_activeView == VisualView && m_designer) {
        // A page not changed in the visual view keeps its text exactly as the code editor has
        // it; a changed one goes into the document's store as one step the user can undo.
        const bool changed = designerShows(id) && m_designer->isModified();
        bool ok = false;
        const QString text = changed ? designerSource(&ok) : QString();
        // Reading the page runs the event loop: another document may have come forward
        // meanwhile and stored this one on its way.
        if (id != m_liveId)
            return;
        if (ok && text != m_editor->Text()) {
            SwitchGuard guard(m_switching);
            setTextOfEditor(m_editor, text);
        }
        rec->Modified = changed || m_editor->Editor()->isModified();
        rec->View = 1;
    } else if (live && m_activeView == CodeView) {
        rec->Modified = m_editor->Editor()->isModified();
        rec->SelStart = m_editor->SelStart();
        rec->SelLength = m_editor->SelLength();
        rec->View = 0;
    } else if (live) {
        rec->Modified = m_editor->Editor()->isModified();
    }
    if (live) {
        // The document's store leaves the control whichever view was live, so the next
        // document's store never lands in this record.
        SwitchGuard guard(m_switching);
        rec->FileObject->SaveFromEditor(m_editor);
        m_liveId = 0;
    }
    rec->LineNumbers = m_editor->LineNumbers();
    rec->Gutter = m_editor->Gutter();
    rec->WordWrap = m_editor->WordWrap();
    rec->SplitHeight = m_host->splitPreviewHeight();
    rec->SplitPreview = m_host->splitPreviewVisible();
}

void DocumentList::DocumentActivateCurrent()
{
    if (TDocumentRec *rec = DocumentGet(-1))
        activateRecord(rec);
}

void DocumentList::activateRecord(TDocumentRec *rec)
{
    Busy busy(this);
    const quint64 id = rec->Id;
    if (TDocumentRec *live = recordById(m_liveId); live && live != rec) {
        storeRecord(live);
        // Another document came forward meanwhile (see tabChanged): it stays in front.
        if (m_liveId != 0 || !recordById(id))
            return;
    }
    SetMainCaption(rec->FileName);
    log(QStringLiteral("DocumentActivateCurrent: ") + rec->FileName);
    {
        SwitchGuard guard(m_switching);
        if (m_liveId != rec->Id) {
            rec->FileObject->LoadIntoEditor(m_editor);
            m_liveId = rec->Id;
        }
        QsciScintilla *control = m_editor->Editor();
        if (rec->ReloadPending) {
            setTextOfEditor(m_editor, rec->StoredText);
            rec->ReloadPending = false;
            rec->Modified = TextCodec::digestText(rec->StoredText) != rec->SavedDigest;
            rec->StoredText = QString();
        }
        // Saved while another tab was shown: the store's own flag still tells of the edits.
        if (!rec->Modified && control->isModified())
            control->setModified(false);
    }
    if (AppSettings && AppSettings->NoVisualTab())
        rec->View = 0;

    const bool codeLive = m_activeView != VisualView;
    if ((codeLive && rec->View != 0) || (!codeLive && rec->View == 0) || m_host->previewPageShowing()) {
        m_activeView = CodeView;
        m_host->selectViewPage(rec->View);
    } else if (rec->View == 1 && m_activeView == VisualView && m_designer) {
        const QString text = DocumentFiles::TextOrBlankPage(m_editor->Text());
        waitDesignerLoad([this] { m_designer->newDocument(); });
        designLoadFor(id, text, DocumentDesignBase(-1));
        // The document's own state stays with the code editor's store.
        if (designerShows(id))
            m_designer->setModified(false);
    }
    // Showing the page runs the event loop: when another document came forward meanwhile,
    // the rest is its own activation's.
    if (m_liveId != id)
        return;

    m_editor->setLiveSpell(m_host->autoSpellCheck());
    loadParser(rec->FileType);
    m_editor->setWordWrap(rec->WordWrap);
    m_host->showSplitPreview(rec->SplitPreview, rec->SplitHeight);
    m_host->focusEditor();
    m_host->updateCommandStates();
    emit activeDocumentChanged(indexOfId(rec->Id));
    emit modifiedChanged(DocumentIsModified(-1));
}

// ---- the visual editor ---------------------------------------------------------------

bool DocumentList::waitDesignerLoad(const std::function<void()> &start)
{
    if (!m_designer)
        return false;
    QEventLoop loop;
    bool finished = false;
    bool result = false;
    QPointer<VisualEditor> designer = m_designer;
    const auto connection = connect(m_designer, &VisualEditor::loadFinished, &loop, [&](bool ok) {
        finished = true;
        result = ok;
        loop.quit();
    });
    connect(m_designer, &QObject::destroyed, &loop, &QEventLoop::quit);
    QTimer::singleShot(DesignerWaitMs, &loop, &QEventLoop::quit);
    start();
    if (!finished && designer)
        loop.exec();
    disconnect(connection);
    if (!finished)
        log(QStringLiteral("The visual editor did not finish loading in time."));
    return result;
}

QString DocumentList::designerSource(bool *ok)
{
    if (ok)
        *ok = false;
    // Only the live document's own page is read, and only while it stays so: the answer
    // comes through the event loop, in which another document may come forward.
    const quint64 id = m_liveId;
    if (!designerShows(id))
        return QString();
    QEventLoop loop;
    bool done = false;
    bool success = false;
    QString source;
    QObject context;
    m_designer->requestSource(&context, [&](bool good, const QString &text) {
        done = true;
        success = good;
        source = text;
        loop.quit();
    });
    if (!done) {
        connect(m_designer, &QObject::destroyed, &loop, &QEventLoop::quit);
        QTimer::singleShot(DesignerWaitMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (m_liveId != id || !designerShows(id)) {
        log(QStringLiteral("The visual editor's page was not read: another document came forward."));
        success = false;
    }
    if (ok)
        *ok = success;
    return success ? toCallerText(source) : QString();
}

QString DocumentList::DesignFetchText(bool *ok)
{
    const quint64 id = m_liveId;
    bool fetched = false;
    const QString text = designerSource(&fetched);
    if (ok)
        *ok = fetched;
    if (fetched)
        return text;
    // The code editor's text stands while the visual editor cannot give its page; once another
    // document has come forward, the text is in this document's own store.
    if (m_liveId == id)
        return m_editor->Text();
    const int index = indexOfId(id);
    return index >= 0 ? DocumentGetTextOf(index) : QString();
}

void DocumentList::DesignLoadSource(const QString &text, const QString &base)
{
    designLoadFor(m_liveId, text, base);
}

void DocumentList::designLoadFor(quint64 id, const QString &text, const QString &base)
{
    if (!m_designer)
        return;
    m_designer->stop();
    if (m_designer->isBusy()) {
        QEventLoop loop;
        QTimer poll;
        connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!m_designer || !m_designer->isBusy())
                loop.quit();
        });
        QTimer::singleShot(DesignerWaitMs, &loop, &QEventLoop::quit);
        poll.start(10);
        loop.exec();
        if (m_designer && m_designer->isBusy())
            log(QStringLiteral("The visual editor did not stop in time."));
    }
    // The text is that document's: it is not shown for another one that came forward meanwhile.
    if (!m_designer || id == 0 || m_liveId != id)
        return;
    log(QStringLiteral("Going to set source."));
    waitDesignerLoad([&] {
        m_designer->loadSource(text, base);
        m_designer->setPageDocument(id);
    });
}

// ---- creating and opening ----------------------------------------------------------------

bool DocumentList::reportNotAFile(const QString &fileName, RegularFile::Kind kind, const QString &done)
{
    if (kind == RegularFile::Kind::Regular || kind == RegularFile::Kind::Missing)
        return false;
    // Reading a pipe or a device would hold the window up, maybe for good.
    prompts().message(QStringLiteral("Error"),
                      QStringLiteral("The following file could not be %1:\n\n%2\n\n%3")
                          .arg(done, fileName, RegularFile::notAFileText(kind)),
                      PromptIcon::Error, PromptButtons::Ok, m_host->window());
    return true;
}

bool DocumentList::readFileReported(const QString &fileName, QByteArray *storeBytes, TextCodec::TextFile *file,
                                    bool askIfBinary, FileSnapshot *snapshot)
{
    TextCodec::ReadResult read = TextCodec::readFile(fileName, TextCodec::ReadForm::Utf8LineFeeds);
    if (!read.ok) {
        prompts().message(QStringLiteral("Error"),
                          QStringLiteral("The following file could not be read:\n\n%1\n\n%2").arg(fileName, read.error),
                          PromptIcon::Error, PromptButtons::Ok, m_host->window());
        return false;
    }
    if (askIfBinary && read.file.looksBinary()) {
        // Opened by mistake, such a file shows as noise; opened on purpose, it is
        // still written back byte for byte when left unchanged.
        MessageRequest request;
        request.caption = QStringLiteral("Open File");
        request.text = QStringLiteral("The following file does not look like a text file:\n\n%1\n\nIt holds bytes that "
                                      "no text encoding explains; they show as unusual characters, and editing the "
                                      "file may damage it.\n\nWould you like to open it anyway?")
                           .arg(fileName);
        request.icon = PromptIcon::Warning;
        request.buttons = PromptButtons::YesNo;
        request.defaultButton = PromptAnswer::No;
        request.owner = m_host->window();
        if (prompts().messageBox(request) != PromptAnswer::Yes)
            return false;
    }
    *storeBytes = std::move(read.utf8Lf);
    *file = std::move(read.file);
    *snapshot = read.snapshot;
    return true;
}

void DocumentList::DocumentNew(bool withHeader, bool withSkeleton, const QString &initialText,
                               const QString &baseFolder, const QString &fileName, int docType)
{
    newDocument(withHeader, withSkeleton, initialText, baseFolder, fileName, docType);
}

quint64 DocumentList::newDocument(bool withHeader, bool withSkeleton, const QString &initialText,
                                  const QString &baseFolder, const QString &fileName, int docType)
{
    // The file is read completely before anything changes.
    QByteArray fileBytes;
    TextCodec::TextFile file = TextCodec::TextFile::newFile();
    FileSnapshot snapshot;
    if (!fileName.isEmpty() && !readFileReported(fileName, &fileBytes, &file, true, &snapshot))
        return 0;

    Busy busy(this);
    DocumentStoreSettings();
    log(QStringLiteral("DocumentNew: ") + fileName);
    if (fileName.isEmpty())
        ++m_untitledCounter;
    ++m_documentCounter;

    auto owned = std::make_unique<TDocumentRec>();
    TDocumentRec *rec = owned.get();
    rec->Id = m_nextId++;
    rec->Untitled = true;
    rec->FileName = DocumentFiles::UntitledFileName(m_untitledCounter);
    rec->HasInitialText = false;
    rec->WordWrap = DefaultWordWrap;

    QString text;
    if (!initialText.isEmpty()) {
        text = toCallerText(initialText);
    } else if (withHeader) {
        text = m_host->newPageHeader(docType == 1);
        if (withSkeleton)
            text = DocumentText::NewPageSkeleton(text, StartDesignMode);
        rec->HasInitialText = !text.isEmpty();
    }
    if (!fileName.isEmpty()) {
        rec->SavedDigest = file.digest();
        rec->File = std::move(file);
        rec->OnDisk = snapshot;
    } else {
        rec->SavedDigest = TextCodec::digestText(text);
        fileBytes = EditorPositions::toStoreBytes(text);
        text = QString();
    }

    bool visual = StartDesignMode && m_designer;
    if (visual && !fileName.isEmpty()) {
        // Only a page that may open in the visual view is decoded for these tests.
        const QString page = toCallerText(TextCodec::decodeUtf8(fileBytes));
        visual = m_host->canUseVisualEditor(fileName, page) && !DocumentFiles::TextHasFrameset(page) &&
                 !DocumentFiles::TextHasObject(page);
    }
    if (visual) {
        rec->View = 1;
        rec->BaseFolder = baseFolder.isEmpty() ? CurrentWorkingFolder() : baseFolder;
    } else {
        rec->View = 0;
        rec->BaseFolder = baseFolder;
    }
    // A file's highlighter is known now; it is set before the text goes in, so a large
    // text is not styled twice.
    rec->FileType = fileName.isEmpty() ? 2 : ParserTypeOfFile(fileName);
    rec->Kind = 0;
    rec->SelStart = -1;
    rec->SelLength = -1;
    rec->SplitHeight = 150;
    rec->SplitPreview = OnDemandOn;
    rec->Modified = false;

    m_records.emplace(rec->Id, std::move(owned));
    {
        SwitchGuard guard(m_switching);
        // The new empty store goes into the control; the spare one into the record.
        rec->FileObject->SaveFromEditor(m_editor);
        m_liveId = rec->Id;
        const int index = m_tabs->addTab(QFileInfo(rec->FileName).fileName());
        m_tabs->setTabData(index, QVariant::fromValue<qulonglong>(rec->Id));
        m_tabs->setCurrentIndex(index);
        loadParser(rec->FileType);
        m_editor->setWordWrap(rec->WordWrap);
        m_editor->setLiveSpell(m_host->autoSpellCheck());
        setEditorTextFresh(fileBytes);
        // The editor holds the text now; its copy here goes before anything else is made.
        fileBytes = QByteArray();
    }
    m_host->showDocumentPanels(true);
    SetMainCaption(rec->FileName);

    const quint64 id = rec->Id;
    if (rec->View == 1) {
        m_activeView = VisualView;
        waitDesignerLoad([this] { m_designer->newDocument(); });
        // A file's own name resolves its relative links.
        designLoadFor(id, DocumentFiles::TextOrBlankPage(m_editor->Text()),
                      fileName.isEmpty() ? rec->BaseFolder : fileName);
        if (m_liveId == id)
            m_host->selectViewPage(1);
    } else {
        m_activeView = CodeView;
        m_host->selectViewPage(0);
    }
    // Showing the page runs the event loop: when another document came forward meanwhile,
    // it keeps its own view, caret and split preview.
    if (m_liveId != id) {
        emit documentCountChanged(m_tabs->count());
        return id;
    }
    // The new page has its own split preview (from OnDemandOn), not the one of the page
    // that was in front before.
    m_host->showSplitPreview(rec->SplitPreview, rec->SplitHeight);
    if (rec->HasInitialText)
        DocumentCaretToBody();
    emit documentCountChanged(m_tabs->count());
    emit activeDocumentChanged(m_tabs->currentIndex());
    emit modifiedChanged(false);
    return id;
}

void DocumentList::loadParser(int parserType)
{
    // Loading a highlighter is costly (and restyles the text): only another one is loaded.
    const QString file = ParserFileOf(parserType);
    if (!file.isEmpty() && m_editor->ParserFile() == m_editor->ParserFolder() + file)
        return;
    m_editor->LoadParserForType(parserType);
}

void DocumentList::setEditorTextFresh(const QByteArray &storeBytes)
{
    setBytesOfEditor(m_editor, storeBytes, false);
    QsciScintilla *control = m_editor->Editor();
    control->setModified(false);
    // Caret at the start and the view at the top left. Not through a caret move: that
    // scrolls the caret into view, which lays out its line before the first paint has
    // styled it, and a very long line costs seconds to lay out.
    control->SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, 0UL);
    control->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 0UL);
    control->SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, 0UL);
}

bool DocumentList::DocumentOpen(const QString &fileName, int kind)
{
    if (QFileInfo(fileName).suffix().compare(QLatin1String("tlp"), Qt::CaseInsensitive) == 0) {
        m_host->createSiteMap(fileName);
        return false;
    }
    log(QStringLiteral("DocumentOpen: ") + fileName);
    Busy busy(this);

    const int openIndex = DocumentIndexOf(fileName);
    if (openIndex >= 0) {
        const PromptAnswer answer = prompts().message(
            QStringLiteral("Document Already Open"),
            QStringLiteral("The following file is already open in the editor:\n\n%1\n\nWould you like to reload the "
                           "file from the disk?\n\nYES: Discard any file changes and reload from disk.\nNO: Abort "
                           "the file load.")
                .arg(fileName),
            PromptIcon::Information, PromptButtons::YesNo, m_host->window());
        if (answer == PromptAnswer::Yes)
            DocumentReload(openIndex);
        return false;
    }

    const RegularFile::Kind found = RegularFile::kindOf(fileName);
    if (found == RegularFile::Kind::Missing) {
        prompts().message(QStringLiteral("File Not Found"),
                          QStringLiteral("The following file could not be found:\n\n%1").arg(fileName),
                          PromptIcon::Warning, PromptButtons::Ok, m_host->window());
        return false;
    }
    if (reportNotAFile(fileName, found, QStringLiteral("opened")))
        return false;

    // The new record by its identity: another document may have come forward while its page
    // loaded into the visual view.
    const quint64 id = newDocument(false, false, QString(), QString(), fileName, 0);
    TDocumentRec *rec = recordById(id);
    if (!rec)
        return false; // not read (reported), or not wanted
    rec->FileName = fileName;
    rec->Kind = kind;
    rec->Untitled = false;
    rec->HasInitialText = false;
    rec->AddCredit = false;
    DocumentUpdateTabCaption(indexOfId(id));
    rec->Modified = false;

    if (rec->View == 1 && m_liveId == id && m_host->hasBadDuplicateTags()) {
        rec->View = 0;
        m_activeView = CodeView;
        m_host->selectViewPage(0);
    }
    m_host->updateStatusText();
    AddRecentFile(fileName);
    return true;
}

void DocumentList::DocumentOpenFiles(const QStringList &fileNames)
{
    for (const QString &name : fileNames)
        DocumentOpen(name, 0);
}

bool DocumentList::DocumentBrowseToOpen()
{
    const QString filter = HTMLFilesFilter + QLatin1Char('|') + HTMLFileMasks + QLatin1Char('|') + ServerFilesFilter +
                           QLatin1Char('|') + ServerFileMasks + QLatin1Char('|') + TextFilesFilter + QLatin1Char('|') +
                           TextFileMasks + QLatin1Char('|') + QStringLiteral("All Files (*.*)|*.*");
    DocumentOpenFiles(m_host->chooseFilesToOpen(filter, CurrentWorkingFolder()));
    return false;
}

bool DocumentList::DocumentNewPrompt()
{
    switch (m_host->chooseNewDocument()) {
    case 1:
        return DocumentNewQuickStart();
    case 2:
        DocumentNew(true, true, QString(), QString(), QString(), AppSettings && AppSettings->DefaultToXHTML() ? 1 : 0);
        return true;
    case 3:
        m_host->newFromTemplate();
        return true;
    default:
        return false;
    }
}

bool DocumentList::DocumentNewQuickStart()
{
    const bool remembered = OnDemandOn;
    QString text;
    bool split = OnDemandOn;
    if (!m_host->runQuickStart(text, split))
        return false;
    OnDemandOn = split;
    DocumentNew(false, false, text, QString(), QString(), 0);
    if (TDocumentRec *rec = DocumentGet(-1))
        rec->HasInitialText = true;
    DocumentCaretToBody();
    OnDemandOn = remembered;
    return true;
}

bool DocumentList::DocumentReload(int index, bool show)
{
    const int i = resolveIndex(index);
    TDocumentRec *rec = recordAt(i);
    if (!rec)
        return false;
    QByteArray bytes;
    TextCodec::TextFile file;
    FileSnapshot snapshot;
    if (!readFileReported(rec->FileName, &bytes, &file, false, &snapshot))
        return false;
    rec->SavedDigest = file.digest();
    rec->File = std::move(file);
    rec->OnDisk = snapshot;
    rec->Modified = false;
    if (const quint64 id = rec->Id; id == m_liveId) {
        {
            SwitchGuard guard(m_switching);
            // One step the user can undo, as any change of the whole text.
            setBytesOfEditor(m_editor, bytes);
            m_editor->Editor()->setModified(false);
        }
        emit modifiedChanged(false);
        // The visual view shows the text read after the editor took it: loading the page runs
        // the event loop, in which another document may come forward.
        if (m_activeView == VisualView && m_designer) {
            designLoadFor(id, DocumentFiles::TextOrBlankPage(toCallerText(TextCodec::decodeUtf8(bytes))),
                          rec->FileName);
            if (designerShows(id))
                m_designer->setModified(false);
        }
    } else {
        rec->StoredText = toCallerText(TextCodec::decodeUtf8(bytes));
        rec->ReloadPending = true;
        if (show)
            DocumentSetActive(i);
    }
    return true;
}

// ---- closing --------------------------------------------------------------------------

bool DocumentList::DocumentClose(int index)
{
    const int i = resolveIndex(index);
    TDocumentRec *rec = recordAt(i);
    if (!rec)
        return false;
    if (DocumentIsModified(i)) {
        const PromptAnswer answer = prompts().message(
            QStringLiteral("Confirm"),
            QStringLiteral("Would you like to save the changes to the following file?\n\n%1").arg(rec->FileName),
            PromptIcon::Question, PromptButtons::YesNoCancel, m_host->window());
        if (answer == PromptAnswer::Cancel || answer == PromptAnswer::None)
            return false;
        if (answer == PromptAnswer::Yes && !DocumentSaveByType(i))
            return false;
    }

    Busy busy(this);
    m_host->clearConversionMessages(rec->FileName);
    m_host->clearSplitPreview();
    DocumentRemoveTempFile(i);
    const quint64 id = rec->Id;
    {
        SwitchGuard guard(m_switching);
        // The closed document's store leaves the control before its tab goes, so nothing
        // of it is stored into the neighbour that becomes current.
        if (m_liveId == id) {
            rec->FileObject->SaveFromEditor(m_editor);
            m_liveId = 0;
        }
        m_tabs->removeTab(i);
        m_records.erase(id);
    }
    if (m_tabs->count() > 0) {
        if (m_designer && m_activeView == VisualView)
            waitDesignerLoad([this] { m_designer->newDocument(); });
        const int next = std::min(i, m_tabs->count() - 1);
        {
            SwitchGuard guard(m_switching);
            m_tabs->setCurrentIndex(next);
        }
        activateRecord(recordAt(next));
    } else {
        if (m_designer)
            waitDesignerLoad([this] { m_designer->newDocument(); });
        m_host->showDocumentPanels(false);
        SetMainCaption(QString());
        emit activeDocumentChanged(-1);
    }
    m_host->clearStatusText();
    m_host->updateCommandStates();
    emit documentCountChanged(m_tabs->count());
    return true;
}

bool DocumentList::DocumentCloseAll()
{
    for (int i = m_tabs->count() - 1; i >= 0; --i)
        if (!DocumentClose(i))
            return false;
    return true;
}

// ---- texts of documents ------------------------------------------------------------------

QString DocumentList::DocumentGetTextOf(int index)
{
    const int i = resolveIndex(index);
    TDocumentRec *rec = recordAt(i);
    if (!rec)
        return QString();
    if (rec->Id != m_liveId) {
        if (rec->ReloadPending)
            return rec->StoredText;
        QString text;
        readStore(rec, [&text](QByteArrayView bytes) { text = toCallerText(TextCodec::decodeUtf8(bytes)); });
        return text;
    }
    if (m_activeView == VisualView && m_designer)
        return designerSource();
    if (m_activeView == CodeView)
        return m_editor->Text();
    return QString();
}

void DocumentList::DocumentSetStoredText(int index, const QString &text)
{
    const int i = resolveIndex(index);
    TDocumentRec *rec = recordAt(i);
    if (!rec)
        return;
    if (rec->Id == m_liveId) {
        setTextOfEditor(m_editor, text);
        return;
    }
    rec->StoredText = text;
    rec->ReloadPending = true;
    rec->Modified = TextCodec::digestText(text) != rec->SavedDigest;
}

QString DocumentList::DocumentDesignBase(int index)
{
    const TDocumentRec *rec = DocumentGet(index);
    if (!rec)
        return QString();
    // The page's own file, or the working folder for a page never saved: nothing is created.
    return rec->Untitled ? CurrentWorkingFolder() : rec->FileName;
}

QString DocumentList::DocumentTempFileName(int index)
{
    TDocumentRec *rec = DocumentGet(index);
    if (!rec)
        return QString();
    const QString folder = rec->Untitled ? CurrentWorkingFolder() : QFileInfo(rec->FileName).absolutePath();
    // A page saved into another folder since: a copy left in the old one would resolve
    // its addresses there.
    if (!rec->TempFileName.isEmpty() && QFileInfo(folder).isDir() &&
        QFileInfo(rec->TempFileName).absolutePath() != QDir(folder).absolutePath())
        DocumentRemoveTempFile(index);
    if (rec->TempFileName.isEmpty()) {
        QString error;
        rec->TempFileName = DocumentFiles::CreateDocumentTempFile(folder, ProgramFolder, &error);
        if (rec->TempFileName.isEmpty())
            log(QStringLiteral("DocumentTempFileName: ") + error);
    }
    return rec->TempFileName;
}

void DocumentList::DocumentRemoveTempFile(int index)
{
    TDocumentRec *rec = DocumentGet(index);
    if (!rec || rec->TempFileName.isEmpty())
        return;
    QFile::remove(rec->TempFileName);
    // Never written again under this name: a file of that name may be someone else's now.
    rec->TempFileName.clear();
}

QString DocumentList::MainCaptionFor(const QString &fileName)
{
    return DocumentFiles::MainCaption(AppTitle, fileName);
}

void DocumentList::SetMainCaption(const QString &fileName)
{
    emit mainCaptionChanged(MainCaptionFor(fileName));
}

void DocumentList::DocumentUpdateTabCaption(int index)
{
    const int i = resolveIndex(index);
    TDocumentRec *rec = recordAt(i);
    if (!rec)
        return;
    // A tab caption takes "&" as a mnemonic marker: a file name shows as it is.
    m_tabs->setTabText(i, escapeMenuText(QFileInfo(rec->FileName).fileName()));
    if (i == m_tabs->currentIndex())
        SetMainCaption(rec->FileName);
}

void DocumentList::DocumentCaretToBody()
{
    if (StartDesignMode)
        return;
    const QString text = m_editor->Text();
    const qsizetype body = text.indexOf(QLatin1String("</body>"));
    if (body >= 0) {
        m_editor->setSelStart(int(body) + 1);
        int column = 0, line = 0;
        m_editor->GetCaretPos(column, line);
        m_editor->SetCaretPos(column, line - 1);
    }
    if (TDocumentRec *rec = DocumentGet(-1)) {
        rec->HasInitialText = false;
        rec->Modified = false;
        rec->SavedDigest = currentDigest(rec);
    }
    m_editor->Editor()->setModified(false);
}

// ---- saving ----------------------------------------------------------------------------

bool DocumentList::DocumentSaveByType(int index)
{
    const int i = resolveIndex(index);
    TDocumentRec *rec = recordAt(i);
    if (!rec)
        return false;
    if (rec->Kind == 1) {
        const PromptAnswer answer = prompts().message(
            QStringLiteral("Save Template File"),
            QStringLiteral("The following file is a template file:\n\n%1\n\nDo you wish to save the file? Saving the "
                           "file will permanently change the template.\n\nUse Save As to save the file as another "
                           "name to preserve the template file.")
                .arg(rec->FileName),
            PromptIcon::None, PromptButtons::YesNo, m_host->window());
        if (answer != PromptAnswer::Yes)
            return DocumentSaveAs(i);
        rec->Kind = 0;
    } else if (rec->Kind == 2) {
        if (!rec->Untitled)
            return DocumentSave(i);
        const QString snippet = m_host->chooseSnippetFile(DocumentGetTextOf(i));
        if (snippet.isEmpty())
            return false;
        rec->FileName = snippet;
        rec->Untitled = false;
        const bool saved = DocumentSave(i);
        if (saved)
            m_host->reloadSnippets();
        return saved;
    }
    return rec->Untitled ? DocumentSaveAs(i) : DocumentSave(i);
}

void DocumentList::replaceInEditor(const QString &current, int position, int length, const QString &text)
{
    m_editor->setSelStart(position + 1);
    m_editor->setSelLength(controlLength(current.mid(position, length)));
    m_editor->setSelText(text);
}

bool DocumentList::confirmOverwriteOfChangedFile(const TDocumentRec *rec)
{
    // Only the file this document was read from or last written to is compared; a Save As
    // onto another existing file was already confirmed in the save dialog.
    if (rec->OnDisk.path != rec->FileName || !rec->OnDisk.changedOnDisk())
        return true;
    const PromptAnswer answer = prompts().message(
        QStringLiteral("Save"),
        QStringLiteral("The following file has been changed by another program since it was opened or last "
                       "saved:\n\n%1\n\nDo you want to replace it with the text in the editor?\n\nYES: Overwrite "
                       "the file.\nNO: Do not save; the file keeps the other program's changes and the editor keeps "
                       "its text.")
            .arg(rec->FileName),
        PromptIcon::Warning, PromptButtons::YesNo, m_host->window());
    return answer == PromptAnswer::Yes;
}

bool DocumentList::writeDocument(TDocumentRec *rec, QString &text)
{
    if (!confirmOverwriteOfChangedFile(rec))
        return false;
    TextCodec::TextFile &file = rec->File;
    // A save that does not happen leaves the file's form as it was: undoing the edits
    // then gives the bytes as read again.
    auto keepForm = qScopeGuard([rec, before = rec->File] { rec->File = before; });
    if (!file.isUnchanged(text) && !SaveAsUnixFileExt.isEmpty() &&
        MatchesMaskList(QFileInfo(rec->FileName).fileName(), SaveAsUnixFileExt) &&
        file.format().lineBreak != TextCodec::LineBreak::LF) {
        TextCodec::TextFormat format = file.format();
        format.lineBreak = TextCodec::LineBreak::LF;
        file.setFormat(format);
    }
    qsizetype lost = 0;
    if (!file.isFaithful() && !file.isUnchanged(text))
        file.encode(text, &lost);
    if (lost > 0) {
        // The file has bytes its encoding cannot read, shown as replacement characters;
        // the save keeps them as they were, except where the changes cover them.
        const PromptAnswer answer = prompts().message(
            QStringLiteral("Save"),
            QStringLiteral("The following file holds bytes that are not valid %1; they are shown as replacement "
                           "characters:\n\n%2\n\nThe changes cover %3 of those bytes, which the save cannot keep: "
                           "they are written as replacement characters, or left out where the changes removed them. "
                           "Every byte outside the changes stays as it was.\n\nYES: Save the file so.\nNO: Do not "
                           "save now. The editor keeps the text; once the changes over those characters are undone, "
                           "the save keeps their bytes.")
                .arg(file.format().encoding, rec->FileName)
                .arg(lost),
            PromptIcon::Warning, PromptButtons::YesNo, m_host->window());
        if (answer != PromptAnswer::Yes)
            return false;
    }
    if (!file.unencodable(text, 1).isEmpty()) {
        const PromptAnswer answer = prompts().message(
            QStringLiteral("Save"),
            QStringLiteral("The following file is stored as %1, which cannot hold some characters of the text:\n\n%2"
                           "\n\nWould you like to save it as UTF-8 instead?\n\nYES: Save the file as UTF-8.\nNO: "
                           "Do not save the file.")
                .arg(file.format().encoding, rec->FileName),
            PromptIcon::Question, PromptButtons::YesNo, m_host->window());
        if (answer != PromptAnswer::Yes)
            return false;
        TextCodec::TextFormat format = file.format();
        format.encoding = QStringLiteral("UTF-8");
        file.setFormat(format);
    }
    const bool declarationChanged = matchCharsetDeclaration(rec, text);
    const QByteArray bytes = file.encode(text);
    QString error;
    if (!TextCodec::saveFileAtomic(rec->FileName, bytes, &error)) {
        prompts().message(
            QStringLiteral("Error"),
            QStringLiteral("The following file could not be saved:\n\n%1\n\n%2").arg(rec->FileName, error),
            PromptIcon::Error, PromptButtons::Ok, m_host->window());
        return false;
    }
    keepForm.dismiss();
    file.markSaved(bytes, text);
    rec->OnDisk = FileSnapshot::of(rec->FileName, bytes);
    if (declarationChanged) {
        prompts().message(QStringLiteral("Save"),
                          QStringLiteral("The following file is now saved as %1, and its charset declaration was "
                                         "changed to name %1:\n\n%2")
                              .arg(file.format().encoding, rec->FileName),
                          PromptIcon::Information, PromptButtons::Ok, m_host->window());
    }
    return true;
}

bool DocumentList::matchCharsetDeclaration(TDocumentRec *rec, QString &text)
{
    const TextCodec::TextFile &file = rec->File;
    if (file.format().encoding == file.savedFormat().encoding)
        return false;
    // A page that still named its old charset would be read in it by every browser.
    const QList<CharsetDeclaration::Edit> edits = CharsetDeclaration::edits(text, file.format().encoding);
    if (edits.isEmpty())
        return false;
    const bool live = rec->Id == m_liveId;
    if (live && !(m_activeView == VisualView && m_designer)) {
        // In the code editor as one step the user can undo; the caret keeps its place
        // in the text around the changes.
        int selStart = m_editor->SelStart();
        const int selLength = m_editor->SelLength();
        const QString selected = text.mid(selStart - 1, selLength);
        m_editor->BeginUndoGroup();
        for (qsizetype i = edits.size() - 1; i >= 0; --i) {
            const CharsetDeclaration::Edit &edit = edits.at(i);
            replaceInEditor(text, int(edit.position), int(edit.length), edit.text);
            if (edit.position + edit.length <= selStart - 1)
                selStart += int(edit.text.size() - edit.length);
        }
        m_editor->setSelStart(selStart);
        m_editor->setSelLength(controlLength(selected));
        m_editor->EndUndoGroup();
    }
    text = CharsetDeclaration::apply(text, edits);
    if (!live) {
        // The document's store takes the text when its tab is next shown.
        rec->StoredText = text;
        rec->ReloadPending = true;
    }
    return true;
}

bool DocumentList::DocumentSave(int index)
{
    const int i = resolveIndex(index);
    TDocumentRec *rec = recordAt(i);
    if (!rec)
        return false;
    const quint64 id = rec->Id;
    bool live = id == m_liveId;
    // The page in the visual view is saved only when it is this document's own.
    bool visual = live && m_activeView == VisualView && designerShows(id);
    const bool code = live && !visual;
    const DocumentText::UrlConverter toRelative = [base = rec->FileName](const QString &url) {
        return FileURLToRelativeURL(url, base);
    };

    QString text;
    if (code) {
        // One undo step for what saving changes in the text; the caret keeps its place in
        // the text around the rewritten links.
        m_editor->BeginUndoGroup();
        if (rec->AddCredit) {
            const QString current = m_editor->Text();
            const qsizetype body = current.indexOf(QLatin1String("</body>"), 0, Qt::CaseInsensitive);
            if (body >= 0) {
                const QString footer = toCallerText(DocumentText::CreditFooter());
                int selStart = m_editor->SelStart();
                const int selLength = m_editor->SelLength();
                const QString selected = current.mid(selStart - 1, selLength);
                replaceInEditor(current, int(body), 0, footer);
                if (selStart - 1 >= body)
                    selStart += int(footer.size());
                m_editor->setSelStart(selStart);
                m_editor->setSelLength(controlLength(selected));
            }
            rec->AddCredit = false;
        }
        DocumentFixFileLinks(rec->FileName);
        m_editor->EndUndoGroup();
        text = m_editor->Text();
    } else {
        QString page;
        if (visual) {
            bool fetched = false;
            page = DesignFetchText(&fetched);
            // Reading the page runs the event loop, in which another document may have come
            // forward and taken this one's text into its store.
            if (recordById(id) != rec)
                return false;
            live = id == m_liveId;
            visual = fetched;
        } else {
            page = DocumentGetTextOf(i);
            if (rec->AddCredit) {
                page = toCallerText(DocumentText::AddCreditFooter(page));
                rec->AddCredit = false;
            }
        }
        text = DocumentText::FixFileLinks(page, toRelative);
        if (!live && text != page) {
            // The document's store takes the text when its tab is next shown.
            rec->StoredText = text;
            rec->ReloadPending = true;
        }
    }

    const QString unsaved = text;
    if (!writeDocument(rec, text))
        return false;
    // The questions a save may ask run the event loop too.
    live = live && id == m_liveId;
    visual = visual && live && designerShows(id);

    rec->SavedDigest = TextCodec::digestText(text);
    if (visual) {
        // The code editor holds the page as saved, so that it matches the visual view again.
        SwitchGuard guard(m_switching);
        if (text != m_editor->Text())
            setTextOfEditor(m_editor, text);
        if (text != unsaved) {
            // The save changed the page (its charset declaration): the visual view shows it too.
            designLoadFor(id, DocumentFiles::TextOrBlankPage(text), rec->FileName);
        }
        if (designerShows(id))
            m_designer->setModified(false);
    }
    if (live) {
        SwitchGuard guard(m_switching);
        m_editor->Editor()->setModified(false);
    }
    AddRecentFile(rec->FileName);
    rec->Modified = false;
    DocumentUpdateTabCaption(indexOfId(id));
    if (live)
        emit modifiedChanged(false);
    return true;
}

bool DocumentList::DocumentSaveAs(int index)
{
    const int i = resolveIndex(index);
    TDocumentRec *rec = recordAt(i);
    if (!rec)
        return false;
    const QString name = DocumentSaveAsDialog(i, rec->FileName);
    if (name.isEmpty())
        return false;
    rec->AddCredit = DocumentFiles::ShouldAddCredit(rec->Untitled, name);
    const QString oldName = rec->FileName;
    const bool wasUntitled = rec->Untitled;
    rec->FileName = name;
    rec->Untitled = false;
    if (DocumentSave(i)) {
        // Saved under a name of its own, a page made from a template or a snippet is an
        // ordinary page: later saves no longer warn about changing the template.
        rec->Kind = 0;
        return true;
    }
    // Not written: the document keeps the name it had.
    rec->FileName = oldName;
    rec->Untitled = wasUntitled;
    DocumentUpdateTabCaption(i);
    return false;
}

QString DocumentList::DocumentSaveAsDialog(int index, const QString &proposed)
{
    TDocumentRec *rec = DocumentGet(index);
    if (!rec)
        return QString();
    const QString folder = rec->Untitled ? CurrentWorkingFolder() : QFileInfo(rec->FileName).absolutePath();
    const QString masks = HTMLFileMasks + QLatin1Char(';') + ServerFileMasks;
    const QString filter =
        QStringLiteral("HTML Files (") + masks + QStringLiteral(")|") + masks + QStringLiteral("|All Files (*.*)|*.*");
    // A name typed without an extension is a page: ".html".
    return SaveNames::settle([&](const QString &name) { return m_host->chooseSaveName(filter, folder, name); },
                             proposed, filter, {QStringLiteral("html"), false}, m_host->window());
}

bool DocumentList::DocumentSaveAll()
{
    for (int i = m_tabs->count() - 1; i >= 0; --i)
        if (!DocumentSaveByType(i))
            return false;
    return true;
}

QByteArray DocumentList::tempCopyBytes(const TDocumentRec *rec, const QString &text) const
{
    // Written in the page's own encoding, so the preview reads it as the page declares.
    if (rec->File.unencodable(text, 1).isEmpty())
        return rec->File.encode(text);
    // The copy is written as UTF-8 and must say so, or the preview reads it in the old charset.
    const QString utf8 = QStringLiteral("UTF-8");
    return TextCodec::encodeText(CharsetDeclaration::apply(text, CharsetDeclaration::edits(text, utf8)), utf8, false);
}

bool DocumentList::DocumentSaveTempFile(int index)
{
    (void)index;
    const QString tmp = DocumentTempFileName(-1);
    TDocumentRec *rec = DocumentGet(-1);
    if (!rec)
        return false;
    const QString text = m_activeView == VisualView && m_designer ? DesignFetchText() : DocumentGetTextOf(-1);
    const QByteArray bytes = tempCopyBytes(rec, text);
    QString error;
    // The private copy is replaced as a whole under its own name; it was created
    // exclusively, so no other file is ever written through it.
    if (tmp.isEmpty() || !TextCodec::saveFileAtomic(tmp, bytes, &error)) {
        prompts().message(QString(),
                          QStringLiteral("[DocumentSaveTempFile] - ERROR: Unable to Create Temp File: \n\n") + tmp,
                          PromptIcon::Error, PromptButtons::Ok, m_host->window());
        return false;
    }
    return true;
}
