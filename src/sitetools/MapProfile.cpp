/*
 * Reads and writes map profiles and the site map settings file as a binary property stream. The
 * stream holds the "TPF0" signature, a class name and an empty component name, then name and
 * tagged-value pairs, closed by a zero byte and an empty child list. StreamWriter appends the
 * properties in a fixed order. StreamReader parses them into StreamEntry values, which
 * applyEntries hands to Setters looked up by property name, each checking the value's kind and
 * writing one field of a working copy. The file functions wrap this with ReadRegularFile,
 * FileWrite::replaceFile and the messages shown to the user.
 */
#include "sitetools/MapProfile.h"

#include "core/FileWrite.h"
#include "core/RegularFile.h"
#include "core/TextCodec.h"
#include "platform/AppPaths.h"

#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QVariant>

#include <functional>
#include <optional>

const char *const DefaultMapFileTypes = "*.htm;*.html;*.txt;*.php;*.php4;*.php5;";
const char *const UntitledMapProfile = "Untitled.tlp";

namespace
{

// Only these tags are written or read; value() rejects any other tag and puts its number in the
// reason.
enum ValueTag : quint8 {
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaString = 6,
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaLString = 12,
};

struct ColorName {
    const char *name;
    ColorValue value;
};

// The class library's colour names: the basic colours, then the system colours.
const ColorName kColorNames[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clNone", ColorValues::None},
    {"clDefault", ColorValues::Default},
    {"clScrollBar", ColorValues::ScrollBar},
    {"clBackground", ColorValues::Background},
    {"clActiveCaption", ColorValues::ActiveCaption},
    {"clInactiveCaption", ColorValues::InactiveCaption},
    {"clMenu", ColorValues::Menu},
    {"clWindow", ColorValues::Window},
    {"clWindowFrame", ColorValues::WindowFrame},
    {"clMenuText", ColorValues::MenuText},
    {"clWindowText", ColorValues::WindowText},
    {"clCaptionText", ColorValues::CaptionText},
    {"clActiveBorder", ColorValues::ActiveBorder},
    {"clInactiveBorder", ColorValues::InactiveBorder},
    {"clAppWorkSpace", ColorValues::AppWorkSpace},
    {"clHighlight", ColorValues::Highlight},
    {"clHighlightText", ColorValues::HighlightText},
    {"clBtnFace", ColorValues::BtnFace},
    {"clBtnShadow", ColorValues::BtnShadow},
    {"clGrayText", ColorValues::GrayText},
    {"clBtnText", ColorValues::BtnText},
    {"clInactiveCaptionText", ColorValues::InactiveCaptionText},
    {"clBtnHighlight", ColorValues::BtnHighlight},
    {"cl3DDkShadow", ColorValues::DkShadow3D},
    {"cl3DLight", ColorValues::Light3D},
    {"clInfoText", ColorValues::InfoText},
    {"clInfoBk", ColorValues::InfoBk},
    {"clHotLight", ColorValues::HotLight},
    {"clGradientActiveCaption", ColorValues::GradientActiveCaption},
    {"clGradientInactiveCaption", ColorValues::GradientInactiveCaption},
    {"clMenuHighlight", ColorValues::MenuHighlight},
    {"clMenuBar", ColorValues::MenuBar},
};

// ---- Writing ---------------------------------------------------------------------------------

class StreamWriter
{
public:
    // Every stream starts with this header: the signature, the class name as a short string, and a
    // zero-length component name. StreamReader::read checks exactly this header.
    explicit StreamWriter(const char *className)
    {
        m_bytes = "TPF0";
        shortString(QByteArray(className));
        shortString(QByteArray()); // the component's name: none
    }

