#include "shell/SynMemo.h"

#include "core/PathNames.h"
#include "core/TextCodec.h"
#include "platform/Prompts.h"
#include "shell/EditorPositions.h"
#include "shell/EmbeddedCss.h"
#include "shell/RestyleLimiter.h"
#include "shell/LiveSpeller.h"
#include "shell/LongLineView.h"
#include "shell/PanelDrag.h"
#include "shell/ParserScript.h"
#include "shell/ScintillaLineIndex.h"
#include "shell/ScintillaText.h"
#include "shell/SpellDictionary.h"
#include "shell/SynEditUtil.h"
#include "shell/tsEditorConst.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

using Sci = QsciScintillaBase;

namespace
{

constexpr int lineNumberMargin = 0;
constexpr int bookmarkMargin = 1;
constexpr int bookmarkMarginWidth = 16;

// A bookmark's mark: its number in white on a filled badge, so that it stands out on any
// gutter colour (a bare digit in the gutter's own text colour was hard to see).
QImage bookmarkBadge(int n)
{
    QImage badge(14, 14, QImage::Format_ARGB32_Premultiplied);
    badge.fill(Qt::transparent);
    QPainter painter(&badge);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0x0B, 0x2A, 0x66));
    painter.setBrush(QColor(0x1E, 0x5A, 0xC8));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 13, 13), 3, 3);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 14, 14), Qt::AlignCenter, QString::number(n));
    return badge;
}

QStringList localFiles(const QMimeData *data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    return files;
}

} // namespace

// The hosted control: QScintilla with the drag-and-drop and mouse hooks the wrapper
// forwards.
class SynMemoControl : public QsciScintilla
{
public:
    SynMemoControl(TSynMemo *memo) : QsciScintilla(memo), m_memo(memo) {}
    TSynMemo *memo() const { return m_memo; }
    // Whether this is the control that shows the text in display pieces.
    bool showsPieces() const { return m_memo->m_shown == this && m_memo->m_view; }
    // The text's caret in UTF-16 code units, as accessibility counts.
    qint64 caretUnits() const
    {
        return m_memo->m_positions->unitsFromBytes(m_memo->m_editor->SendScintilla(SCI_GETCURRENTPOS));
    }

protected:
    // What the control hands to the clipboard, the primary selection and a drag. The view
    // of long lines hands the text's bytes, never the line feeds of its breaks.
    QMimeData *toMimeData(const QByteArray &text, bool rectangular) const override
    {
        if (showsPieces())
            return QsciScintilla::toMimeData(m_memo->m_view->textOfShownSelection(text), rectangular);
        return QsciScintilla::toMimeData(text, rectangular);
    }

    void dragEnterEvent(QDragEnterEvent *event) override
    {
        if (!localFiles(event->mimeData()).isEmpty() || isPanelDrag(event))
            event->acceptProposedAction();
        else
            QsciScintilla::dragEnterEvent(event);
    }

    void dragMoveEvent(QDragMoveEvent *event) override
    {
        const bool files = !localFiles(event->mimeData()).isEmpty();
        if (files || isPanelDrag(event))
            event->acceptProposedAction();
        else
            QsciScintilla::dragMoveEvent(event);
        m_memo->dragOver(event, files || !isOwnDrag(event));
    }

    void dropEvent(QDropEvent *event) override
    {
        const QStringList files = localFiles(event->mimeData());
        if (!files.isEmpty()) {
            event->acceptProposedAction();
            m_memo->filesDropped(files, event->position().toPoint());
            return;
        }
        if (isPanelDrag(event)) {
            // A side-panel item goes in where it was dropped, by the window's handler only.
            event->acceptProposedAction();
            const QPoint point = event->position().toPoint();
            const long position = SendScintilla(SCI_POSITIONFROMPOINT, long(point.x()), long(point.y()));
            SendScintilla(SCI_SETEMPTYSELECTION, position);
            m_memo->viewSelectionToText(this);
            emit m_memo->OnDragDrop(this, event);
            return;
        }
        QsciScintilla::dropEvent(event);
        m_memo->viewSelectionToText(this);
        emit m_memo->OnDragDrop(this, event);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        QsciScintilla::mousePressEvent(event);
        m_memo->viewSelectionToText(this);
        emit m_memo->OnMouseDown(this, event);
        emit m_memo->OnUpdateSelection(m_memo);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QsciScintilla::mouseReleaseEvent(event);
        m_memo->viewSelectionToText(this);
        emit m_memo->OnMouseUp(this, event);
        emit m_memo->OnUpdateSelection(m_memo);
    }

    // The control's own menu never shows: the window opens its editor menu when the right
    // button is released.
    void contextMenuEvent(QContextMenuEvent *event) override { event->accept(); }

    void keyPressEvent(QKeyEvent *event) override
    {
        emit m_memo->OnKeyDown(this, event);
        // Alt with a letter, digit or sign is meant for a menu or a command. When no
        // shortcut took it (the window not yet active while a big page still loads),
        // the control would type the bare character into the page. AltGr characters
        // come without the Alt modifier, so they still go in.
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        if ((modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier) && !event->text().isEmpty() &&
            event->text().at(0).isPrint()) {
            event->ignore();
            return;
        }
        QsciScintilla::keyPressEvent(event);
        m_memo->viewSelectionToText(this);
    }

    void keyReleaseEvent(QKeyEvent *event) override
    {
        emit m_memo->OnKeyUp(this, event);
        QsciScintilla::keyReleaseEvent(event);
    }

private:
    static bool isPanelDrag(const QDropEvent *event)
    {
        return event->mimeData() && event->mimeData()->hasFormat(QString::fromLatin1(PanelItemMimeType));
    }

