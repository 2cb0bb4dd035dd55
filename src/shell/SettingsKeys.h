#pragma once
// Every section, key and default of mallow.ini, declared once. Code that reads or writes the
// settings file names a key from here instead of spelling section, key and default again.

#include <QString>

#include <array>

namespace SettingsKeys {

// A Boolean is stored as 1 or 0 and reads as true only when the stored integer is 1, so any
// other stored value reads as off and a missing key gives the default.
struct BoolKey
{
    const char *section;
    const char *key;
    bool defaultValue;

    bool read(const QString &iniFile) const;
    bool write(const QString &iniFile, bool value) const;
};

struct IntKey
{
    const char *section;
    const char *key;
    int defaultValue;

    int read(const QString &iniFile) const;
    // For keys whose default is only known at run time (the window rectangle).
    int read(const QString &iniFile, int runTimeDefault) const;
    bool write(const QString &iniFile, int value) const;
};

// An empty stored value reads as the default, like a missing one.
struct StringKey
{
    const char *section;
    const char *key;
    const char *defaultValue;

    QString read(const QString &iniFile) const;
    bool write(const QString &iniFile, const QString &value) const;
};

// A folder whose default lies under the program folder; written with a trailing "/".
struct FolderKey
{
    const char *section;
    const char *key;
    const char *subfolder;

    QString defaultValue() const;
    QString read(const QString &iniFile) const;
    bool write(const QString &iniFile, const QString &folder) const;
};

// Numbered keys <prefix><first> .. <prefix><first + count - 1>, each with its own default.
struct NumberedStringKey
{
    static constexpr int MaxDefaults = 5;

    const char *section;
    const char *prefix;
    int first;
    int count;
    std::array<const char *, MaxDefaults> defaults; // empty default where nullptr or beyond