    void boolean(const char *name, bool value)
    {
        shortString(name);
        m_bytes.append(char(value ? vaTrue : vaFalse));
    }
    void integer(const char *name, qint32 value)
    {
        shortString(name);
        integerValue(value);
    }
    void ident(const char *name, const QString &ident)
    {
        shortString(name);
        m_bytes.append(char(vaIdent));
        shortString(ident.toLatin1());
    }
    // A colour that has an entry in kColorNames is written as that name and any other as an
    // integer; the reader accepts either form.
    void color(const char *name, ColorValue value)
    {
        const QString ident = ColorIdentName(value);
        if (ident.isEmpty())
            integer(name, value);
        else
            this->ident(name, ident);
    }
    // Empty strings are not written, unless their default is not empty (then the
    // empty value would read back as that default).
    void string(const char *name, const QString &value, bool keepEmpty = false)
    {
        if (value.isEmpty() && !keepEmpty)
            return;
        shortString(name);
        const QByteArray utf8 = value.toUtf8();
        // Up to 255 UTF-8 bytes fit a one-byte length after vaString. Longer text takes vaLString
        // and a 4-byte length: 300 bytes give tag 12, then 2C 01 00 00.
        if (utf8.size() <= 255) {
            m_bytes.append(char(vaString));
            shortString(utf8);
        } else {
            m_bytes.append(char(vaLString));
            appendLittleEndian(quint32(utf8.size()), 4);
            m_bytes.append(utf8);
        }
    }
    QByteArray finish()
    {
        m_bytes.append('\0'); // end of the properties
        m_bytes.append('\0'); // end of the (empty) child list
        return m_bytes;
    }

private:
    // The length is kept in one byte, so s must be at most 255 bytes. string() switches to
    // vaLString before that limit, and the property names and idents written here are all shorter.
    void shortString(const QByteArray &s)
    {
        m_bytes.append(char(quint8(s.size())));
        m_bytes.append(s);
    }
    // Writes the lowest byte first. 300 with size 4 gives 2C 01 00 00, and with size 1 only 2C, so
    // the caller must pick a size that the value fits.
    void appendLittleEndian(quint32 value, int size)
    {
        for (int i = 0; i < size; ++i)
            m_bytes.append(char((value >> (8 * i)) & 0xFF));
    }
    void integerValue(qint32 value)
    {
        // The smallest tag that holds the value is used. 100 takes one byte (vaInt8), 200 takes
        // two (vaInt16, then C8 00), and 70000 takes four. Negative values go as two's complement,
        // so -5 is FB.
        if (value >= -128 && value <= 127) {
            m_bytes.append(char(vaInt8));
            appendLittleEndian(quint32(value), 1);
        } else if (value >= -32768 && value <= 32767) {
            m_bytes.append(char(vaInt16));
            appendLittleEndian(quint32(value), 2);
        } else {
            m_bytes.append(char(vaInt32));
            appendLittleEndian(quint32(value), 4);
        }
    }

    QByteArray m_bytes;
};

// ---- Reading ---------------------------------------------------------------------------------

struct StreamValue {
    // Only the field that matches kind carries meaning; the setters check kind before reading it.
    enum Kind { Boolean, Integer, Ident, String } kind = Boolean;
    bool boolean = false;
    qint32 integer = 0;
    QString text; // ident or string
};

struct StreamEntry {
    QString name;
    StreamValue value;
};

// The reader keeps a reference to the bytes, so the array must outlive it. m_pos only moves
// forward, and each failure fills reason and returns false.
class StreamReader
{
public:
    explicit StreamReader(const QByteArray &bytes) : m_bytes(bytes) {}