    bool isOwnDrag(QDropEvent *event) const
    {
        const QObject *source = event->source();
        return source && (source == this || source == viewport());
    }

    TSynMemo *m_memo;
};

// The control wraps every line of an inserted text at once when word wrap is on,
// but wraps lazily (the lines in view first, the rest when idle) when wrapping is
// switched on afterwards. So large changes are made with wrapping paused; small
// ones are not, since switching wrapping back on lets the control wrap all lines
// again in the background. The memo decides what wrapping resumes as: the change
// may have brought in a very long line.
class WrapPause
{
public:
    static constexpr qsizetype largeChange = 256 * 1024;

    WrapPause(QsciScintilla *control, qsizetype changeBytes)
        : m_memo(static_cast<SynMemoControl *>(control)->memo()), m_active(changeBytes > largeChange)
    {
        if (m_active) {
            ++m_memo->m_wrapPauses;
            m_memo->applyWrap();
        }
    }
    ~WrapPause()
    {
        if (m_active) {
            --m_memo->m_wrapPauses;
            m_memo->applyWrap();
        }
    }
    WrapPause(const WrapPause &) = delete;
    WrapPause &operator=(const WrapPause &) = delete;

private:
    TSynMemo *m_memo;
    bool m_active;
};

namespace
{

// What a screen reader reads in the view of long lines: the text control's text, in which
// the breaks between display pieces are not. The view's widget gives its place and state.
class LongLineAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit LongLineAccessible(SynMemoControl *shown)
        : QAccessibleWidget(shown, QAccessible::EditableText), m_shown(shown), m_text(shown->memo()->Editor())
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface) {
            QAccessibleInterface *text = m_text ? QAccessible::queryAccessibleInterface(m_text) : nullptr;
            return text ? text->interface_cast(type) : nullptr;
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text which) const override
    {
        if (which == QAccessible::Value && m_text)
            if (QAccessibleInterface *text = QAccessible::queryAccessibleInterface(m_text))
                return text->text(which);
        return QAccessibleWidget::text(which);
    }

    // The text control answers, with the caret where it is in the text (it would answer
    // none, as it has not the focus).
    int cursorPosition() const override { return m_shown ? int(m_shown->caretUnits()) : 0; }
    void setCursorPosition(int position) override { call(&QAccessibleTextInterface::setCursorPosition, position); }
    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        if (QAccessibleTextInterface *text = textControl())
            text->selection(index, start, end);
    }
    int selectionCount() const override { return ask(&QAccessibleTextInterface::selectionCount); }
    void addSelection(int start, int end) override { call(&QAccessibleTextInterface::addSelection, start, end); }
    void removeSelection(int index) override { call(&QAccessibleTextInterface::removeSelection, index); }
    void setSelection(int index, int start, int end) override
    {
        call(&QAccessibleTextInterface::setSelection, index, start, end);
    }
    QString text(int start, int end) const override { return ask(&QAccessibleTextInterface::text, start, end); }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const override
    {
        return ask(&QAccessibleTextInterface::textBeforeOffset, offset, boundary, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const override
    {
        return ask(&QAccessibleTextInterface::textAfterOffset, offset, boundary, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const override
    {
        return ask(&QAccessibleTextInterface::textAtOffset, offset, boundary, start, end);
    }
    int characterCount() const override { return ask(&QAccessibleTextInterface::characterCount); }
    QRect characterRect(int offset) const override { return ask(&QAccessibleTextInterface::characterRect, offset); }
    int offsetAtPoint(const QPoint &point) const override { return ask(&QAccessibleTextInterface::offsetAtPoint, point); }
    void scrollToSubstring(int start, int end) override { call(&QAccessibleTextInterface::scrollToSubstring, start, end); }
    QString attributes(int offset, int *start, int *end) const override
    {
        return ask(&QAccessibleTextInterface::attributes, offset, start, end);
    }

private:
    QAccessibleTextInterface *textControl() const
    {
        QAccessibleInterface *text = m_text ? QAccessible::queryAccessibleInterface(m_text) : nullptr;
        return text ? text->textInterface() : nullptr;
    }
    template <typename Result, typename... Params, typename... Args>
    Result ask(Result (QAccessibleTextInterface::*read)(Params...) const, Args... args) const
    {
        QAccessibleTextInterface *text = textControl();
        return text ? (text->*read)(args...) : Result();
    }
    template <typename... Params, typename... Args>
    void call(void (QAccessibleTextInterface::*write)(Params...), Args... args) const
    {
        if (QAccessibleTextInterface *text = textControl())
            (text->*write)(args...);
    }

    QPointer<SynMemoControl> m_shown;
    QPointer<QsciScintilla> m_text;
};

QAccessibleInterface *longLineAccessible(const QString &, QObject *object)
{
    // Asked about every object that wants an accessible interface, the web views' own
    // among them, whose classes come without run-time type information: a dynamic_cast on
    // those crashes, so only the editor control's class family is cast.
    auto *control = dynamic_cast<SynMemoControl *>(qobject_cast<QsciScintilla *>(object));
    if (!control || !control->showsPieces())
        return nullptr;
    return new LongLineAccessible(control);
}

} // namespace

TSynMemo::TSynMemo(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_editor = new SynMemoControl(this);
    m_editor->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_editor);
    m_editor->setUtf8(true);
    m_editor->setEolMode(QsciScintilla::EolUnix);
    m_editor->setAcceptDrops(true);

    m_index = std::make_unique<ScintillaLineIndex>(m_editor);
    m_positions = std::make_unique<EditorPositions>(*m_index);

    // Bookmarks show their number in the gutter.
    m_editor->setMarginType(bookmarkMargin, QsciScintilla::SymbolMargin);
    m_editor->setMarginMarkerMask(bookmarkMargin, (1 << SynMemoBookmarks::Count) - 1);
    m_editor->setMarginMarkerMask(lineNumberMargin, 0);
    for (int n = 0; n < SynMemoBookmarks::Count; ++n)
        m_editor->markerDefine(bookmarkBadge(n), n);
    m_editor->setMarginLineNumbers(lineNumberMargin, true);
    applyGutter();

    connect(m_editor, &QsciScintilla::textChanged, this, [this] {
        updateLineNumberWidth();
        emit OnChange(this);
        emit OnUpdateSelection(this);
    });

    m_speller = new LiveSpeller(m_editor, &SpellDictionary::shared, this);
    connect(m_speller, &LiveSpeller::spellWord, this,
            [this](const QString &word, bool &misspelt) { emit OnSpellWord(this, word, misspelt); });
    m_liveSpell = true;
    m_speller->setEnabled(true);
    m_embeddedCss = new EmbeddedCss(m_editor, this);
    m_restyle = new RestyleLimiter(m_editor, this);
    // Segment widths are measured once and reused: a long line of markup repeats its
    // short pieces (tag names, attribute names, punctuation) many times.
    m_editor->SendScintilla(Sci::SCI_SETPOSITIONCACHE, static_cast<unsigned long>(MeasuredPieces));
    connect(m_editor, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int length, int, int, int, int, int, int) {
                textModified(position, type, length);
            });

    setWordWrap(true);
    m_parserFolder = DefaultParsersFolder();
    m_filterHtml = QStringLiteral("*.html;*.htm;*.shtml;*.vtm;*.vtml;*.cfm;*.cfml;*.snp;");
    m_filterCss = QStringLiteral("*.css1;*.css;*.css2;");
    m_filterPerl = QStringLiteral("*.pl;*.ph;*.perl;*.pm;*.prl;*.cgi;*.lib;");
    m_filterText = QStringLiteral("*.txt;");
    LoadParserFile(QStringLiteral("html.tsm"));
}

