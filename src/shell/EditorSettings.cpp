/*
 * Holds the editor's general options and moves them between memory and an ini file through one
 * table that pairs member pointers with typed keys. The constructor fills every table field from
 * its key's default and points the owned links history at links.ini in the program folder; nothing
 * is read until an ini path is assigned. LoadSettings and SaveSettings walk the table in the same
 * order and then handle the browser caption and path lists by index. Both show a message and stop
 * when no ini path is set. The destructor saves, so an object whose path was never set shows that
 * message when destroyed.
 */
#include "shell/EditorSettings.h"

#include "platform/Prompts.h"
#include "shell/GeneralUtils.h"
#include "shell/SettingsKeys.h"
#include "shell/tsLinks.h"
#include "shell/tsEditorConst.h"

#include <QCoreApplication>

#include <variant>

// The general options and their keys, in the order they are loaded and saved. Each option is
// named once here; loading, saving and the initial defaults all walk this table.
struct EditorSettingsFields
{
    // Each field kind pairs a pointer to a TEditorSettings member with the key used to read it,
    // write it and supply its default; the member must accept what that key reads.
    struct BoolField
    {
        bool TEditorSettings::*member;
        const SettingsKeys::BoolKey *key;
    };
    struct IntField
    {
        int TEditorSettings::*member;
        const SettingsKeys::IntKey *key;
    };
    struct StringField
    {
        QString TEditorSettings::*member;
        const SettingsKeys::StringKey *key;
    };
    using Field = std::variant<BoolField, IntField, StringField>;

    // setDefaults, load and save all visit the entries in this order, so one new entry here is
    // enough for an option to be defaulted, read and written.
    static inline const Field table[] = {
        StringField{&TEditorSettings::m_badDuplicateTags, &SettingsKeys::BadDuplicateTags},
        BoolField{&TEditorSettings::m_convertToLConSwitch, &SettingsKeys::ConvertToLConSwitch},
        BoolField{&TEditorSettings::m_playAppSounds, &SettingsKeys::PlayAppSounds},
        BoolField{&TEditorSettings::m_lineNumbers, &SettingsKeys::LineNumbers},
        BoolField{&TEditorSettings::m_defaultToXHTML, &SettingsKeys::StartDocType},
        IntField{&TEditorSettings::m_fileTypeIndex, &SettingsKeys::FileTypeIndex},
        BoolField{&TEditorSettings::m_noVisualTab, &SettingsKeys::NoVisualTab},
        IntField{&TEditorSettings::m_resPanelMode, &SettingsKeys::ViewPanelStartup},
        BoolField{&TEditorSettings::m_resMouseOver, &SettingsKeys::ViewPanelMouseMode},
        BoolField{&TEditorSettings::m_saveToolbar, &SettingsKeys::SaveToolbar},
        BoolField{&TEditorSettings::m_showSnipAlert, &SettingsKeys::ShowSnipAlert},
        BoolField{&TEditorSettings::m_showTipOfTheDay, &SettingsKeys::ShowTipOfTheDay},
        BoolField{&TEditorSettings::m_switchAlertDontShow, &SettingsKeys::SwitchAlertShow},
        BoolField{&TEditorSettings::m_viewPanelLast, &SettingsKeys::ViewPanelLast},
        BoolField{&TEditorSettings::m_switchSave, &SettingsKeys::SwitchSave},
        BoolField{&TEditorSettings::m_previewTabHidden, &SettingsKeys::PreviewTabHidden},
    };