    // The class name and the entries; false with reason on any damage.
    bool read(const char *expectedClass, QList<StreamEntry> &entries, QString &reason)
    {
        if (!m_bytes.startsWith("TPF0")) {
            reason = QStringLiteral("it is not a component stream (no \"TPF0\" signature)");
            return false;
        }
        m_pos = 4;
        QByteArray className;
        QByteArray componentName;
        if (!shortString(className, reason) || !shortString(componentName, reason))
            return false;
        // A settings stream offered as a profile, or a profile offered as settings, is refused
        // here by its class name.
        if (className != expectedClass) {
            reason = QStringLiteral("it holds a %1, not a %2")
                         .arg(QString::fromLatin1(className), QString::fromLatin1(expectedClass));
            return false;
        }
        for (;;) {
            quint8 length = 0;
            if (!byte(length, reason))
                return false;
            // A zero length byte ends the property list. Any other byte is the name's length, so
            // m_pos steps back one for shortString to read it again.
            if (length == 0)
                break;
            --m_pos;
            QByteArray name;
            if (!shortString(name, reason))
                return false;
            StreamEntry entry;
            entry.name = QString::fromLatin1(name);
            if (!value(entry, reason))
                return false;
            entries.append(entry);
        }
        // After the properties a second zero byte must follow; a nonzero byte would start child
        // components.
        quint8 children = 0;
        if (!byte(children, reason))
            return false;
        if (children != 0) {
            reason = QStringLiteral("it holds child components, which a profile never has");
            return false;
        }
        return true;
    }

private:
    // It always returns false, so callers can return its result directly.
    bool truncated(QString &reason)
    {
        reason = QStringLiteral("it ends early (the file is cut short)");
        return false;
    }
    bool byte(quint8 &b, QString &reason)
    {
        if (m_pos >= m_bytes.size())
            return truncated(reason);
        b = quint8(m_bytes.at(m_pos++));
        return true;
    }
    // count is checked against the bytes that remain before anything is read. A length field
    // larger than the file, such as a vaLString length near 4 GB, is therefore reported as
    // truncation rather than read past the end.
    bool bytes(qsizetype count, QByteArray &out, QString &reason)
    {
        if (count < 0 || count > m_bytes.size() - m_pos)
            return truncated(reason);
        out = m_bytes.mid(m_pos, count);
        m_pos += count;
        return true;
    }
    // Builds the value from the lowest byte up: C8 00 gives 200. size is at most 4, so the shifts
    // stay within 32 bits.
    bool littleEndian(int size, quint32 &value, QString &reason)
    {
        QByteArray raw;
        if (!bytes(size, raw, reason))
            return false;
        value = 0;
        for (int i = 0; i < size; ++i)
            value |= quint32(quint8(raw.at(i))) << (8 * i);
        return true;
    }
    bool shortString(QByteArray &out, QString &reason)
    {
        quint8 length = 0;
        return byte(length, reason) && bytes(length, out, reason);
    }
    // Valid UTF-8 is taken as UTF-8, and other bytes are read as Windows-1252, so text stored in
    // that single-byte encoding still loads.
    static QString decoded(const QByteArray &raw)
    {
        return TextCodec::isValidUtf8(raw) ? QString::fromUtf8(raw) : TextCodec::decodeWindows1252(raw);
    }
    bool value(StreamEntry &entry, QString &reason)
    {
        quint8 tag = 0;
        if (!byte(tag, reason))
            return false;
        StreamValue &v = entry.value;
        quint32 raw = 0;
        QByteArray text;
        switch (tag) {
        case vaFalse:
        case vaTrue:
            v.kind = StreamValue::Boolean;
            v.boolean = tag == vaTrue;
            return true;
        case vaInt8:
            if (!littleEndian(1, raw, reason))
                return false;
            v.kind = StreamValue::Integer;
            // The casts sign-extend: FB read as vaInt8 becomes -5, and FF FF read as vaInt16
            // becomes -1.
            v.integer = qint8(raw);
            return true;
        case vaInt16:
            if (!littleEndian(2, raw, reason))
                return false;
            v.kind = StreamValue::Integer;
            v.integer = qint16(raw);
            return true;
        case vaInt32:
            if (!littleEndian(4, raw, reason))
                return false;
            v.kind = StreamValue::Integer;
            v.integer = qint32(raw);
            return true;
        case vaIdent:
            if (!shortString(text, reason))
                return false;
            v.kind = StreamValue::Ident;
            // Idents are read as Latin-1 as they stand, while string values go through decoded().
            v.text = QString::fromLatin1(text);
            return true;
        case vaString:
            if (!shortString(text, reason))
                return false;
            v.kind = StreamValue::String;
            v.text = decoded(text);
            return true;
        case vaLString:
            // bytes() checks the 4-byte length against what remains, as for any other count.
            if (!littleEndian(4, raw, reason) || !bytes(qsizetype(raw), text, reason))
                return false;
            v.kind = StreamValue::String;
            v.text = decoded(text);
            return true;
        default:
            reason = QStringLiteral("the property %1 has a value of a kind profiles do not use (tag %2)")
                         .arg(entry.name)
                         .arg(tag);
            return false;
        }
    }

    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
};

// How one property takes its entry; false with reason when the value does not fit.
using Setter = std::function<bool(const StreamValue &, QString &)>;

QString wrongKind(const QString &name)
{
    return QStringLiteral("the property %1 has a value of the wrong kind").arg(name);
}

// Each setter holds a reference to its field, so the field must outlive the Setter. A value of any
// other kind is rejected with wrongKind.
Setter booleanSetter(const QString &name, bool &field)
{
    return [&field, name](const StreamValue &v, QString &reason) {
        if (v.kind != StreamValue::Boolean) {
            reason = wrongKind(name);
            return false;
        }
        field = v.boolean;
        return true;
    };
}

Setter stringSetter(const QString &name, QString &field)
{
    return [&field, name](const StreamValue &v, QString &reason) {
        if (v.kind != StreamValue::String) {
            reason = wrongKind(name);
            return false;
        }
        field = v.text;
        return true;
    };
}

// An integer is taken as it is, and a name from kColorNames is accepted in any letter case. An
// ident that names no colour gets its own message rather than wrongKind.
Setter colorSetter(const QString &name, ColorValue &field)
{
    return [&field, name](const StreamValue &v, QString &reason) {
        if (v.kind == StreamValue::Integer) {
            field = v.integer;
            return true;
        }
        if (v.kind == StreamValue::Ident && ColorFromIdent(v.text, field))
            return true;
        reason = v.kind == StreamValue::Ident
                     ? QStringLiteral("the property %1 names an unknown colour \"%2\"").arg(name, v.text)
                     : wrongKind(name);
        return false;
    };
}

// The ident's position in names becomes the enum value, so names must list the identifiers in the
// enum's order; "moutFile", at index 1, sets Enum(1).
template <class Enum> Setter enumSetter(const QString &name, Enum &field, const QStringList &names)
{
    return [&field, name, names](const StreamValue &v, QString &reason) {
        const qsizetype index = v.kind == StreamValue::Ident ? names.indexOf(v.text) : -1;
        if (index < 0) {
            reason = v.kind == StreamValue::Ident
                         ? QStringLiteral("the property %1 has an unknown value \"%2\"").arg(name, v.text)
                         : wrongKind(name);
            return false;
        }
        field = Enum(index);
        return true;
    };
}

// The writer turns an enum value into the entry at that index, and enumSetter turns the entry back
// into the index. The order of these lists is therefore the enum order in both directions.
const QStringList kOutputTypes{"moutClipboard", "moutFile", "moutInsert", "moutEditor"};
const QStringList kOutputFormats{"mfmtList", "mfmtParagraph"};

// The whole stream is parsed before any setter runs. Entries are then applied in stream order,
// stopping at the first unknown name or rejected value. A property missing from the stream leaves
// its field untouched, and a property that appears twice ends with its later value. reason may be
// null.
bool applyEntries(const QByteArray &bytes, const char *className, const QHash<QString, Setter> &setters,
                  QString *reason)
{
    QList<StreamEntry> entries;
    QString why;
    StreamReader reader(bytes);
    if (!reader.read(className, entries, why)) {
        if (reason)
            *reason = why;
        return false;
    }
    for (const StreamEntry &entry : std::as_const(entries)) {
        const auto setter = setters.constFind(entry.name);
        if (setter == setters.constEnd()) {
            if (reason)
                *reason = QStringLiteral("it holds an unknown property \"%1\"").arg(entry.name);
            return false;
        }
        if (!(*setter)(entry.value, why)) {
            if (reason)
                *reason = why;
            return false;
        }
    }
    return true;
}

} // namespace

