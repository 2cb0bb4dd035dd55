#pragma once
// The one source editor: a panel hosting a QScintilla control, its highlighter and
// the live speller. Every part of the program reaches the source text through it.
//
// Positions follow the program's conventions: `Text` joins lines with CR LF,
// `SelStart` counts from 1 with a line break counting two, `SelLength` reads with
// line breaks as two and is written in control units (a line break counts one).
// The control itself keeps LF line breaks; a document keeps its own line-break
// style for saving.

#include <QByteArrayView>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

class QsciScintilla;
class QsciLexer;
class QKeyEvent;
class QMouseEvent;
class QDragMoveEvent;
class QDropEvent;
class EditorPositions;
class ScintillaLineIndex;
class LiveSpeller;
class EmbeddedCss;
class RestyleLimiter;
class LongLineView;
class SynMemoControl;
class TFileObject;

// The bookmarks of one text store; they travel with the store when documents swap.
struct SynMemoBookmarks {
    static constexpr int Count = 10;
    int handle[Count] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int column[Count] = {};
};

class TSynMemo : public QWidget
{
    Q_OBJECT

public:
    explicit TSynMemo(QWidget *parent = nullptr);
    ~TSynMemo() override;

    bool AutoGutter() const { return m_autoGutter; }
    void setAutoGutter(bool value) { m_autoGutter = value; }
    QString ParserFile() const { return m_parserFile; }
    QsciScintilla *Editor() const;
    // The control the text is shown in: the editor, or while the text holds a line over
    // LongLineBytes, the view that shows long lines in pieces (see LongLineView).
    QsciScintilla *shownControl() const;
    // Keys the window keeps for itself: neither control binds them.
    void reserveKeys(const QList<QKeySequence> &keys);
    QString FilterHTML() const { return m_filterHtml; }
    void setFilterHTML(const QString &value) { m_filterHtml = value; }
    QString FilterCss() const { return m_filterCss; }
    void setFilterCss(const QString &value) { m_filterCss = value; }
    QString FilterPerl() const { return m_filterPerl; }
    void setFilterPerl(const QString &value) { m_filterPerl = value; }
    QString FilterText() const { return m_filterText; }
    void setFilterText(const QString &value) { m_filterText = value; }
    bool Gutter() const { return m_gutter; }
    void setGutter(bool value);
    bool LineNumbers() const { return m_lineNumbers; }
    void setLineNumbers(bool value);
    bool LiveSpell() const;
    void setLiveSpell(bool value);
    // The highlighter built from the last parser script; null for plain text.
    QsciLexer *Parser() const { return m_parser; }
    QString ParserFolder() const { return m_parserFolder; }
    void setParserFolder(const QString &value);
    int SelLength() const;
    void setSelLength(int value);
    int SelStart() const;
    void setSelStart(int value);
    QString SelText() const;
    void setSelText(const QString &value);
    QString Text() const;
    // Text().mid(from, length), read from the control around that place only.
    QString TextMid(qint64 from, qint64 length) const;
    void setText(const QString &value);
    // Replaces the whole text with bytes already in the control's form (UTF-8, line
    // feeds only; see EditorPositions::toStoreBytes), NUL bytes included, as one
    // undo action; the caret goes to the start.
    void replaceAllBytes(const QByteArray &storeBytes);
    // The same for a text loaded afresh, while the control keeps no undo history: the
    // text goes in at once and without the control's per-change notifications, and
    // what they set off (textChanged, the long-line check, live spelling, style-sheet
    // colours, the accessibility layer) is done once afterwards.
    void loadAllBytes(const QByteArray &storeBytes);
    bool WordWrap() const { return m_wordWrap; }
    void setWordWrap(bool value);

    // A line longer than this is laid out, wrapped or scanned as a whole only at a
    // cost the user feels on every key. While the text holds one, the editor shows it
    // unwrapped and without live spelling or style-sheet colours; WordWrap and
    // LiveSpell keep their values and apply again once the text has no such line.
    static constexpr qint64 LongLineBytes = 256 * 1024;
    // Widths of measured pieces of text the control keeps: usually, and at most (while a
    // long line is in the text).
    static constexpr qint64 MeasuredPieces = 16384;
    static constexpr qint64 MostMeasuredPieces = qint64(1) << 22;
    bool LongLines() const { return m_longLines; }

    // A name without a folder is taken relative to ParserFolder. A missing file is
    // reported and changes nothing.
    void LoadParserFile(const QString &fileName);
    void LoadParserForType(int parserType);
    // The script file the editor reads for a script name.
    QString parserPath(const QString &fileName) const;

