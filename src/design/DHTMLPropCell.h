/*
 * Declares the cell panel: two alignment lists, width and height boxes and a no-wrap check, all
 * filled from and written to the selected cell.
 */
#pragma once
// Property panel for a selected data cell.

#include "design/DHTMLProperties.h"

class TDHTMLPropCell : public TCustomDHTMLProp
{
    Q_OBJECT
public:
    explicit TDHTMLPropCell(QWidget *parent = nullptr);
    void RefreshFromElement() override;

private:
    void writeAlign(QComboBox *box, const QString &attribute);

    QComboBox *m_hAlign = nullptr;
    QComboBox *m_vAlign = nullptr;
    QLineEdit *m_width = nullptr;
    QLineEdit *m_height = nullptr;
    QCheckBox *m_noWrap = nullptr;
};
