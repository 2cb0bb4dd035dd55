/*
 * Declares the text-area panel: a name box, column and line number boxes and an initial-text memo,
 * each written back as it changes.
 */
#pragma once
// Property panel for a selected text area.

#include "design/DHTMLProperties.h"

class TDHTMLPropTextArea : public TCustomDHTMLProp
{
    Q_OBJECT
public:
    explicit TDHTMLPropTextArea(QWidget *parent = nullptr);
    void RefreshFromElement() override;

private:
    void writeColumns();
    void writeLines();

    QLineEdit *m_name = nullptr;
    QLineEdit *m_columns = nullptr;
    QLineEdit *m_lines = nullptr;
    QPlainTextEdit *m_initial = nullptr;
};
