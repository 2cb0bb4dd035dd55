#pragma once
// Property panel for a selected hidden field.

#include "design/DHTMLProperties.h"

class TDHTMLPropHidden : public TCustomDHTMLProp
{
    Q_OBJECT
public:
    explicit TDHTMLPropHidden(QWidget *parent = nullptr);
    void RefreshFromElement() override;

private:
    QLineEdit *m_name = nullptr;
    QLineEdit *m_value = nullptr;
};
