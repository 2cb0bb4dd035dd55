#pragma once
// The highlighting style dialog of the Preferences: the font, its size and the paper of a
// highlighting script, the colour, bold and italic of each of the lexer's styles (named by
// the lexer's own descriptions), the colours of style sheets inside HTML pages, and a sample
// that shows the choices as they are made. It edits a copy of the script; the caller saves.

#include "shell/ParserScriptEdit.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QFontComboBox;
class QListWidget;
class QPushButton;
class QSpinBox;
class QsciLexer;
class QsciScintilla;

class TfrmHighlightStyle : public QDialog
{
    Q_OBJECT

public:
    TfrmHighlightStyle(const ParserScriptEdit &script, QWidget *owner = nullptr);
    ~TfrmHighlightStyle() override;

    // The script with the changes made so far.
    const ParserScriptEdit &script() const { return m_script; }

    QFontComboBox *cboFont = nullptr;
    QSpinBox *spnFontSize = nullptr;
    QPushButton *btnPaper = nullptr;
    QListWidget *lstStyles = nullptr; // item data: the style number
    QPushButton *btnStyleColour = nullptr;
    QCheckBox *chkBold = nullptr, *chkItalic = nullptr;
    QListWidget *lstEmbeddedCss = nullptr; // html only; item data: the part name
    QPushButton *btnCssColour = nullptr;
    QsciScintilla *memoSample = nullptr;
    QPushButton *btnOK = nullptr, *btnCancel = nullptr;

    // Selects the list entry of a style number; false when the lexer has no such style.
    bool selectStyle(int number);

private:
    void styleSelected();
    void chooseStyleColour();
    void flagsChanged();
    void choosePaper();
    void chooseCssColour();
    void refreshSample();
    ParserScriptEdit::Style currentStyle(int number) const;

    ParserScriptEdit m_script;
    QsciLexer *m_lexer = nullptr; // the script's lexer as it stands, owned by the sample
    bool m_filling = false;
};
