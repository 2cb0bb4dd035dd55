#pragma once
// An in-memory visual editor for tests: a small element tree parsed from the page text, a
// selection that the test sets, and a log of every write that reaches the page. A changed
// page reads back as the web view's does: through the design round trip, so what was not
// changed keeps its text.

#include "core/DesignRoundTrip.h"
#include "platform/VisualEditor.h"

#include <QHash>
#include <memory>
#include <vector>

class FakeVisualEditor : public VisualEditor
{
    Q_OBJECT
public:
    struct Node {
        enum Kind { Element, Text, Comment, Doctype };
        Kind kind = Element;
        quint64 id = 0;
        int sourceId = 0; // the start tag of the source this element was made from (0: a new one)
        QString tag;      // lower case, elements only
        QList<VisualAttribute> attributes;
        QString text; // text, comment or doctype content
        Node *parent = nullptr;
        std::vector<std::unique_ptr<Node>> children;
    };

    explicit FakeVisualEditor(QObject *parent = nullptr);
    ~FakeVisualEditor() override;

    void loadSource(const QString &html, const QString &baseFolder) override;
    void newDocument() override;
    void stop() override {}
    bool isBusy() const override { return false; }
    using VisualEditor::requestSource;
    void requestSource(QObject *context, SourceCallback done, WrittenMarkup written) override;
    QString baseFolder() const override { return m_baseFolder; }
    bool isModified() const override { return m_modified; }
    void setModified(bool modified) override;

    const VisualSelection &selection() const override { return m_selection; }
    QString documentTitle() const override;
    bool commandEnabled(const QString &command) const override { return m_enabled.value(command, false); }
    bool commandState(const QString &command) const override { return m_state.value(command, false); }
    QString commandValue(const QString &command) const override { return m_values.value(command); }

    void setAttribute(const QString &name, const QString &value) override;
    void removeAttribute(const QString &name) override;
    void setStyleProperty(const QString &name, const QString &value) override;
    void removeStyleProperty(const QString &name) override;
    void setTextContent(const QString &text) override;
    void replaceSelectedElement(const QString &tagName, const QList<VisualAttribute> &attributes) override;

    void execCommand(const QString &command, const QString &value = QString()) override;
    void insertHtml(const QString &html) override;
    void makeLink(const QString &href, const QString &target) override;
    void setBodyAttribute(const QString &name, const QString &value) override;
    void setDocumentTitle(const QString &title) override;
    void moveCaretToPoint(const QPoint &point) override;
    void endObjectSelection() override;
    void editTable(TableEdit edit) override;
    void toggleAbsolutePosition() override;
    void setDisplayAid(DisplayAid aid, bool on) override;
    bool displayAid(DisplayAid aid) const override { return m_aids.value(int(aid), false); }

    // Test controls ---------------------------------------------------------------
    // Selects the index-th element with this tag in document order ("comment" counts comments).
    // control: selected as a whole object, else a caret inside it. False when there is none.
    bool select(const QString &tagName, int index = 0, bool control = true);
    void selectNone();
    // The index-th element with this tag, or null.
    const Node *find(const QString &tagName, int index = 0) const;
    QString attributeOf(const QString &tagName, int index, const QString &name) const;
    bool hasAttributeOf(const QString &tagName, int index, const QString &name) const;
    // The current tree serialised (whatever the modified flag says).
    QString html() const;
    static QString outerHtml(const Node *node);
    static QString innerHtml(const Node *node);
    static QString textContent(const Node *node);

    // Every write that reached the page, as "verb name=value" lines.
    QStringList writes() const { return m_writes; }
    void clearWrites() { m_writes.clear(); }
    void setCommandEnabled(const QString &command, bool enabled) { m_enabled.insert(command, enabled); }
    void setCommandState(const QString &command, bool on) { m_state.insert(command, on); }
    void setCommandValue(const QString &command, const QString &value) { m_values.insert(command, value); }
    // Command executions ("bold", "insertHTML <b>x</b>", "table mergeCells", "aid borders on",
    // "absolute", "endObjectSelection", ...). Table edits are only logged here.
    QStringList commands() const { return m_commands; }

private:
    Node *findMutable(const QString &tagName, int index) const;
    Node *selectedNode() const;
    void rebuildMirror();
    void touched(const QString &write);
    std::unique_ptr<Node> parse(const QString &html);

    std::unique_ptr<Node> m_root;
    QString m_source;
    std::unique_ptr<DesignRoundTrip::Page> m_page;
    DesignRoundTrip::Items m_loadedItems; // the page as loaded, for the write-back
    QString m_baseFolder;
    bool m_modified = false;
    quint64 m_selectedId = 0;
    bool m_control = false;
    quint64 m_nextId = 1;
    VisualSelection m_selection;
    QHash<QString, bool> m_enabled;
    QHash<QString, bool> m_state;
    QHash<QString, QString> m_values;
    QStringList m_writes;
    QStringList m_commands;
    QHash<int, bool> m_aids;
};