TSynMemo::~TSynMemo() = default;

QsciScintilla *TSynMemo::Editor() const
{
    return m_editor;
}

QsciScintilla *TSynMemo::shownControl() const
{
    if (m_view && m_view->isAttached())
        return m_shown;
    return m_editor;
}

void TSynMemo::reserveKeys(const QList<QKeySequence> &keys)
{
    m_reservedKeys = keys;
    RemoveKeyBindings(m_editor, keys);
    if (m_shown)
        RemoveKeyBindings(m_shown, keys);
}

void TSynMemo::viewSelectionToText(const QsciScintilla *from)
{
    if (m_view && from == m_shown)
        m_view->selectionToText();
}

long TSynMemo::textPositionAt(const QPoint &point) const
{
    QsciScintilla *control = shownControl();
    const long pos = control->SendScintilla(Sci::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(point.x()),
                                            static_cast<long>(point.y()));
    return control == m_editor ? pos : m_view->textFromShown(pos);
}

void TSynMemo::showInView(bool on)
{
    if (on && !m_shown) {
        m_shown = new SynMemoControl(this);
        m_shown->setObjectName(QStringLiteral("longLineView"));
        m_shown->setAccessibleName(m_editor->accessibleName());
        m_shown->setFrameShape(QFrame::NoFrame);
        m_shown->setUtf8(true);
        m_shown->setEolMode(QsciScintilla::EolUnix);
        m_shown->setAcceptDrops(true);
        m_shown->hide();
        layout()->addWidget(m_shown);
        for (int n = 0; n < SynMemoBookmarks::Count; ++n)
            m_shown->markerDefine(bookmarkBadge(n), n);
        RemoveKeyBindings(m_shown, m_reservedKeys);
        m_view = new LongLineView(m_editor, m_shown, this);
        connect(m_view, &LongLineView::keyTaken, this, [this](QKeyEvent *event) { emit OnKeyDown(m_shown, event); });
        // Asked after the control library's own, which answers for every control.
        static const bool accessibleInstalled = [] {
            QAccessible::installFactory(longLineAccessible);
            return true;
        }();
        Q_UNUSED(accessibleInstalled);
        // The control was announced while it was being made, which gave it the library's
        // interface; that one reads the pieces.
        if (QAccessibleInterface *known = QAccessible::queryAccessibleInterface(m_shown);
            known && !dynamic_cast<LongLineAccessible *>(known))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
        // The text control no longer paints: the edits it styles where they happened are
        // counted between the view's paints.
        m_restyle->watchPaints(m_shown->viewport());
    }
    if (!m_view)
        return;
    const bool focused = m_editor->hasFocus();
    if (on) {
        m_view->attach();
        m_editor->setFocusProxy(m_shown);
        m_shown->show();
        m_editor->hide();
        if (focused)
            m_shown->setFocus();
    } else if (m_view->isAttached()) {
        m_view->detach();
        m_editor->setFocusProxy(nullptr);
        m_editor->show();
        m_shown->hide();
        if (focused)
            m_editor->setFocus();
        m_editor->SendScintilla(Sci::SCI_SCROLLCARET);
    }
}

void TSynMemo::setGutter(bool value)
{
    m_gutter = value;
    applyGutter();
}

