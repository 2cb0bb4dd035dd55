#pragma once
// Spelling over the source editor's text: which words are text content (not tags,
// attributes, scripts, style sheets, comments or entities), live marks as
// indicators on the lines in view, and the spelling dialog.

#include <QDialog>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QsciScintilla;
class QLabel;
class QLineEdit;
class QListWidget;
class SpellDictionary;

struct SpellWord {
    long start = 0; // byte positions in the control
    long end = 0;
    QString word;
};

// Finds the words of text content in the control's current document.
class SpellScanner
{
public:
    explicit SpellScanner(QsciScintilla *control) : m_control(control) {}

    // Whether the current highlighting has text content at all: HTML and plain text
    // do, style sheets and scripts do not.
    bool hasTextContent() const;
    // Whether a position lies inside a <style> block (looked for at most 1 MB back).
    bool insideStyleBlock(long pos) const;
    // The words of text content on a line. insideStyle says whether the line starts
    // inside a <style> block and is left as it stands at the line's end.
    QList<SpellWord> wordsOnLine(long line, bool &insideStyle) const;

private:
    QsciScintilla *m_control;
};

class LiveSpeller : public QObject
{
    Q_OBJECT

public:
    static constexpr int Indicator = 19;

    // The dictionary is asked for when the first word is checked: a text without words,
    // such as a new empty page, never loads one.
    LiveSpeller(QsciScintilla *control, std::function<SpellDictionary &()> dictionary, QObject *parent = nullptr);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // The control was given another document: its lines in view are checked again.
    void documentChanged();
    // While suspended no pass runs (marks already made stay); resuming checks the view.
    void setSuspended(bool suspended);
    bool isSuspended() const { return m_suspended; }
    // Checks the lines in view now (the debounce timer calls this after edits and scrolling).
    void checkVisibleLines();
    SpellDictionary &dictionary() const { return m_dictionary(); }

signals:
    // A word the dictionary does not know; clearing misspelt leaves it unmarked.
    void spellWord(const QString &word, bool &misspelt);
    // A pass over the lines in view has finished.
    void checked();

private:
    void schedule();
    void clearAll();

    QsciScintilla *m_control;
    std::function<SpellDictionary &()> m_dictionary;
    QTimer m_timer;
    bool m_enabled = false;
    bool m_suspended = false;
};

// The modal spelling dialog: walks the text content from the start, selecting
// each unknown word and offering suggestions.
class SpellDialog : public QDialog
{
    Q_OBJECT

public:
    SpellDialog(QsciScintilla *control, SpellDictionary &dictionary, QWidget *parent = nullptr);

    // The unknown word now selected; empty when the text holds no more.
    QString currentWord() const { return m_current.word; }
    QStringList suggestions() const;
    // Moves to the next unknown word; false (and the dialog closes) at the end.
    bool findNext();
    void replaceCurrent(const QString &replacement);
    void ignoreCurrent();
    void addCurrent();

private:
    void showCurrent();

    QsciScintilla *m_control;
    SpellDictionary &m_dictionary;
    SpellScanner m_scanner;
    SpellWord m_current;
    long m_next = 0;
    QLabel *m_wordLabel;
    QLineEdit *m_replacement;
    QListWidget *m_suggestions;
};
