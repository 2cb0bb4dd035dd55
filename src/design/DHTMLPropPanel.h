#pragma once
// The strip under the visual editor that shows the property panel of the selected element.

#include "design/DHTMLProperties.h"

class TDHTMLPropPanel : public QFrame
{
    Q_OBJECT
public:
    explicit TDHTMLPropPanel(QWidget *parent = nullptr);
    ~TDHTMLPropPanel() override;

    VisualEditor *DHTMLEdit() const { return m_editor; }
    // Stores the editor and shows the panel for its selection.
    void setDHTMLEdit(VisualEditor *editor);
    QString CurrentTag() const { return m_currentTag; }
    bool Updating() const { return m_updating; }
    TCustomDHTMLProp *CurrentPanel() const { return m_currentPanel; }

    // Hide the strip whenever it has no panel.
    bool AutoHide = true;

    // Re-reads the selection and shows, keeps, replaces or drops the property panel.
    void UpdatePropertyPanel();
    // Drops the property panel: the strip shows nothing until the next update.
    void ClearPanel();

    TDHTMLPropAttribEvent OnAttribChange;
    TDHTMLPropParaTypeEvent OnParaTypeChange;
    TDHTMLPropLinkEvent OnLink;
    TDHTMLPropBeforeBrowseForFile OnBeforeBrowseForFile;
    TButtonAction OnButtonAction;

    // The panel class for a lower-case tag and, for "input", its type; empty when none applies.
    static QString panelClassFor(const QString &tag, const QString &inputType);

private:
    static TCustomDHTMLProp *createPanel(const QString &className);
    void installForwarders(TCustomDHTMLProp *panel);
    void dropPanel();

    QPointer<VisualEditor> m_editor;
    QString m_currentTag;
    bool m_updating = false;
    TCustomDHTMLProp *m_currentPanel = nullptr;
};
