#pragma once
// Property panel for a selected picture.

#include "design/DHTMLProperties.h"

class TDHTMLPropImage : public TCustomDHTMLProp
{
    Q_OBJECT
public:
    explicit TDHTMLPropImage(QWidget *parent = nullptr);
    void RefreshFromElement() override;

    TDHTMLPropLinkEvent OnLink;
    // The open-file dialog used when no handler takes the browse request; returns the chosen
    // file or an empty text. Replaceable so that tests can answer it.
    std::function<QString(const QString &fileName, const QString &initialFolder, const QString &filter)> OpenFile;

private:
    void browse();
    void linkChanged();

    QLineEdit *m_name = nullptr;
    QLineEdit *m_width = nullptr;
    QLineEdit *m_height = nullptr;
    QLineEdit *m_src = nullptr;
    QLineEdit *m_link = nullptr;
    QLineEdit *m_alt = nullptr;
    QLineEdit *m_border = nullptr;
    QComboBox *m_align = nullptr;
    QPushButton *m_browse = nullptr;
    QPushButton *m_up = nullptr;
    QPushButton *m_down = nullptr;
};
