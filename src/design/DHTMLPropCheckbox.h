#pragma once
// Property panel for a selected check box or radio button.

#include "design/DHTMLProperties.h"

class TDHTMLPropCheckbox : public TCustomDHTMLProp
{
    Q_OBJECT
public:
    explicit TDHTMLPropCheckbox(QWidget *parent = nullptr);
    void RefreshFromElement() override;

private:
    void writeChecked();

    QLabel *m_firstLabel = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_value = nullptr;
    QRadioButton *m_checked = nullptr;
    QRadioButton *m_unchecked = nullptr;
};