void TSynMemo::setLineNumbers(bool value)
{
    m_lineNumbers = value;
    if (value && m_autoGutter)
        m_gutter = true;
    applyGutter();
}

bool TSynMemo::LiveSpell() const
{
    return m_liveSpell;
}

void TSynMemo::setLiveSpell(bool value)
{
    m_liveSpell = value;
    m_speller->setEnabled(value);
}

void TSynMemo::setParserFolder(const QString &value)
{
    m_parserFolder = AppendSlash(value);
}

void TSynMemo::applyGutter()
{
    m_editor->setMarginWidth(bookmarkMargin, m_gutter ? bookmarkMarginWidth : 0);
    m_lineNumberDigits = 0;
    updateLineNumberWidth(); // which gives the view the margins
}

void TSynMemo::updateLineNumberWidth()
{
    if (!(m_gutter && m_lineNumbers)) {
        if (m_lineNumberDigits != -1) {
            m_editor->setMarginWidth(lineNumberMargin, 0);
            if (m_view && m_view->isAttached())
                m_view->copyMargins();
        }
        m_lineNumberDigits = -1;
        return;
    }
    const int digits = std::max(3, static_cast<int>(QString::number(m_editor->lines()).size()));
    if (digits != m_lineNumberDigits) {
        m_lineNumberDigits = digits;
        m_editor->setMarginWidth(lineNumberMargin, QString(digits + 1, QLatin1Char('9')));
        if (m_view && m_view->isAttached())
            m_view->copyMargins();
    }
}

long TSynMemo::selectionStartBytes() const
{
    return m_editor->SendScintilla(Sci::SCI_GETSELECTIONSTART);
}

long TSynMemo::selectionEndBytes() const
{
    return m_editor->SendScintilla(Sci::SCI_GETSELECTIONEND);
}

void TSynMemo::selectBytes(long anchor, long caret)
{
    if (m_view && m_view->isAttached()) {
        // The view scrolls to the selection as it follows it; the control, not shown,
        // would lay the long line out to scroll itself.
        ScintillaText::selectWithoutScrolling(m_editor, anchor, caret);
        return;
    }
    m_editor->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
}

int TSynMemo::SelStart() const
{
    return static_cast<int>(m_positions->textPosFromBytes(selectionStartBytes()));
}

void TSynMemo::setSelStart(int value)
{
    const long pos = static_cast<long>(m_positions->bytesFromTextPos(value));
    selectBytes(pos, pos);
}

int TSynMemo::SelLength() const
{
    return static_cast<int>(m_positions->textLengthBetween(selectionStartBytes(), selectionEndBytes()));
}

void TSynMemo::setSelLength(int value)
{
    const long start = selectionStartBytes();
    const qint64 startUnits = m_positions->unitsFromBytes(start);
    const long end = static_cast<long>(m_positions->bytesFromUnits(startUnits + std::max(0, value)));
    selectBytes(start, end);
}

QString TSynMemo::SelText() const
{
    const long start = selectionStartBytes();
    const long end = selectionEndBytes();
    if (end <= start)
        return QString();
    return EditorPositions::toCallerText(TextCodec::decodeUtf8(ScintillaText::bytes(m_editor, start, end)));
}

void TSynMemo::setSelText(const QString &value)
{
    const long start = selectionStartBytes();
    const QByteArray bytes = EditorPositions::toStoreText(value).toUtf8();
    const WrapPause pause(m_editor, bytes.size());
    replaceBytes(start, selectionEndBytes(), bytes);
    // The inserted text, in control units its length less its line feeds.
    selectBytes(start, start + bytes.size());
}

void TSynMemo::replaceBytes(long start, long end, const QByteArray &bytes)
{
    replaceBytes(start, end, QByteArrayView(bytes));
}

void TSynMemo::replaceBytes(long start, long end, QByteArrayView bytes)
{
    // With an explicit length: a text may hold NUL characters, which a C string
    // (SCI_SETTEXT, SCI_REPLACESEL) would end at.
    m_editor->SendScintilla(Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(start), end);
    // Never a null pointer: the control asserts on one, even for nothing.
    m_editor->SendScintilla(Sci::SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()),
                            bytes.isEmpty() ? "" : bytes.data());
}

namespace
{

// The control's buffer for a text, with room after it: a buffer holding the text exactly
// is copied whole into a larger one (the styles too) on the first key typed, a pause of
// a tenth of a second at 20 MB. The control grows it by a sixth when that room is used.
qsizetype withTypingRoom(qsizetype bytes)
{
    return bytes + 1 + std::min<qsizetype>(bytes / 8, qsizetype(1) << 20);
}

} // namespace

void TSynMemo::replaceAllBytes(const QByteArray &storeBytes)
{
    // In slices of whole lines, each at the start of the text: QScintilla hands every
    // insertion and deletion to the accessibility layer as a QString and copies it once
    // more for its own signal, so a large text going in at once would briefly cost three
    // times its size. At the start, its count of characters before the change costs nothing.
    constexpr long Slice = 4L << 20;
    // Still one step to undo, however many slices (undo actions nest).
    m_editor->SendScintilla(Sci::SCI_BEGINUNDOACTION);
    for (long length = m_editor->SendScintilla(Sci::SCI_GETLENGTH); length > 0;
         length = m_editor->SendScintilla(Sci::SCI_GETLENGTH)) {
        long end = length;
        if (length > Slice) {
            const long line = m_editor->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(Slice));
            const long next = m_editor->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1));
            end = next > 0 ? next : length;
        }
        replaceBytes(0, end, QByteArrayView());
    }
    m_editor->SendScintilla(Sci::SCI_ALLOCATE, static_cast<unsigned long>(withTypingRoom(storeBytes.size())));
    qsizetype end = storeBytes.size();
    while (end > 0) {
        qsizetype start = std::max<qsizetype>(end - Slice, 0);
        if (start > 0) {
            // Back to the start of a line, so that no line is ever split.
            const qsizetype lineFeed = storeBytes.lastIndexOf('\n', start - 1);
            start = lineFeed < 0 ? 0 : lineFeed + 1;
        }
        replaceBytes(0, 0, QByteArrayView(storeBytes).sliced(start, end - start));
        end = start;
    }
    m_editor->SendScintilla(Sci::SCI_ENDUNDOACTION);
    m_editor->SendScintilla(Sci::SCI_SETEMPTYSELECTION, 0UL);
}

