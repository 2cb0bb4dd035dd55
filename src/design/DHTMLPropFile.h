#pragma once
// Property panel for a selected file field.

#include "design/DHTMLProperties.h"

// "maxlength" and "rows" read as this value when the markup sets none.
inline constexpr const char *NoLimitValue = "2147483647";

class TDHTMLPropFile : public TCustomDHTMLProp
{
    Q_OBJECT
public:
    explicit TDHTMLPropFile(QWidget *parent = nullptr);
    void RefreshFromElement() override;

protected:
    void buildSizeRows();
    void refreshSizes(const VisualElement *e);
    void writeSize();
    void writeMaximum();

    QLineEdit *m_name = nullptr;
    QLineEdit *m_width = nullptr;
    QLineEdit *m_maximum = nullptr;
};
