/*
 * Declares the form panel: name and action boxes plus a method list that fillMethods fills once,
 * each row carrying its attribute value.
 */
#pragma once
// Property panel for a selected form.

#include "design/DHTMLProperties.h"

class TDHTMLPropForm : public TCustomDHTMLProp
{
    Q_OBJECT
public:
    explicit TDHTMLPropForm(QWidget *parent = nullptr);
    void RefreshFromElement() override;

private:
    void fillMethods();

    QLineEdit *m_name = nullptr;
    QLineEdit *m_action = nullptr;
    QComboBox *m_method = nullptr;
};
