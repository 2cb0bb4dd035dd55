#pragma once
// Property panel for a selected link.

#include "design/DHTMLProperties.h"

class TDHTMLPropLink : public TCustomDHTMLProp
{
    Q_OBJECT
public:
    explicit TDHTMLPropLink(QWidget *parent = nullptr);
    void RefreshFromElement() override;

private:
    QLineEdit *m_href = nullptr;
    QComboBox *m_target = nullptr;
};
