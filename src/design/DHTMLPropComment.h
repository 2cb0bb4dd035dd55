#pragma once
// Property panel for a selected comment. It only shows the comment: edits are not written
// back to the page, so its box is read-only.

#include "design/DHTMLProperties.h"

class TDHTMLPropComment : public TCustomDHTMLProp
{
    Q_OBJECT
public:
    explicit TDHTMLPropComment(QWidget *parent = nullptr);
    void RefreshFromElement() override;

private:
    QLineEdit *m_comment = nullptr;
};