void TSynMemo::loadAllBytes(const QByteArray &storeBytes)
{
    // For each insertion and deletion QScintilla makes a QString of the text for the
    // accessibility layer and copies it again for its signal: for a big page, and above
    // all for one long line that cannot go in by slices of whole lines, that is a good
    // part of the load. With the notifications off the text goes in as one piece.
    const bool accessible = QAccessible::isActive();
    const QString oldText = accessible ? m_editor->text() : QString();
    const long oldLines = m_editor->SendScintilla(Sci::SCI_GETLINECOUNT);
    {
        const long mask = m_editor->SendScintilla(Sci::SCI_GETMODEVENTMASK);
        m_editor->SendScintilla(Sci::SCI_SETMODEVENTMASK, 0UL);
        const auto restoreMask =
            qScopeGuard([&] { m_editor->SendScintilla(Sci::SCI_SETMODEVENTMASK, static_cast<unsigned long>(mask)); });
        const long oldLength = m_editor->SendScintilla(Sci::SCI_GETLENGTH);
        replaceBytes(0, oldLength, QByteArrayView());
        textModified(0, Sci::SC_MOD_DELETETEXT, oldLength);
        m_editor->SendScintilla(Sci::SCI_ALLOCATE, static_cast<unsigned long>(withTypingRoom(storeBytes.size())));
        // The control would keep its index of UTF-16 positions line by line as lines go
        // in. It is taken down instead and made for the whole text when a position is
        // first asked for (see ScintillaLineIndex): opening a page and moving about in it
        // need none, and a big page opens without it.
        const auto index = static_cast<unsigned long>(m_editor->SendScintilla(Sci::SCI_GETLINECHARACTERINDEX));
        if (index != Sci::SC_LINECHARACTERINDEX_NONE)
            m_editor->SendScintilla(Sci::SCI_RELEASELINECHARACTERINDEX, index);
        replaceBytes(0, 0, QByteArrayView(storeBytes));
        m_editor->SendScintilla(Sci::SCI_SETEMPTYSELECTION, 0UL);
    }

    // What the notifications would have set off, once for the whole change.
    m_restyle->reset();
    const bool shownInView = m_view && m_view->isAttached();
    textModified(0, Sci::SC_MOD_INSERTTEXT, long(storeBytes.size()));
    // The view saw none of it either.
    if (shownInView && m_longLines)
        m_view->attach();
    m_speller->documentChanged();
    m_embeddedCss->documentChanged();
    if (accessible) {
        QAccessibleTextUpdateEvent update(m_editor, 0, oldText, m_editor->text());
        QAccessible::updateAccessibility(&update);
    }
    emit m_editor->textChanged();
    if (m_editor->SendScintilla(Sci::SCI_GETLINECOUNT) != oldLines)
        emit m_editor->linesChanged();
}

QString TSynMemo::Text() const
{
    // Decoded straight from the control's buffer, without a copy of its bytes first.
    // A U+FEFF at the start is the text's own (a byte-order mark was taken off on reading).
    return EditorPositions::toCallerText(TextCodec::decodeUtf8(ScintillaText::controlBytes(m_editor)));
}

QString TSynMemo::TextMid(qint64 from, qint64 length) const
{
    if (from < 0 || length <= 0 || from >= m_positions->textLength())
        return QString();
    // The bytes of the character at `from`, and where they stand in the text with CR LF
    // line breaks. A line feed of such a pair has no byte of its own: start at the line
    // break's byte (its CR). Inside a pair of surrogates, start at the line's start.
    qint64 start = m_positions->bytesFromTextPos(from + 1);
    qint64 at = m_positions->textPosFromBytes(start) - 1;
    if (at > from && start > 0 && m_editor->SendScintilla(Sci::SCI_GETCHARAT, static_cast<unsigned long>(start - 1)) == '\n')
        at = m_positions->textPosFromBytes(--start) - 1;
    if (at > from)
        at = m_positions->textPosFromBytes(start = m_index->lineStartBytes(m_index->lineFromBytes(start))) - 1;
    // Each UTF-16 unit wanted needs at most four bytes (half a surrogate pair needs the
    // pair's four), a line break one byte for two units.
    const qint64 end = std::min(m_index->lengthBytes(), start + 4 * (from - at + length));
    const QString text = EditorPositions::toCallerText(
        TextCodec::decodeUtf8(ScintillaText::bytes(m_editor, static_cast<long>(start), static_cast<long>(end))));
    return text.mid(from - at, length);
}

void TSynMemo::setText(const QString &value)
{
    const QByteArray bytes = EditorPositions::toStoreBytes(value);
    const WrapPause pause(m_editor, bytes.size());
    replaceAllBytes(bytes);
}