    // std::visit picks the stored alternative, and overload resolution then picks the StringField
    // setDefault or the template used for bool and int fields.
    static void setDefaults(TEditorSettings &s)
    {
        for (const Field &field : table)
            std::visit([&s](const auto &f) { setDefault(s, f); }, field);
    }
    // Each member is assigned unconditionally from its key, so the defaults set in the constructor
    // are not kept as a fallback here.
    static void load(TEditorSettings &s, const QString &ini)
    {
        for (const Field &field : table)
            std::visit([&](const auto &f) { s.*(f.member) = f.key->read(ini); }, field);
    }
    // Every table member is written, including ones unchanged since loading.
    static void save(const TEditorSettings &s, const QString &ini)
    {
        for (const Field &field : table)
            std::visit([&](const auto &f) { f.key->write(ini, s.*(f.member)); }, field);
    }

private:
    // String defaults are held as UTF-8 bytes in the key and converted here; this non-template
    // overload beats the template for StringField.
    static void setDefault(TEditorSettings &s, const StringField &f)
    {
        s.*(f.member) = QString::fromUtf8(f.key->defaultValue);
    }
    template <typename F> static void setDefault(TEditorSettings &s, const F &f)
    {
        s.*(f.member) = f.key->defaultValue;
    }
};

// m_links is a Qt child, so QObject's destructor deletes it after ~TEditorSettings runs. Until
// setIniFile is called, every option holds its key's default and both browser lists are empty.
TEditorSettings::TEditorSettings(QObject *owner) : QObject(owner), m_links(new TURLLinks(this))
{
    EditorSettingsFields::setDefaults(*this);
    m_links->setIniFile(GetAppFolder() + QStringLiteral("links.ini"));
}

TEditorSettings::~TEditorSettings()
{
    SaveSettings();
}

void TEditorSettings::setIniFile(const QString &path)
{
    m_iniFile = path;
    // Assigning a path, even the same one, reloads it and overwrites any values changed in memory
    // since the last save.
    LoadSettings();
}

void TEditorSettings::LoadSettings()
{
    // With no path, nothing is read and the current values stay.
    if (m_iniFile.isEmpty()) {
        showBlankIniMessage(QStringLiteral("TEditorSettings.LoadSettings Ini FileName is Blank!"));
        return;
    }
    EditorSettingsFields::load(*this, m_iniFile);

    // The lists are rebuilt, not appended to, so loading again (a second assignment of the ini
    // file) still gives exactly one entry per browser.
    m_browserDes.clear();
    m_browserExe.clear();
    // BrowserCount entries are appended to each list, and m_browserExe[0] below relies on
    // BrowserCount being at least 1.
    for (int i = 0; i < SettingsKeys::BrowserCount; ++i) {
        m_browserDes.append(SettingsKeys::BrowserDes.read(m_iniFile, i));
        m_browserExe.append(SettingsKeys::BrowserExe.read(m_iniFile, i));
    }

    // Older versions kept one browser path under [Browser]; it becomes the favourite browser.
    const QString legacyPath = SettingsKeys::BrowserPath.read(m_iniFile);
    // The old key is emptied after it is copied, so later loads do not replace a favourite path
    // set since.
    if (!legacyPath.isEmpty()) {
        m_browserExe[0] = legacyPath;
        SettingsKeys::BrowserPath.write(m_iniFile, QString());
    }
}

void TEditorSettings::SaveSettings()
{
    if (m_iniFile.isEmpty()) {
        showBlankIniMessage(QStringLiteral("TEditorSettings.SaveSettings Ini FileName is Blank!"));
        return;
    }
    EditorSettingsFields::save(*this, m_iniFile);
    // QStringList::value gives an empty string past the end, so a list shortened through the
    // non-const accessors still writes BrowserCount entries, the missing ones empty; entries
    // beyond BrowserCount are not written.
    for (int i = 0; i < SettingsKeys::BrowserCount; ++i) {
        SettingsKeys::BrowserDes.write(m_iniFile, i, m_browserDes.value(i));
        SettingsKeys::BrowserExe.write(m_iniFile, i, m_browserExe.value(i));
    }
}

void TEditorSettings::showBlankIniMessage(const QString &text)
{
    // A plain message, captioned with the program's title.
    const QString caption = AppTitle.isEmpty() ? QCoreApplication::applicationName() : AppTitle;
    prompts().message(caption, text, PromptIcon::None);
}