// Gathers the profile's output format, class-attribute, image and folder options and its five
// colours into SiteMapPageOptions.
SiteMapPageOptions TMapProfile::pageOptions() const
{
    SiteMapPageOptions o;
    o.format = OutputFormat;
    o.classAttribs = ClassAttribs;
    o.addImages = AddImages;
    o.noFolderImages = NoFolderImages;
    o.noFolderLinks = NoFolderLinks;
    o.background = clrBackground;
    o.text = clrText;
    o.link = clrLink;
    o.visited = clrVisited;
    o.active = clrActive;
    return o;
}

// The first table entry with that value gives the name. An empty result means there is no name,
// and the colour is written as a number.
QString ColorIdentName(ColorValue color)
{
    for (const ColorName &c : kColorNames) {
        if (c.value == color)
            return QLatin1String(c.name);
    }
    return {};
}

// Matching ignores case, so "CLRED" finds "clRed".
bool ColorFromIdent(const QString &name, ColorValue &color)
{
    for (const ColorName &c : kColorNames) {
        if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) {
            color = c.value;
            return true;
        }
    }
    return false;
}

// The properties go out in this fixed order. OutputType and OutputFormat go out as the idents at
// their enum index, and FileTypes is written even when empty.
QByteArray WriteMapProfileStream(const TMapProfile &p)
{
    StreamWriter w("TMapProfile");
    w.boolean("AddImages", p.AddImages);
    w.boolean("NoFolderImages", p.NoFolderImages);
    w.boolean("NoFolderLinks", p.NoFolderLinks);
    w.boolean("ClassAttribs", p.ClassAttribs);
    w.color("clrBackground", p.clrBackground);
    w.color("clrText", p.clrText);
    w.color("clrLink", p.clrLink);
    w.color("clrVisited", p.clrVisited);
    w.color("clrActive", p.clrActive);
    w.boolean("ConfirmDelete", p.ConfirmDelete);
    w.string("FileName", p.FileName);
    w.string("FileTypes", p.FileTypes, true);
    w.string("IgnoreFolders", p.IgnoreFolders);
    w.string("IgnoreFiles", p.IgnoreFiles);
    w.string("IndexPage", p.IndexPage);
    w.boolean("Modified", p.Modified);
    w.ident("OutputType", kOutputTypes.value(int(p.OutputType)));
    w.ident("OutputFormat", kOutputFormats.value(int(p.OutputFormat)));
    w.string("OutputFileName", p.OutputFileName);
    w.string("OutputInsert", p.OutputInsert);
    w.boolean("UsePageTitles", p.UsePageTitles);
    return w.finish();
}

