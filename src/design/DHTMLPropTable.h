/*
 * Declares the table property panel: a name box, width and height boxes each paired with a unit
 * list, and boxes for padding, spacing and border, plus an alignment list, all reloaded from the
 * selected element by RefreshFromElement.
 */
#pragma once
// Property panel for a selected table. It writes attributes only, never the inline style.

#include "design/DHTMLProperties.h"

class TDHTMLPropTable : public TCustomDHTMLProp
{
    Q_OBJECT
public:
    explicit TDHTMLPropTable(QWidget *parent = nullptr);
    void RefreshFromElement() override;

    bool PercentWidth = false;
    bool PercentHeight = false;

private:
    void writeSize(const QString &attribute, const QLineEdit *box, bool percent);
    void writeOrRemove(const QString &attribute, const QLineEdit *box);

    QLineEdit *m_name = nullptr;
    QLineEdit *m_width = nullptr;
    QComboBox *m_widthUnit = nullptr;
    QLineEdit *m_padding = nullptr;
    QComboBox *m_align = nullptr;
    QLineEdit *m_height = nullptr;
    QComboBox *m_heightUnit = nullptr;
    QLineEdit *m_spacing = nullptr;
    QLineEdit *m_border = nullptr;
};