void TSynMemo::setWordWrap(bool value)
{
    // Off first, so that the text is wrapped again even when the value stays.
    m_editor->SendScintilla(Sci::SCI_SETWRAPMODE, static_cast<unsigned long>(Sci::SC_WRAP_NONE));
    m_wordWrap = value;
    applyWrap();
}

void TSynMemo::applyWrap()
{
    const bool wrap = m_wordWrap && !m_longLines && m_wrapPauses == 0;
    // Wrapping keeps every line's layout; without it the lines on screen are enough,
    // and a moving caret does not lay its line out again. The level is only set when
    // it changes, since setting it drops the layouts kept.
    const long cache = wrap ? Sci::SC_CACHE_DOCUMENT : Sci::SC_CACHE_PAGE;
    if (m_editor->SendScintilla(Sci::SCI_GETLAYOUTCACHE) != cache)
        m_editor->SendScintilla(Sci::SCI_SETLAYOUTCACHE, static_cast<unsigned long>(cache));
    m_editor->SendScintilla(Sci::SCI_SETWRAPMODE,
                            static_cast<unsigned long>(wrap ? Sci::SC_WRAP_WORD : Sci::SC_WRAP_NONE));
}

void TSynMemo::setLongLines(qint64 longestLine)
{
    const bool on = longestLine > LongLineBytes;
    if (on == m_longLines)
        return;
    m_longLines = on;
    applyWrap();
    // The control measures a line afresh after each key typed in it, piece by piece, and
    // keeps the widths of short pieces for reuse. A long line of markup has many pieces
    // of its own (ids, numbers, values): with room for about one piece in four bytes of
    // it, measuring the line again is mostly lookups (1.5 s a key at 20 MB, not 8 s),
    // for some 5 bytes of memory a byte of the line. Setting the size empties the store.
    const qint64 pieces = on ? std::clamp<qint64>(longestLine / 4, MeasuredPieces, MostMeasuredPieces) : MeasuredPieces;
    m_editor->SendScintilla(Sci::SCI_SETPOSITIONCACHE, static_cast<unsigned long>(pieces));
    // QScintilla reports each caret move with the caret's column, which the control
    // finds by walking the line from its start: a fifth of a second per key on a line
    // of 20 MB. On such lines the report comes from here, counted the fast way.
    if (on) {
        QObject::disconnect(m_editor, SIGNAL(SCN_UPDATEUI(int)), m_editor, SLOT(handleUpdateUI(int)));
        m_caretReport = connect(m_editor, &QsciScintillaBase::SCN_UPDATEUI, this, [this] { reportCaretMove(); });
        // The control reports the state of the view only when it paints, which it does
        // not while the long-line view shows the text; a moved selection it reports at once.
        m_selectionReport = connect(m_editor, &QsciScintilla::selectionChanged, this, [this] { reportCaretMove(); });
        m_reportedCaret = -1;
    } else {
        disconnect(m_caretReport);
        disconnect(m_selectionReport);
        connect(m_editor, SIGNAL(SCN_UPDATEUI(int)), m_editor, SLOT(handleUpdateUI(int)));
    }
    // The passes over the lines in view would each read the whole line.
    m_speller->setSuspended(on);
    m_embeddedCss->setSuspended(on);
    // An edit would restyle the long line after it as well.
    m_restyle->setActive(on);
    showInView(on);
}

void TSynMemo::reportCaretMove()
{
    const long pos = m_editor->SendScintilla(Sci::SCI_GETCURRENTPOS);
    if (pos == m_reportedCaret)
        return;
    m_reportedCaret = pos;
    const long line = m_editor->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
    // A tab counts as one column here, where the control would count it to the next stop.
    emit m_editor->cursorPositionChanged(static_cast<int>(line), static_cast<int>(m_positions->columnFromBytes(pos)));
}

void TSynMemo::textModified(long position, int type, long length)
{
    if (type & Sci::SC_MOD_DELETETEXT) {
        // The whole text replaced (or cleared): the next text decides afresh. Not
        // before it comes: wrapping switched on in between would wrap a long
        // replacement as it goes in.
        if (m_longLines && m_editor->SendScintilla(Sci::SCI_GETLENGTH) == 0)
            m_longLinesStale = true;
        return;
    }
    if (!(type & Sci::SC_MOD_INSERTTEXT) || (m_longLines && !m_longLinesStale))
        return;
    m_longLinesStale = false;
    // Only the lines the insertion touched can have grown.
    const long first = m_editor->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    qint64 longest = m_editor->SendScintilla(Sci::SCI_LINELENGTH, static_cast<unsigned long>(first));
    if (length > LongLineBytes) {
        const long last =
            m_editor->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position + length));
        const long from = m_editor->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(first));
        const long to = m_editor->SendScintilla(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(last));
        longest = m_index->longestLineBytes(from, to, LongLineBytes);
    }
    setLongLines(longest);
}

QString TSynMemo::parserPath(const QString &fileName) const
{
    // In the shipped folder the user's own copy of a script wins.
    if (m_parserFolder == DefaultParsersFolder())
        return ParserScriptFile(fileName);
    return m_parserFolder + fileName;
}