bool ReadMapProfileStream(const QByteArray &bytes, TMapProfile &profile, QString *reason)
{
    // Works on a copy, so profile stays as it was when any part of the stream is rejected.
    // Properties missing from the stream keep the caller's values.
    TMapProfile p = profile;
    // The stored FileName is read into this local and dropped, so the profile keeps its own name;
    // LoadMapProfileFile then sets it to the path that was read.
    QString storedFileName;
    // Each setter refers into p or storedFileName, and both outlive the hash and applyEntries.
    const QHash<QString, Setter> setters{
        {"AddImages", booleanSetter("AddImages", p.AddImages)},
        {"NoFolderImages", booleanSetter("NoFolderImages", p.NoFolderImages)},
        {"NoFolderLinks", booleanSetter("NoFolderLinks", p.NoFolderLinks)},
        {"ClassAttribs", booleanSetter("ClassAttribs", p.ClassAttribs)},
        {"clrBackground", colorSetter("clrBackground", p.clrBackground)},
        {"clrText", colorSetter("clrText", p.clrText)},
        {"clrLink", colorSetter("clrLink", p.clrLink)},
        {"clrVisited", colorSetter("clrVisited", p.clrVisited)},
        {"clrActive", colorSetter("clrActive", p.clrActive)},
        {"ConfirmDelete", booleanSetter("ConfirmDelete", p.ConfirmDelete)},
        {"FileName", stringSetter("FileName", storedFileName)},
        {"FileTypes", stringSetter("FileTypes", p.FileTypes)},
        {"IgnoreFolders", stringSetter("IgnoreFolders", p.IgnoreFolders)},
        {"IgnoreFiles", stringSetter("IgnoreFiles", p.IgnoreFiles)},
        {"IndexPage", stringSetter("IndexPage", p.IndexPage)},
        {"Modified", booleanSetter("Modified", p.Modified)},
        {"OutputType", enumSetter("OutputType", p.OutputType, kOutputTypes)},
        {"OutputFormat", enumSetter("OutputFormat", p.OutputFormat, kOutputFormats)},
        {"OutputFileName", stringSetter("OutputFileName", p.OutputFileName)},
        {"OutputInsert", stringSetter("OutputInsert", p.OutputInsert)},
        {"UsePageTitles", booleanSetter("UsePageTitles", p.UsePageTitles)},
    };
    if (!applyEntries(bytes, "TMapProfile", setters, reason))
        return false;
    // A profile just read counts as unmodified, whatever Modified value the file held.
    p.Modified = false;
    profile = p;
    return true;
}