    bool CanUndo() const;
    void Undo();
    bool CanRedo() const;
    void Redo();
    void BeginUndoGroup();
    void EndUndoGroup();

    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();
    void DeleteSelection();
    void SelectAll();

    void IndentSelection();
    void OutdentSelection();
    void WrapSelection(const QString &before, const QString &after, const QString &inner);

    // Column and line, both from 1.
    void GetCaretPos(int &column, int &line) const;
    void SetCaretPos(int column, int line);

    void SetBookmark(int n);
    bool BookmarkIsSet(int n) const;
    int HighestBookmark() const;
    void ToggleBookmark(int n);
    void GotoBookmark(int n);
    void ClearBookmark(int n);

    // The spelling dialog over the whole text (modal).
    void SpellCheck();

    void ToggleWordWrap();
    void ToggleGutter();
    void SetFocus();

signals:
    void OnChange(QObject *sender);
    void OnDragOver(QObject *sender, QDragMoveEvent *event);
    void OnDragDrop(QObject *sender, QDropEvent *event);
    // Once per file dropped from the file manager; setting cancel stops the rest.
    void OnFileDropped(QObject *sender, const QString &fileName, bool &cancel);
    void OnKeyDown(QObject *sender, QKeyEvent *event);
    void OnKeyUp(QObject *sender, QKeyEvent *event);
    void OnMouseDown(QObject *sender, QMouseEvent *event);
    void OnMouseUp(QObject *sender, QMouseEvent *event);
    // The live speller found a word it does not know; clearing misspelt leaves it unmarked.
    void OnSpellWord(QObject *sender, const QString &word, bool &misspelt);
    void OnUpdateSelection(QObject *sender);

private:
    friend class TFileObject;
    friend class SynMemoControl;
    friend class WrapPause;

    // Called by TFileObject around a swap of the control's text store.
    void storeDetached();
    void storeAttached();
    void resumeWrap();
    // The control's wrap mode from WordWrap, the long-line state and running pauses.
    void applyWrap();
    // Long-line mode is on while the longest line (in bytes) is over LongLineBytes.
    void setLongLines(qint64 longestLine);
    void textModified(long position, int type, long length);
    void reportCaretMove();
    // Shows the text in the long-line view, or in the editor itself.
    void showInView(bool on);
    // The text position under a point of the control shown.
    long textPositionAt(const QPoint &point) const;
    // A key or the mouse moved the view's selection: the text control takes it now.
    void viewSelectionToText(const QsciScintilla *from);

    // Byte positions of the control's selection, start before end.
    long selectionStartBytes() const;
    long selectionEndBytes() const;
    void selectBytes(long anchor, long caret);
    // Replaces the bytes [start, end) of the control's text, NUL bytes included.
    void replaceBytes(long start, long end, const QByteArray &bytes);
    void replaceBytes(long start, long end, QByteArrayView bytes);
    void applyGutter();
    void updateLineNumberWidth();
    void indentLines(int direction);
    void filesDropped(const QStringList &files, const QPoint &point);
    void dragOver(QDragMoveEvent *event, bool fromOutside);

    SynMemoControl *m_editor = nullptr;
    QsciLexer *m_parser = nullptr;
    std::unique_ptr<ScintillaLineIndex> m_index;
    std::unique_ptr<EditorPositions> m_positions;
    LiveSpeller *m_speller = nullptr;
    EmbeddedCss *m_embeddedCss = nullptr;
    RestyleLimiter *m_restyle = nullptr;
    SynMemoControl *m_shown = nullptr; // made when first needed
    LongLineView *m_view = nullptr;
    QList<QKeySequence> m_reservedKeys;
    SynMemoBookmarks m_bookmarks;

    bool m_autoGutter = true;
    bool m_gutter = false;
    bool m_lineNumbers = false;
    bool m_wordWrap = false;
    bool m_liveSpell = false;
    bool m_longLines = false;
    bool m_longLinesStale = false; // the text was emptied; the next insertion decides
    int m_wrapPauses = 0;
    long m_reportedCaret = -1;
    QMetaObject::Connection m_caretReport;
    QMetaObject::Connection m_selectionReport;
    int m_undoGroupDepth = 0;
    int m_lineNumberDigits = 0;
    QString m_parserFile;
    QString m_parserFolder;
    QString m_filterHtml;
    QString m_filterCss;
    QString m_filterPerl;
    QString m_filterText;
};