void TSynMemo::LoadParserFile(const QString &fileName)
{
    const QString path = fileName.contains(QLatin1Char('/')) ? fileName : parserPath(fileName);
    if (!QFileInfo(path).isFile()) {
        prompts().message(ApplicationTitle(),
                          QStringLiteral("The following parser file could not be found:\n\n") + path, PromptIcon::None,
                          PromptButtons::Ok, this);
        return;
    }
    ParserScript script;
    if (!script.load(path))
        return;
    QsciLexer *lexer = script.createLexer(this);
    m_editor->setLexer(lexer);
    if (!lexer)
        script.applyPlain(m_editor);
    delete m_parser;
    m_parser = lexer;
    // The gutter is measured in the line numbers' font, which may have a new size now.
    m_lineNumberDigits = 0;
    updateLineNumberWidth();
    m_parserFile = path;
    m_embeddedCss->setColours(script.embeddedCss());
    m_speller->documentChanged();
    if (m_view && m_view->isAttached()) {
        m_view->copyLook();
        m_view->restyle();
    }
}

void TSynMemo::LoadParserForType(int parserType)
{
    const bool wrap = m_wordWrap;
    const QString file = ParserFileOf(parserType);
    if (!file.isEmpty() && QFileInfo(parserPath(file)).isFile())
        LoadParserFile(parserPath(file));
    setWordWrap(wrap);
}

bool TSynMemo::CanUndo() const
{
    return m_editor->isUndoAvailable();
}

void TSynMemo::Undo()
{
    if (CanUndo())
        m_editor->undo();
}

bool TSynMemo::CanRedo() const
{
    return m_editor->isRedoAvailable();
}

void TSynMemo::Redo()
{
    if (CanRedo())
        m_editor->redo();
}

void TSynMemo::BeginUndoGroup()
{
    // Groups nest (an insert made of several routines that each group their own edit
    // stays one undo step); Scintilla counts the depth as well.
    ++m_undoGroupDepth;
    m_editor->beginUndoAction();
}

void TSynMemo::EndUndoGroup()
{
    if (m_undoGroupDepth == 0)
        return;
    --m_undoGroupDepth;
    m_editor->endUndoAction();
}

void TSynMemo::CutToClipboard()
{
    m_editor->cut();
}

void TSynMemo::CopyToClipboard()
{
    m_editor->copy();
}

void TSynMemo::PasteFromClipboard()
{
    m_editor->paste();
}

void TSynMemo::DeleteSelection()
{
    m_editor->removeSelectedText();
}

void TSynMemo::SelectAll()
{
    m_editor->selectAll(true);
}

void TSynMemo::indentLines(int direction)
{
    long start = selectionStartBytes();
    long end = selectionEndBytes();
    if (start == end) {
        // No selection: select the first character of the caret's line.
        const long line = m_editor->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
        start = m_editor->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        end = m_editor->SendScintilla(Sci::SCI_POSITIONAFTER, static_cast<unsigned long>(start));
        selectBytes(start, end);
    }
    const long firstLine = m_editor->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
    long lastLine = m_editor->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(end));
    // A selection ending at the start of a line leaves that line alone.
    if (lastLine > firstLine &&
        m_editor->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(lastLine)) == end)
        --lastLine;
    const int step = m_editor->indentationWidth() > 0 ? m_editor->indentationWidth() : m_editor->tabWidth();
    m_editor->beginUndoAction();
    for (int pass = 0; pass < 2; ++pass) {
        for (long line = firstLine; line <= lastLine; ++line) {
            const int indent = m_editor->indentation(static_cast<int>(line));
            m_editor->setIndentation(static_cast<int>(line), std::max(0, indent + direction * step));
        }
    }
    m_editor->endUndoAction();
}

void TSynMemo::IndentSelection()
{
    indentLines(1);
}

void TSynMemo::OutdentSelection()
{
    indentLines(-1);
}

void TSynMemo::WrapSelection(const QString &before, const QString &after, const QString &inner)
{
    const QString innerText = EditorPositions::toStoreText(inner.isEmpty() ? SelText() : inner);
    const QByteArray beforeBytes = EditorPositions::toStoreText(before).toUtf8();
    const QByteArray innerBytes = innerText.toUtf8();
    const QByteArray all = beforeBytes + innerBytes + EditorPositions::toStoreText(after).toUtf8();
    const long start = selectionStartBytes();
    // Scintilla nests undo actions, so a caller's open group stays open.
    m_editor->beginUndoAction();
    replaceBytes(start, selectionEndBytes(), all);
    m_editor->endUndoAction();
    selectBytes(start + beforeBytes.size(), start + beforeBytes.size() + innerBytes.size());
}

void TSynMemo::GetCaretPos(int &column, int &line) const
{
    const long pos = m_editor->SendScintilla(Sci::SCI_GETCURRENTPOS);
    line = static_cast<int>(m_editor->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos))) + 1;
    column = static_cast<int>(m_positions->columnFromBytes(pos)) + 1;
}

void TSynMemo::SetCaretPos(int column, int line)
{
    if (line < 1 || line > m_editor->lines())
        return;
    const long pos = static_cast<long>(m_positions->bytesFromColumn(line - 1, column - 1));
    selectBytes(pos, pos);
}

void TSynMemo::SetBookmark(int n)
{
    if (n < 0 || n >= SynMemoBookmarks::Count)
        return;
    if (m_bookmarks.handle[n] >= 0)
        m_editor->SendScintilla(Sci::SCI_MARKERDELETEHANDLE, static_cast<unsigned long>(m_bookmarks.handle[n]));
    int column = 0;
    int line = 0;
    GetCaretPos(column, line);
    m_bookmarks.handle[n] =
        static_cast<int>(m_editor->SendScintilla(Sci::SCI_MARKERADD, static_cast<unsigned long>(line - 1), n));
    m_bookmarks.column[n] = column;
}

