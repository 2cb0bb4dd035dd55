#pragma once
// Base of the design view's property panels: the fixed row layout builders, the updating
// guard, attribute writes with their notification, colour text and number boxes.

#include <QColor>
#include <QFrame>
#include <QPointer>

#include <functional>

#include "platform/VisualEditor.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// Events: single handlers with in-out arguments; an unassigned handler is empty.
using TDHTMLPropAttribEvent = std::function<void(QObject *sender, const QString &tagName, const QString &attributeName,
                                                 QString &attributeValue, bool &handled)>;
using TDHTMLPropBeforeBrowseForFile =
    std::function<void(QObject *sender, QString &fileName, QString &initialFolder, QString &filter, bool &handled)>;
using TButtonAction = std::function<void(QObject *sender, qint32 action, const QString &tagName)>;
using TDHTMLPropLinkEvent = std::function<void(QObject *sender, QString &href, bool &handled)>;
using TDHTMLPropParaTypeEvent = std::function<void(QObject *sender, QString &paragraphType, bool &handled)>;

class TCustomDHTMLProp : public QFrame
{
    Q_OBJECT
public:
    static constexpr int RowTop1 = 3;
    static constexpr int RowTop2 = 29;
    static constexpr int RowTop3 = 55;
    static constexpr int RowHeight = 18;

    explicit TCustomDHTMLProp(QWidget *parent = nullptr);

    VisualEditor *DHTMLEdit() const { return m_editor; }
    // Stores the editor and refreshes the panel from its selected element.
    void setDHTMLEdit(VisualEditor *editor);
    QString TagName() const { return m_tagName; }
    bool Updating() const { return m_updating; }

    // Reloads the controls from the selected element; writes nothing back.
    virtual void RefreshFromElement() {}

    // Widens every label, box and button that its text does not fit and moves the controls
    // after it (in every row, so columns stay lined up) to make room; rows move down when a
    // control is taller than its row. Runs from the slots the builders gave, so it can run
    // again after a caption changed. The panel's height follows.
    void fitControls();

    // True while the user edits in the box (it, or a part of it, has the focus).
    static bool beingEdited(const QWidget *box);

    static QString ColorToHtmlColor(const QColor &color);
    static QColor HtmlColorToColor(const QString &text);

    TDHTMLPropAttribEvent OnAttribChange;
    TDHTMLPropBeforeBrowseForFile OnBeforeBrowseForFile;
    TButtonAction OnButtonAction;

    // The colour dialog; replaceable so that tests can answer it. An invalid result is a cancel.
    std::function<QColor(const QColor &initial, QWidget *parent)> ColorPicker;

protected:
    void showEvent(QShowEvent *event) override;

    // Sets Updating for a scope and clears it however the scope ends.
    class UpdatingScope
    {
    public:
        explicit UpdatingScope(TCustomDHTMLProp *panel) : m_panel(panel), m_was(panel->m_updating)
        {
            panel->m_updating = true;
        }
        ~UpdatingScope() { m_panel->m_updating = m_was; }
        UpdatingScope(const UpdatingScope &) = delete;
        UpdatingScope &operator=(const UpdatingScope &) = delete;

    private:
        TCustomDHTMLProp *m_panel;
        bool m_was;
    };

    // True when a refresh may run now (not updating, an editor assigned).
    bool canRefresh() const { return !m_updating && m_editor; }
    const VisualElement *selectedElement() const;

    QLabel *AddLabel(const QString &caption, int top, int left, int height, int width);
    QLineEdit *AddEdit(int top, int left, int height, int width);
    QPlainTextEdit *AddMemo(int top, int left, int height, int width);
    QComboBox *AddComboBox(int top, int left, int height, int width, bool editable = true);
    QPushButton *AddButton(const QString &caption, int top, int left, int height, int width);
    QCheckBox *AddCheckBox(const QString &caption, int top, int left, int height, int width);
    QRadioButton *AddRadioButton(const QString &caption, int top, int left, int height, int width);

    // The first label (row 1) and the name box under it (row 2) that writes "name".
    QLineEdit *addNameBox(const QString &caption, QLabel **label = nullptr);
    // Refresh step shared by the panels with a name box.
    void showName(QLineEdit *nameBox);

    // A number box takes digits and control keys other than Enter, and "." where decimals are
    // allowed; text pasted or dropped into it is held to the same characters.
    static void makeNumberBox(QLineEdit *edit, bool decimals);
    // Refresh steps: put a value into a box. A box the user is editing (it has the focus) is
    // left alone, and a box already showing the value is not touched, so its cursor stays.
    static void showText(QLineEdit *edit, const QString &value);
    static void showText(QPlainTextEdit *memo, const QString &value);
    static void showEditText(QComboBox *combo, const QString &value);
    // The row of an editable list that the user chose; -1 after typing text of no row.
    static int chosenRow(const QComboBox *combo);
    // Selects the row whose data equals value (case-insensitive); otherwise shows value as text.
    static void showListValue(QComboBox *combo, const QString &value);

    void SetElementAttribute(const QString &name, const QString &value);
    void RemoveElementAttribute(const QString &name);
    void SetBooleanAttribute(const QString &name, bool on);
    // The colour dialog pattern: preset from the attribute, write the chosen colour.
    void pickColor(const QString &attribute);
    // A pair of buttons for one colour attribute: one picks the colour, the other removes it.
    void connectColorButtons(QPushButton *pick, QPushButton *clear, const QString &attribute);

    QString m_tagName;

private:
    QPointer<VisualEditor> m_editor;
    bool m_updating = false;
};
