#pragma once
// Property panel for a selected horizontal rule. Width and thickness are kept in step in the
// attributes and in the inline style.

#include "design/DHTMLProperties.h"

class TDHTMLPropRule : public TCustomDHTMLProp
{
    Q_OBJECT
public:
    explicit TDHTMLPropRule(QWidget *parent = nullptr);
    void RefreshFromElement() override;

    bool PercentWidth = false;

private:
    void writeWidth();
    void writeThickness();

    QLineEdit *m_name = nullptr;
    QLineEdit *m_width = nullptr;
    QComboBox *m_unit = nullptr;
    QComboBox *m_align = nullptr;
    QLineEdit *m_thickness = nullptr;
    QCheckBox *m_shading = nullptr;
    QCheckBox *m_useColor = nullptr;
    QPushButton *m_color = nullptr;
};
