#pragma once
// The general options of the editor, kept in mallow.ini. Assigning the ini file loads them;
// destroying the object (or SaveSettings) writes them back.

#include <QObject>
#include <QString>
#include <QStringList>

class TURLLinks;

class TEditorSettings : public QObject
{
    Q_OBJECT

public:
    // Loads the links history from the program folder's links.ini.
    explicit TEditorSettings(QObject *owner = nullptr);
    // Saves the settings, then (as its child is destroyed) the links history.
    ~TEditorSettings() override;

    QString IniFile() const { return m_iniFile; }
    // Stores the path and loads the settings from it.
    void setIniFile(const QString &path);

    void LoadSettings();
    void SaveSettings();

    QString BadDuplicateTags() const { return m_badDuplicateTags; }
    void setBadDuplicateTags(const QString &value) { m_badDuplicateTags = value; }

    // Captions and program paths of the five external browsers, entry 0 the favourite.
    QStringList &BrowserDes() { return m_browserDes; }
    const QStringList &BrowserDes() const { return m_browserDes; }
    QStringList &BrowserExe() { return m_browserExe; }
    const QStringList &BrowserExe() const { return m_browserExe; }

    bool ConvertToLConSwitch() const { return m_convertToLConSwitch; }
    void setConvertToLConSwitch(bool value) { m_convertToLConSwitch = value; }
    bool DefaultToXHTML() const { return m_defaultToXHTML; }
    void setDefaultToXHTML(bool value) { m_defaultToXHTML = value; }
    int FileTypeIndex() const { return m_fileTypeIndex; }
    void setFileTypeIndex(int value) { m_fileTypeIndex = value; }
    // The web addresses offered by the link dialog (a child of this object).
    TURLLinks *Links() const { return m_links; }

    bool LineNumbers() const { return m_lineNumbers; }
    void setLineNumbers(bool value) { m_lineNumbers = value; }
    bool NoVisualTab() const { return m_noVisualTab; }
    void setNoVisualTab(bool value) { m_noVisualTab = value; }
    bool PlayAppSounds() const { return m_playAppSounds; }
    void setPlayAppSounds(bool value) { m_playAppSounds = value; }
    bool PreviewTabHidden() const { return m_previewTabHidden; }
    void setPreviewTabHidden(bool value) { m_previewTabHidden = value; }
    int ResPanelMode() const { return m_resPanelMode; }
    void setResPanelMode(int value) { m_resPanelMode = value; }
    bool ResMouseOver() const { return m_resMouseOver; }
    void setResMouseOver(bool value) { m_resMouseOver = value; }
    bool SaveToolbar() const { return m_saveToolbar; }
    void setSaveToolbar(bool value) { m_saveToolbar = value; }
    bool ShowSnipAlert() const { return m_showSnipAlert; }
    void setShowSnipAlert(bool value) { m_showSnipAlert = value; }
    bool ShowTipOfTheDay() const { return m_showTipOfTheDay; }
    void setShowTipOfTheDay(bool value) { m_showTipOfTheDay = value; }
    bool SwitchAlertDontShow() const { return m_switchAlertDontShow; }
    void setSwitchAlertDontShow(bool value) { m_switchAlertDontShow = value; }
    bool SwitchSave() const { return m_switchSave; }
    void setSwitchSave(bool value) { m_switchSave = value; }
    bool ViewPanelLast() const { return m_viewPanelLast; }
    void setViewPanelLast(bool value) { m_viewPanelLast = value; }

private:
    static void showBlankIniMessage(const QString &text);

    QString m_iniFile;
    QString m_badDuplicateTags;
    QStringList m_browserDes;
    QStringList m_browserExe;
    TURLLinks *m_links;
    bool m_convertToLConSwitch;
    bool m_defaultToXHTML;
    int m_fileTypeIndex;
    bool m_lineNumbers;
    bool m_noVisualTab;
    bool m_playAppSounds;
    bool m_previewTabHidden;
    int m_resPanelMode;
    bool m_resMouseOver;
    bool m_saveToolbar;
    bool m_showSnipAlert;
    bool m_showTipOfTheDay;
    bool m_switchAlertDontShow;
    bool m_switchSave;
    bool m_viewPanelLast;

    friend struct EditorSettingsFields;
};
