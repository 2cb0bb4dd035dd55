#pragma once
// The visual (design) editor as the rest of the program sees it.
//
// The editor lives in another process (a web view), so nothing here blocks:
// the page pushes a mirror of the selected element and its ancestors on every
// selection change, panels read that mirror synchronously, and every write is
// sent asynchronously. Writes also update the mirror at once, so a handler that
// writes and then reads sees its own change.

#include "core/DesignRoundTrip.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

struct VisualAttribute {
    QString name; // lower case
    QString value;
    bool operator==(const VisualAttribute &other) const = default;
};

// One element of the edited page, as last reported by the editor.
class VisualElement
{
public:
    quint64 id = 0;                    // stable for the life of the element in the loaded page; 0 = none
    QString tagName;                   // lower case; "comment" for a comment shown as an element
    QString inputType;                 // an input's type property (lower case, "text" when absent); empty otherwise
    QList<VisualAttribute> attributes; // in document order
    QString innerHtml;                 // filled for the selected element only
    QString innerText;                 // filled for the selected element only

    bool isNull() const { return id == 0; }
    bool hasAttribute(const QString &name) const;
    // An attribute the element lacks reads as empty text.
    QString attribute(const QString &name) const;
    // A property of the inline style attribute ("width", "z-index", ...); empty when not set.
    QString styleProperty(const QString &name) const;

    // Mirror updates (the editor applies the same change to the page).
    void setAttribute(const QString &name, const QString &value);
    void removeAttribute(const QString &name);
    void setStyleProperty(const QString &name, const QString &value);
    void removeStyleProperty(const QString &name);
};

// Parses an inline style text into (property, value) pairs, property names lower case.
QList<VisualAttribute> parseInlineStyle(const QString &style);
QString joinInlineStyle(const QList<VisualAttribute> &properties);

struct VisualSelection {
    // The selected element first, then its ancestors up to the root element. Empty: no selection.
    QList<VisualElement> chain;
    // True when an object (picture, rule, table, form field) is selected as a whole.
    bool controlSelection = false;
    QString selectedHtml;
    QString selectedText;

    const VisualElement *element() const { return chain.isEmpty() ? nullptr : &chain.first(); }
    // The nearest element with this tag at or above the selected element.
    const VisualElement *nearest(const QString &tagName) const;
};

class VisualEditor : public QObject
{
    Q_OBJECT
public:
    using SourceCallback = std::function<void(bool ok, const QString &source)>;

    explicit VisualEditor(QObject *parent = nullptr) : QObject(parent) {}
    ~VisualEditor() override = default;

    // Document ---------------------------------------------------------------
    // Loads a page; relative addresses resolve against baseFolder (a folder, or a file whose
    // folder is used). loadFinished follows. The modified flag goes off.
    virtual void loadSource(const QString &html, const QString &baseFolder) = 0;
    // Loads an empty page; loadFinished follows.
    virtual void newDocument() = 0;
    // Stops a load under way; loadFinished(false) follows when one was stopped. A load the
    // engine has not begun yet ends at once, its loadFinished(false) sent before stop returns.
    virtual void stop() = 0;
    // True while a page is loading or a source request is outstanding.
    virtual bool isBusy() const = 0;
    // The page's source with its doctype. An unmodified page gives back exactly the loaded text;
    // a modified one keeps the text of everything not changed here, and `written` says how the
    // markup written for the changes is spelt.
    // The callback runs once, on the main thread, unless context is destroyed first; ok is false
    // on a time-out or when nothing could be read.
    using WrittenMarkup = DesignRoundTrip::Page::WrittenMarkup;
    virtual void requestSource(QObject *context, SourceCallback done, WrittenMarkup written) = 0;
    void requestSource(QObject *context, SourceCallback done)
    {
        requestSource(context, std::move(done), WrittenMarkup::AsDesigned);
    }
    virtual QString baseFolder() const = 0;
    // The document the page was loaded for, as its loader names it after starting the load;
    // 0 for none (a blank page, or a load nobody named). The page's text goes back into that
    // document only: a page still shown, or still loading, when another document has come
    // forward is never taken for that one. Every load forgets the name.
    quint64 pageDocument() const { return m_pageDocument; }
    void setPageDocument(quint64 document) { m_pageDocument = document; }

    virtual bool isModified() const = 0;
    virtual void setModified(bool modified) = 0;

