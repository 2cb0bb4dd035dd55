#pragma once
// Colours for style sheets inside HTML <style> blocks. Scintilla's HTML lexer
// leaves their content as plain text, so the parts of each rule (selectors,
// properties, values, comments, at-rules) are coloured by a text-colour indicator,
// on the lines in view only, after edits and scrolling.

#include <QColor>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

class QsciScintilla;

class EmbeddedCss : public QObject
{
    Q_OBJECT

public:
    static constexpr int Indicator = 20;

    EmbeddedCss(QsciScintilla *control, QObject *parent = nullptr);

    // Colours by part: "selector", "property", "value", "comment", "atrule". None
    // switches the colouring off.
    void setColours(const QHash<QString, QColor> &colours);
    // The control was given another document.
    void documentChanged();
    // While suspended no pass runs (colours already made stay); resuming colours the view.
    void setSuspended(bool suspended);
    bool isSuspended() const { return m_suspended; }
    // Colours the lines in view now (the debounce timer calls this).
    void colourVisibleLines();

signals:
    void coloured();

private:
    void schedule();

    QsciScintilla *m_control;
    QHash<QString, QColor> m_colours;
    QTimer m_timer;
    bool m_suspended = false;
};
