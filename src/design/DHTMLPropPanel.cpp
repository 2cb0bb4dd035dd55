/*
 * Strip that hosts at most one property panel, for the editor's selected element.
 * UpdatePropertyPanel reads the selected tag (and, for input, its type) and maps it through
 * panelClassFor to a class name. It keeps the current panel when the class matches; otherwise it
 * drops that panel and builds a new one with createPanel. Each shown panel gets forwarders, so its
 * browse and button events, and for images its link event, reach the strip's own handlers. The
 * m_updating flag keeps a nested update from running while one is in progress.
 */
#include "design/DHTMLPropPanel.h"

#include "design/DHTMLPropButton.h"
#include "design/DHTMLPropCell.h"
#include "design/DHTMLPropCheckbox.h"
#include "design/DHTMLPropComment.h"
#include "design/DHTMLPropEdit.h"
#include "design/DHTMLPropFile.h"
#include "design/DHTMLPropForm.h"
#include "design/DHTMLPropHidden.h"
#include "design/DHTMLPropImage.h"
#include "design/DHTMLPropLink.h"
#include "design/DHTMLPropRule.h"
#include "design/DHTMLPropTable.h"
#include "design/DHTMLPropTextArea.h"
#include "design/ProfDHTMLEditUtils.h"

#include <QVBoxLayout>

TDHTMLPropPanel::TDHTMLPropPanel(QWidget *parent) : QFrame(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setFrameShape(QFrame::NoFrame);
    setFixedHeight(54);
    hide();
}

TDHTMLPropPanel::~TDHTMLPropPanel()
{
    // dropPanel sets m_currentPanel to null, so a panel already handed to deleteLater is not
    // deleted a second time here.
    delete m_currentPanel;
}

void TDHTMLPropPanel::dropPanel()
{
    if (!m_currentPanel)
        return;
    // The update may run inside one of the panel's own handlers (a write that changed the
    // selection), so the panel goes away once that handler has returned.
    m_currentPanel->hide();
    // Clearing the hooks stops the outgoing panel from reaching the strip's handlers between now
    // and its deferred deletion.
    m_currentPanel->OnAttribChange = nullptr;
    m_currentPanel->OnBeforeBrowseForFile = nullptr;
    m_currentPanel->OnButtonAction = nullptr;
    m_currentPanel->deleteLater();
    m_currentPanel = nullptr;
}

void TDHTMLPropPanel::ClearPanel()
{
    dropPanel();
    // With the tag cleared, CurrentTag() reports nothing until the next update.
    m_currentTag.clear();
    if (AutoHide)
        hide();
}

void TDHTMLPropPanel::setDHTMLEdit(VisualEditor *editor)
{
    m_editor = editor;
    UpdatePropertyPanel();
}

// Tag matching is exact, so the caller lower-cases first. For "input" the type picks the panel:
// "checkbox" or "radio" gives TDHTMLPropCheckbox and "password" gives TDHTMLPropEdit. A type not
// listed, such as "image", gives an empty name.
QString TDHTMLPropPanel::panelClassFor(const QString &tag, const QString &inputType)
{
    static const QList<QPair<QString, const char *>> byTag = {
        {QStringLiteral("a"), "TDHTMLPropLink"},      {QStringLiteral("comment"), "TDHTMLPropComment"},
        {QStringLiteral("img"), "TDHTMLPropImage"},   {QStringLiteral("hr"), "TDHTMLPropRule"},
        {QStringLiteral("form"), "TDHTMLPropForm"},   {QStringLiteral("textarea"), "TDHTMLPropTextArea"},
        {QStringLiteral("table"), "TDHTMLPropTable"}, {QStringLiteral("td"), "TDHTMLPropCell"}};
    for (const auto &row : byTag)
        if (row.first == tag)
            return QLatin1String(row.second);
    if (tag != QLatin1String("input"))
        return QString();
    if (inputType == QLatin1String("hidden"))
        return QStringLiteral("TDHTMLPropHidden");
    if (inputType == QLatin1String("submit") || inputType == QLatin1String("reset") ||
        inputType == QLatin1String("button"))
        return QStringLiteral("TDHTMLPropButton");
    if (inputType == QLatin1String("checkbox") || inputType == QLatin1String("radio"))
        return QStringLiteral("TDHTMLPropCheckbox");
    if (inputType == QLatin1String("file"))
        return QStringLiteral("TDHTMLPropFile");
    if (inputType == QLatin1String("text") || inputType == QLatin1String("password"))
        return QStringLiteral("TDHTMLPropEdit");
    return QString();
}