    QString keyName(int number) const;
    QString defaultValue(int number) const;
    QString read(const QString &iniFile, int number) const;
    // For keys whose default belongs to the caller (the Tools commands' program paths).
    QString read(const QString &iniFile, int number, const QString &callerDefault) const;
    bool write(const QString &iniFile, int number, const QString &value) const;
};

// [General]
inline constexpr BoolKey OnDemandOn{"General", "OnDemandOn", false};
inline constexpr BoolKey StartDesignMode{"General", "StartDesignMode", false};
inline constexpr BoolKey RememberDocMode{"General", "RememberDocMode", false};
inline constexpr IntKey StartDocMode{"General", "StartDocMode", 0};
inline constexpr BoolKey Wordwrap{"General", "Wordwrap", false};
inline constexpr StringKey SaveAsUnixFileExt{"General", "SaveAsUnixFileExt", ""};
inline constexpr IntKey TipOfTheDayNum{"General", "TipOfTheDayNum", 0};
inline constexpr BoolKey Logo{"General", "Logo", true};
inline constexpr StringKey AreamarkExe{"General", "AreamarkExe", ""};
inline constexpr StringKey HoistExe{"General", "HoistExe", ""};
inline constexpr BoolKey ConvertToLConSwitch{"General", "ConvertToLConSwitch", true};
inline constexpr BoolKey PlayAppSounds{"General", "PlayAppSounds", true};
inline constexpr BoolKey LineNumbers{"General", "LineNumbers", true};
inline constexpr BoolKey StartDocType{"General", "StartDocType", false};
inline constexpr IntKey FileTypeIndex{"General", "FileTypeIndex", 0};
inline constexpr BoolKey NoVisualTab{"General", "NoVisualTab", false};
inline constexpr IntKey ViewPanelStartup{"General", "ViewPanelStartup", 1};
inline constexpr BoolKey ViewPanelMouseMode{"General", "ViewPanelMouseMode", false};
inline constexpr BoolKey SaveToolbar{"General", "SaveToolbar", true};
inline constexpr BoolKey ShowSnipAlert{"General", "ShowSnipAlert", true};
inline constexpr BoolKey ShowTipOfTheDay{"General", "ShowTipOfTheDay", true};
inline constexpr BoolKey SwitchAlertShow{"General", "SwitchAlertShow", false};
inline constexpr BoolKey ViewPanelLast{"General", "ViewPanelLast", true};
inline constexpr BoolKey PreviewTabHidden{"General", "PreviewTabHidden", false};

// [Alerts]
inline constexpr BoolKey SwitchSave{"Alerts", "SwitchSave", true};

// [Checks]
inline constexpr StringKey BadDuplicateTags{"Checks", "BadDuplicateTags",
                                            "body|head|/head|/body|title|/title|html|/html"};

// [Browsers] and the older single-browser key of [Browser]
inline constexpr int BrowserCount = 5;
inline constexpr NumberedStringKey BrowserDes{
    "Browsers", "BrowserDes", 0, BrowserCount,
    {"Favorite Browser", "Additional Browser 1", "Additional Browser 2", "Additional Browser 3",
     "Additional Browser 4"}};
inline constexpr NumberedStringKey BrowserExe{"Browsers", "BrowserExe", 0, BrowserCount, {}};
inline constexpr StringKey BrowserPath{"Browser", "BrowserPath", ""};

// [Folders]
inline constexpr FolderKey StartupFolder{"Folders", "StartupFolder", "Working/"};
inline constexpr FolderKey ImagesFolder{"Folders", "ImagesFolder", "Graphics/"};
inline constexpr FolderKey BackgroundFolder{"Folders", "BackgroundFolder", "Graphics/Backgrnds/"};
inline constexpr FolderKey SoundsFolder{"Folders", "SoundsFolder", "Sounds/"};

// [Spelling]
inline constexpr BoolKey AutoSpellCheck{"Spelling", "AutoSpellCheck", false};

// [CodeCleaner]: the document type the user last ran the Code Cleaner with
inline constexpr StringKey CleanerDocType{"CodeCleaner", "DocType", "auto"};

// [FileExt]
inline constexpr StringKey FileExtHTML{"FileExt", "HTML", "*.html;*.htm;*.vtm;*.vtml"};
inline constexpr StringKey FileExtServer{
    "FileExt", "Server", "*.asp;*.css;*.shtml;*.phtml;*.php;*.php3;*.xml;*.xsl;*.cfm;*.cfml"};
inline constexpr StringKey FileExtText{"FileExt", "Text",
                                       "*.txt;*.pl;*.cgi;*.snp;*.js;*.vb;*.vbs;*.bas"};
inline constexpr StringKey FileExtImage{"FileExt", "Image", "*.bmp;*.gif;*.jpg;*.jpeg;*.png"};
inline constexpr StringKey FileExtSound{"FileExt", "Sound", "*.mid;*.wav;*.au;*.ra;*.ram"};

// [ParserExtensions2]: the masks that pick a file's highlighter, by parser type
// 0 Unknown, 1 Text, 2 HTML, 3 CSS, 4 Perl.
inline constexpr int ParserTypeCount = 5;
inline constexpr NumberedStringKey ParserExt{
    "ParserExtensions2", "ParserExt", 0, ParserTypeCount,
    {"", "*.txt;", "*.html;*.htm;*.shtml;*.vtm;*.vtml;*.cfm;*.cfml;*.snp;", "*.css1;*.css;*.css2;",
     "*.pl;*.ph;*.perl;*.pm;*.prl;*.cgi;*.lib;"}};

// [NonPreview]
inline constexpr StringKey NonPreviewFixed{
    "NonPreview", "Fixed",
    "*.txt;*.vb;*.vbs;*.bas;*.js;*.java;*.jscript;*.pl;*.ph;*.perl;*.pm;*.prl;*.cgi;*.lib;*.xml;*.xsl"};
inline constexpr StringKey NonPreviewUser{"NonPreview", "User", ""};

// [Cases]
inline constexpr StringKey Propercase{"Cases", "Propercase", "\" ;:.!?"};

// [AppDescription] and [Application]: five user-defined external programs; the defaults are
// what the bar items show for an unset entry.
inline constexpr int ApplicationCount = 5;
inline constexpr NumberedStringKey AppDescription{
    "AppDescription", "application", 0, ApplicationCount,
    {"Application 1 Unspecified", "Application 2 Unspecified", "Application 3 Unspecified",
     "Application 4 Unspecified", "Application 5 Unspecified"}};
inline constexpr NumberedStringKey Application{
    "Application", "application", 0, ApplicationCount,
    {"default", "default", "default", "default", "default"}};

// [WebsiteApps]: one key per Tools command, named by its command code as decimal text. Each
// command supplies its own default program path.
inline constexpr int FirstWebsiteAppCode = 20629;
inline constexpr int LastWebsiteAppCode = 20650;
inline constexpr NumberedStringKey WebsiteApps{"WebsiteApps", "", FirstWebsiteAppCode,
                                               LastWebsiteAppCode - FirstWebsiteAppCode + 1, {}};

// [Position]: the main window rectangle; the edges default to the desktop work area, which is
// only known at run time, so readers pass it to IntKey::read(iniFile, runTimeDefault).
inline constexpr IntKey PositionLeft{"Position", "Left", 0};
inline constexpr IntKey PositionTop{"Position", "Top", 0};
inline constexpr IntKey PositionRight{"Position", "Right", 0};
inline constexpr IntKey PositionBottom{"Position", "Bottom", 0};
inline constexpr IntKey PositionState{"Position", "State", 0};

// [Prompts]
inline constexpr BoolKey PromptsImage{"Prompts", "Image", true};
inline constexpr BoolKey PromptsSaving{"Prompts", "Saving", true};
inline constexpr BoolKey PromptsDHTMLMenuNote{"Prompts", "DHTMLMenuNote", false};

// [Upload]
inline constexpr BoolKey CompressOnUpload{"Upload", "CompressOnUpload", false};
inline constexpr BoolKey ShowCompleteMessage{"Upload", "ShowCompleteMessage", true};

// Writes text under section/key unless the key already holds exactly that text, so that saving
// settings that did not change leaves the file byte for byte as it was (spacing, key spelling).
bool writeIfChanged(const QString &iniFile, const QString &section, const QString &key,
                    const QString &text);

} // namespace SettingsKeys
