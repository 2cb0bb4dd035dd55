#pragma once
// Property panel for a selected text or password field.

#include "design/DHTMLPropFile.h"

class TDHTMLPropEdit : public TDHTMLPropFile
{
    Q_OBJECT
public:
    explicit TDHTMLPropEdit(QWidget *parent = nullptr);
    void RefreshFromElement() override;

private:
    QLabel *m_firstLabel = nullptr;
    QLineEdit *m_value = nullptr;
};
