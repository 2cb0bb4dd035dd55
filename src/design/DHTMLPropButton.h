#pragma once
// Property panel for a selected push button (submit, reset or plain button).

#include "design/DHTMLProperties.h"

class TDHTMLPropButton : public TCustomDHTMLProp
{
    Q_OBJECT
public:
    explicit TDHTMLPropButton(QWidget *parent = nullptr);
    void RefreshFromElement() override;

private:
    void changeType(QRadioButton *button, const QString &type);

    QLineEdit *m_name = nullptr;
    QLineEdit *m_caption = nullptr;
    QRadioButton *m_submit = nullptr;
    QRadioButton *m_none = nullptr;
    QRadioButton *m_reset = nullptr;
};
