#pragma once
// The frame designer: pick one of eight frameset layouts, click a frame in the small
// preview and set its size, scrolling, border, resizing, name and source. Cool gives the
// frameset markup. The dialog mirrors a FrameModel, which holds every rule.

#include "authoring/FrameDesigner.h"

#include <QDialog>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

// The preview: the layout's panels painted in the button-face colour, the selected one
// in the highlight colour; a click selects a frame.
class TFramePreview : public QWidget
{
    Q_OBJECT

public:
    explicit TFramePreview(const FrameModel *model, QWidget *parent = nullptr);
    QSize sizeHint() const override { return QSize(202, 302); }

signals:
    void frameClicked(int frame);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    const FrameModel *m_model;
};

class TfrmFrameDes : public QDialog
{
public:
    explicit TfrmFrameDes(QWidget *owner = nullptr);

    const FrameModel &model() const { return m_model; }

    TFramePreview *pnlMain;
    QComboBox *cboFrameStyle;
    QComboBox *cboFrameWidth;
    QComboBox *cboFrameHeight;
    QComboBox *cboFrameScrolling;
    QCheckBox *chkResize;
    QCheckBox *chkBorder;
    QSpinBox *spnBorder;
    QLineEdit *txtFrameName;
    QLineEdit *txtFrameURL;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    QToolButton *btnHelp;

    void selectFrame(int frame);

private:
    void styleChanged(int style);
    void showFrame();
    void fillSizeList(QComboBox *list, int maximum, int value);
    void sizeChanged(bool height);

    FrameModel m_model;
    bool m_loading = false;
};

// On Cool: the frameset markup.
bool ExecuteFrameDesigner(QString &html);