bool TSynMemo::BookmarkIsSet(int n) const
{
    return n >= 0 && n < SynMemoBookmarks::Count && m_bookmarks.handle[n] >= 0;
}

int TSynMemo::HighestBookmark() const
{
    for (int n = SynMemoBookmarks::Count - 1; n >= 0; --n) {
        if (BookmarkIsSet(n))
            return n;
    }
    return -1;
}

void TSynMemo::ToggleBookmark(int n)
{
    if (n < 0 || n >= SynMemoBookmarks::Count)
        return;
    if (BookmarkIsSet(n)) {
        int column = 0;
        int line = 0;
        GetCaretPos(column, line);
        const long markLine =
            m_editor->SendScintilla(Sci::SCI_MARKERLINEFROMHANDLE, static_cast<unsigned long>(m_bookmarks.handle[n]));
        if (markLine == line - 1 && m_bookmarks.column[n] == column) {
            ClearBookmark(n);
            return;
        }
    }
    SetBookmark(n);
}

void TSynMemo::GotoBookmark(int n)
{
    if (!BookmarkIsSet(n))
        return;
    const long line =
        m_editor->SendScintilla(Sci::SCI_MARKERLINEFROMHANDLE, static_cast<unsigned long>(m_bookmarks.handle[n]));
    if (line < 0)
        return;
    SetCaretPos(m_bookmarks.column[n], static_cast<int>(line) + 1);
}

void TSynMemo::ClearBookmark(int n)
{
    if (n == -1) {
        for (int i = 0; i < SynMemoBookmarks::Count; ++i)
            ClearBookmark(i);
        return;
    }
    if (!BookmarkIsSet(n))
        return;
    m_editor->SendScintilla(Sci::SCI_MARKERDELETEHANDLE, static_cast<unsigned long>(m_bookmarks.handle[n]));
    m_bookmarks.handle[n] = -1;
    m_bookmarks.column[n] = 0;
}

void TSynMemo::SpellCheck()
{
    SpellDialog dialog(m_editor, m_speller->dictionary(), this);
    if (dialog.currentWord().isEmpty()) {
        // Without a word to offer the dialog would not show: say that the check ran.
        prompts().message(dialog.windowTitle(), QStringLiteral("No misspelled words were found."),
                          PromptIcon::Information, PromptButtons::Ok, this);
        return;
    }
    dialog.exec();
    m_speller->documentChanged();
}

void TSynMemo::ToggleWordWrap()
{
    setWordWrap(!m_wordWrap);
}

void TSynMemo::ToggleGutter()
{
    setGutter(!m_gutter);
}

void TSynMemo::SetFocus()
{
    setFocus();
    m_editor->setFocus();
}

void TSynMemo::storeDetached()
{
    // Wrapping is paused while the store changes (see WrapPause) and resumed by
    // resumeWrap() once the new store's view is restored.
    ++m_wrapPauses;
    applyWrap();
}

void TSynMemo::resumeWrap()
{
    m_wrapPauses = std::max(0, m_wrapPauses - 1);
    applyWrap();
}

void TSynMemo::storeAttached()
{
    // A new store starts without our settings: code page and line breaks (its UTF-16
    // index is made when first asked for).
    m_editor->setUtf8(true);
    m_editor->setEolMode(QsciScintilla::EolUnix);
    const long length = m_editor->SendScintilla(Sci::SCI_GETLENGTH);
    m_longLinesStale = false;
    const bool shownInView = m_view && m_view->isAttached();
    setLongLines(length > LongLineBytes ? m_index->longestLineBytes(0, length, LongLineBytes) : 0);
    m_restyle->reset(); // nothing recorded for the last store applies
    // The highlighter's state lives with the store, so attach it afresh. Only the
    // store's part is set again (language, keywords, properties): the view keeps its
    // styles, and QsciScintilla::setLexer would style the whole text at once.
    if (m_parser) {
        if (m_parser->lexer())
            m_editor->SendScintilla(Sci::SCI_SETLEXERLANGUAGE, 0UL, m_parser->lexer());
        else
            m_editor->SendScintilla(Sci::SCI_SETLEXER, static_cast<unsigned long>(m_parser->lexerId()));
        for (int set = 0; set <= 8; ++set) {
            const char *words = m_parser->keywords(set + 1);
            m_editor->SendScintilla(Sci::SCI_SETKEYWORDS, static_cast<unsigned long>(set), words ? words : "");
        }
        m_parser->refreshProperties();
    } else {
        m_editor->SendScintilla(Sci::SCI_SETLEXER, static_cast<unsigned long>(Sci::SCLEX_CONTAINER));
    }
    m_lineNumberDigits = 0;
    updateLineNumberWidth();
    m_speller->documentChanged();
    m_embeddedCss->documentChanged();
    // The view showed the last store.
    if (shownInView && m_longLines)
        m_view->attach();
}

void TSynMemo::dragOver(QDragMoveEvent *event, bool fromOutside)
{
    if (event->isAccepted() && fromOutside) {
        if (m_editor->focusPolicy() != Qt::NoFocus)
            m_editor->setFocus();
        const long pos = textPositionAt(event->position().toPoint());
        m_editor->SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(pos));
    }
    emit OnDragOver(m_editor, event);
}

void TSynMemo::filesDropped(const QStringList &files, const QPoint &point)
{
    const long pos = textPositionAt(point);
    m_editor->SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(pos));
    for (const QString &file : files) {
        bool cancel = false;
        emit OnFileDropped(m_editor, file, cancel);
        if (cancel)
            break;
    }
}