    // Selection mirror --------------------------------------------------------
    // The mirror; a reference or pointer into it stays valid until the next write or the
    // next return to the event loop.
    virtual const VisualSelection &selection() const = 0;
    const VisualElement *selectedElement() const { return selection().element(); }
    // Tag name of the selected element; empty when there is none.
    QString selectedTagName() const;
    // The "name" attribute of the selected element, empty when it has none.
    QString selectedElementName() const;
    // For the nearest "a" at or above the selected element: its href (with the base folder's
    // address removed from its start) and target. False when there is no such element.
    bool selectionLink(QString *href, QString *target) const;
    virtual QString documentTitle() const = 0;

    // Command states pushed with the selection (names as the page's editing commands:
    // "bold", "italic", "underline", "undo", "createLink", ...).
    virtual bool commandEnabled(const QString &command) const = 0;
    virtual bool commandState(const QString &command) const = 0;
    // The value at the selection of "foreColor", "backColor", "fontName", "fontSize" or
    // "formatBlock"; empty when unknown.
    virtual QString commandValue(const QString &command) const = 0;

    // Writes to the selected element (ignored when none is selected) -------------
    virtual void setAttribute(const QString &name, const QString &value) = 0;
    virtual void removeAttribute(const QString &name) = 0;
    virtual void setStyleProperty(const QString &name, const QString &value) = 0;
    virtual void removeStyleProperty(const QString &name) = 0;
    // Replaces the element's content by this text (as text, not markup).
    virtual void setTextContent(const QString &text) = 0;
    // Replaces the selected element by a new element with these attributes, and selects it.
    virtual void replaceSelectedElement(const QString &tagName, const QList<VisualAttribute> &attributes) = 0;

    // Editing at the selection ----------------------------------------------------
    virtual void execCommand(const QString &command, const QString &value = QString()) = 0;
    // The clipboard, undo and selection commands ("undo", "redo", "cut", "copy", "paste",
    // "delete", "selectAll"): the browser's own edit actions where it has them, since a
    // page script may not reach the clipboard. By default the editing command of that name.
    virtual void editAction(const QString &command) { execCommand(command); }
    virtual void insertHtml(const QString &html) = 0;
    // Makes the selection a link to href; a non-empty target is set on the enclosing link.
    virtual void makeLink(const QString &href, const QString &target) = 0;
    virtual void setBodyAttribute(const QString &name, const QString &value) = 0;
    virtual void setDocumentTitle(const QString &title) = 0;
    // Puts the caret at a point of the view (view coordinates).
    virtual void moveCaretToPoint(const QPoint &point) = 0;
    // Ends a selection of an object as a whole; the caret stays where the object was.
    virtual void endObjectSelection() = 0;

    // Tables, positions and display aids ----------------------------------------------
    // Table edits at the selection, on the table's grid (spanning cells count by the slots
    // they cover): a row above or a column left of the caret's cell; the rows or columns the
    // selected cells touch; the selected cells when they fill a rectangle; the caret's
    // spanning cell back into single cells. Whether each can run now is pushed with the
    // selection as commandEnabled("insertColumn"), "insertRow", "deleteColumns",
    // "deleteRows", "mergeCells" and "splitCell".
    enum class TableEdit { InsertColumn, InsertRow, DeleteColumns, DeleteRows, MergeCells, SplitCell };
    virtual void editTable(TableEdit edit) = 0;
    // The selected element becomes absolutely positioned where it stands, or, when it is,
    // loses its position, left and top.
    virtual void toggleAbsolutePosition() = 0;
    // Aids shown in the view only: they never reach the source, the modified flag or the
    // undo history. Borders outlines tables and cells drawn without borders; Details
    // outlines block and inline containers and marks named anchors; LineBreaks marks each
    // line break.
    enum class DisplayAid { Borders, Details, LineBreaks };
    virtual void setDisplayAid(DisplayAid aid, bool on) = 0;
    virtual bool displayAid(DisplayAid aid) const = 0;

protected:
    // Called by loadSource: the page that starts loading belongs to no document yet.
    void forgetPageDocument() { m_pageDocument = 0; }

signals:
    void loadFinished(bool ok);
    // The selected element is another one (or none).
    void selectionChanged();
    // The selected element or the selection changed in place (typing, a write confirmed).
    void elementChanged();
    void modifiedChanged(bool modified);

private:
    quint64 m_pageDocument = 0;
};
