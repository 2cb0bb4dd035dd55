#pragma once
// A colour entered as CSS text: an edit box, "..." to pick a colour ("#RRGGBB") and "X" for
// "transparent". Any colour text is accepted (a name such as "Navy" too).

#include <QWidget>

class QLineEdit;
class QToolButton;

class TColorPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TColorPanel(QWidget *parent = nullptr);

    QString Text() const;
    void setText(const QString &text);

    QLineEdit *edit() const { return m_edit; }
    QToolButton *browseButton() const { return m_browse; }
    QToolButton *clearButton() const { return m_clear; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Every change of the text: typed, set through setText or by the buttons.
    void OnChangeColor(TColorPanel *sender);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void browse();
    void layOut();

    QLineEdit *m_edit;
    QToolButton *m_browse;
    QToolButton *m_clear;
};