// These names must equal both the strings from panelClassFor and each class's metaObject name.
// UpdatePropertyPanel compares the live panel's class name with the wanted one to decide whether
// to reuse it. An unknown name gives null.
TCustomDHTMLProp *TDHTMLPropPanel::createPanel(const QString &className)
{
    if (className == QLatin1String("TDHTMLPropLink"))
        return new TDHTMLPropLink;
    if (className == QLatin1String("TDHTMLPropComment"))
        return new TDHTMLPropComment;
    if (className == QLatin1String("TDHTMLPropImage"))
        return new TDHTMLPropImage;
    if (className == QLatin1String("TDHTMLPropRule"))
        return new TDHTMLPropRule;
    if (className == QLatin1String("TDHTMLPropForm"))
        return new TDHTMLPropForm;
    if (className == QLatin1String("TDHTMLPropTextArea"))
        return new TDHTMLPropTextArea;
    if (className == QLatin1String("TDHTMLPropTable"))
        return new TDHTMLPropTable;
    if (className == QLatin1String("TDHTMLPropCell"))
        return new TDHTMLPropCell;
    if (className == QLatin1String("TDHTMLPropHidden"))
        return new TDHTMLPropHidden;
    if (className == QLatin1String("TDHTMLPropButton"))
        return new TDHTMLPropButton;
    if (className == QLatin1String("TDHTMLPropCheckbox"))
        return new TDHTMLPropCheckbox;
    if (className == QLatin1String("TDHTMLPropFile"))
        return new TDHTMLPropFile;
    if (className == QLatin1String("TDHTMLPropEdit"))
        return new TDHTMLPropEdit;
    return nullptr;
}

// Called on every update, so the lambdas are replaced each time. They look up the strip's handler
// when they run, so a handler set on the strip later still takes effect.
void TDHTMLPropPanel::installForwarders(TCustomDHTMLProp *panel)
{
    panel->OnBeforeBrowseForFile = [this](QObject *sender, QString &fileName, QString &initialFolder, QString &filter,
                                          bool &handled) {
        if (OnBeforeBrowseForFile)
            OnBeforeBrowseForFile(sender, fileName, initialFolder, filter, handled);
    };
    panel->OnButtonAction = [this](QObject *sender, qint32 action, const QString &tagName) {
        if (OnButtonAction)
            OnButtonAction(sender, action, tagName);
    };
    // Only the image panel gets an OnLink forwarder.
    if (auto *image = qobject_cast<TDHTMLPropImage *>(panel)) {
        image->OnLink = [this](QObject *sender, QString &href, bool &handled) {
            if (OnLink)
                OnLink(sender, href, handled);
        };
    }
}

void TDHTMLPropPanel::UpdatePropertyPanel()
{
    // A call made while an update is running, for instance from a handler that update sets off, is
    // ignored; a missing editor also leaves everything as it is.
    if (m_updating || !m_editor)
        return;
    // The guard clears the flag on every way out of the method.
    struct Guard {
        bool &flag;
        explicit Guard(bool &f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(m_updating);

    m_currentTag = m_editor->selectedTagName().toLower();
    QString inputType;
    if (m_currentTag == QLatin1String("input")) {
        // The kind of an input is its type property: no type attribute means a text field.
        if (const VisualElement *e = GetSelectedElement(m_editor))
            inputType = e->inputType.toLower();
    }
    const QString className = panelClassFor(m_currentTag, inputType);
    if (className.isEmpty()) {
        dropPanel();
    } else {
        // A panel of the same class is kept and refreshed rather than rebuilt.
        if (!m_currentPanel || className != QLatin1String(m_currentPanel->metaObject()->className())) {
            dropPanel();
            m_currentPanel = createPanel(className);
        }
        TCustomDHTMLProp *panel = m_currentPanel;
        // New panels are created without a parent; they are adopted and added to the layout here,
        // once.
        if (panel->parentWidget() != this) {
            panel->setParent(this);
            layout()->addWidget(panel);
        }
        panel->setFrameShape(QFrame::NoFrame);
        installForwarders(panel);
        // A fresh panel has no editor yet, so it is handed one. A reused panel is refreshed
        // against the editor it already holds.
        if (panel->DHTMLEdit())
            panel->RefreshFromElement();
        else
            panel->setDHTMLEdit(m_editor);
        // A refresh may change a caption (the form-field panels name their kind).
        panel->fitControls();
        // The strip takes the panel's height after fitting rather than the 54 set in the
        // constructor, so a taller panel is not clipped.
        setFixedHeight(panel->height());
        panel->setVisible(true);
    }
    if (AutoHide)
        setVisible(m_currentPanel != nullptr);
}