QByteArray WriteSiteMapSettingsStream(const TSiteMapSettings &s)
{
    StreamWriter w("TSiteMapSettings");
    w.string("LastFile", s.LastFile);
    w.boolean("LoadLast", s.LoadLast);
    w.string("SettingFile", s.SettingFile);
    return w.finish();
}

bool ReadSiteMapSettingsStream(const QByteArray &bytes, TSiteMapSettings &settings, QString *reason)
{
    TSiteMapSettings s = settings;
    // As with a profile's FileName, the stored SettingFile is read and dropped;
    // LoadSiteMapSettings sets the real path before reading.
    QString storedSettingFile;
    const QHash<QString, Setter> setters{
        {"LastFile", stringSetter("LastFile", s.LastFile)},
        {"LoadLast", booleanSetter("LoadLast", s.LoadLast)},
        {"SettingFile", stringSetter("SettingFile", storedSettingFile)},
    };
    if (!applyEntries(bytes, "TSiteMapSettings", setters, reason))
        return false;
    settings = s;
    return true;
}

bool LoadMapProfileFile(const QString &path, TMapProfile &profile, QString *message)
{
    QByteArray bytes;
    QString reason;
    // On success FileName becomes the path the profile was loaded from. On failure the reason from
    // either step goes into the message, and profile is left unchanged.
    if (ReadRegularFile(path, &bytes, &reason) && ReadMapProfileStream(bytes, profile, &reason)) {
        profile.FileName = path;
        return true;
    }
    if (message)
        *message = QStringLiteral("The profile %1 could not be loaded: %2.").arg(path, reason);
    return false;
}

bool SaveMapProfileFile(const QString &path, const TMapProfile &profile, QString *message)
{
    TMapProfile stored = profile;
    // The stream records the path the profile is saved under, not whatever name the profile held.
    stored.FileName = path;
    QString error;
    if (FileWrite::replaceFile(path, WriteMapProfileStream(stored), &error))
        return true;
    if (message)
        *message = QStringLiteral("The profile %1 could not be saved: %2").arg(path, error);
    return false;
}

// The settings live in SiteMap.dat in AppPaths::programFolder().
QString SiteMapSettingsPath()
{
    return AppPaths::programFolder() + QStringLiteral("/SiteMap.dat");
}

bool LoadSiteMapSettings(TSiteMapSettings &settings, QString *message)
{
    const QString path = SiteMapSettingsPath();
    // SettingFile is set before anything is read, so it holds the path even when the file is
    // missing or damaged. A missing file is no error and leaves the other settings as the caller
    // had them.
    settings.SettingFile = path;
    if (!QFileInfo::exists(path))
        return true;
    QByteArray bytes;
    QString reason;
    if (ReadRegularFile(path, &bytes, &reason) && ReadSiteMapSettingsStream(bytes, settings, &reason))
        return true;
    if (message)
        *message = QStringLiteral("The site map settings %1 could not be read: %2.").arg(path, reason);
    return false;
}

bool SaveSiteMapSettings(const TSiteMapSettings &settings, QString *message)
{
    TSiteMapSettings stored = settings;
    // The settings always go to the fixed path, whatever SettingFile the caller held.
    stored.SettingFile = SiteMapSettingsPath();
    QString error;
    if (FileWrite::replaceFile(stored.SettingFile, WriteSiteMapSettingsStream(stored), &error))
        return true;
    if (message)
        *message = QStringLiteral("The site map settings %1 could not be saved: %2").arg(stored.SettingFile, error);
    return false;
}
