#pragma once
// A site map's profile (every setting of one site map, kept in a ".tlp" file) and the
// tool's own settings ("SiteMap.dat"), both in the binary component stream that such
// files have always used: "TPF0", the class name, an empty component name, then one
// entry per property (name, value tag, value), a zero byte ending the properties and
// one ending the (empty) child list.
//
// The reader checks every length against what is left, so a short or damaged file
// fails cleanly; a failed read leaves the object as it was. Strings are written as
// UTF-8 and read as UTF-8 when they are valid UTF-8, else as Windows-1252.

#include "shell/ColorValue.h"
#include "sitetools/SiteMapOutput.h"

#include <QByteArray>
#include <QString>

extern const char *const DefaultMapFileTypes; // "*.htm;*.html;*.txt;*.php;*.php4;*.php5;"
extern const char *const UntitledMapProfile;  // "Untitled.tlp"

struct TMapProfile {
    bool AddImages = true;
    bool NoFolderImages = false;
    bool NoFolderLinks = false;
    bool ClassAttribs = true;
    ColorValue clrBackground = ColorValues::White;
    ColorValue clrText = ColorValues::Black;
    ColorValue clrLink = ColorValues::Blue;
    ColorValue clrVisited = ColorValues::Purple;
    ColorValue clrActive = ColorValues::Red;
    bool ConfirmDelete = true;
    QString FileName = QLatin1String(UntitledMapProfile);
    QString FileTypes = QLatin1String(DefaultMapFileTypes);
    QString IgnoreFolders; // one folder a line ("\r\n"), each with a trailing "/"
    QString IgnoreFiles;   // one file a line
    QString IndexPage;
    bool Modified = false;
    TMapOutputType OutputType = moutFile;
    TMapOutputFormat OutputFormat = mfmtParagraph;
    QString OutputFileName;
    QString OutputInsert;
    bool UsePageTitles = true;

    SiteMapPageOptions pageOptions() const;
};

struct TSiteMapSettings {
    QString LastFile;
    bool LoadLast = false;
    QString SettingFile;
};

// The class library's name of a colour ("clWhite", "clBtnFace"), empty when it has none.
QString ColorIdentName(ColorValue color);
// The colour of such a name (any case); false when the name is unknown.
bool ColorFromIdent(const QString &name, ColorValue &color);

QByteArray WriteMapProfileStream(const TMapProfile &profile);
// Reads into profile; on failure profile is unchanged and reason says why. The stream's
// FileName entry is read but not taken: a profile is known by the file it was read from.
bool ReadMapProfileStream(const QByteArray &bytes, TMapProfile &profile, QString *reason = nullptr);

QByteArray WriteSiteMapSettingsStream(const TSiteMapSettings &settings);
// SettingFile is not taken from the stream: the settings always live in the program folder.
bool ReadSiteMapSettingsStream(const QByteArray &bytes, TSiteMapSettings &settings, QString *reason = nullptr);

// Files. A failed load leaves the profile as it was and gives a message naming the file
// and the reason; a missing settings file is no error (the defaults stay).
bool LoadMapProfileFile(const QString &path, TMapProfile &profile, QString *message = nullptr);
bool SaveMapProfileFile(const QString &path, const TMapProfile &profile, QString *message = nullptr);
// Program folder + "SiteMap.dat".
QString SiteMapSettingsPath();
bool LoadSiteMapSettings(TSiteMapSettings &settings, QString *message = nullptr);
bool SaveSiteMapSettings(const TSiteMapSettings &settings, QString *message = nullptr);
