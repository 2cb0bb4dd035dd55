/*
 * Reads and writes settings keys through the platform's INI helpers, turning each key's Latin-1
 * section and key names into QString on every call. Every write goes through writeIfChanged, which
 * compares with the stored text first, so a save of unchanged values leaves the file alone.
 * Defaults come from the key's own description unless the caller passes one.
 */
#include "shell/SettingsKeys.h"

#include "core/PathNames.h"
#include "platform/IniFile.h"
#include "platform/Ini_Unit.h"
#include "shell/tsEditorConst.h"

namespace SettingsKeys {

namespace {

QString latin(const char *text)
{
    return QString::fromLatin1(text);
}

} // namespace

bool writeIfChanged(const QString &iniFile, const QString &section, const QString &key,
                    const QString &text)
{
    const IniFile ini(iniFile);
    // A key that exists and holds the same text counts as written; a missing key is written even
    // when the text is empty.
    if (ini.valueExists(section, key) && ini.readString(section, key) == text)
        return true;
    return IniWriteString(iniFile, section, key, text);
}

bool BoolKey::read(const QString &iniFile) const
{
    return IniReadBool(iniFile, latin(section), latin(key), defaultValue);
}

bool BoolKey::write(const QString &iniFile, bool value) const
{
    return writeIfChanged(iniFile, latin(section), latin(key),
                          value ? QStringLiteral("1") : QStringLiteral("0"));
}

int IntKey::read(const QString &iniFile) const
{
    return read(iniFile, defaultValue);
}

int IntKey::read(const QString &iniFile, int runTimeDefault) const
{
    return IniReadInteger(iniFile, latin(section), latin(key), runTimeDefault);
}

bool IntKey::write(const QString &iniFile, int value) const
{
    return writeIfChanged(iniFile, latin(section), latin(key), QString::number(value));
}

QString StringKey::read(const QString &iniFile) const
{
    return IniReadString(iniFile, latin(section), latin(key), QString::fromUtf8(defaultValue));
}

bool StringKey::write(const QString &iniFile, const QString &value) const
{
    return writeIfChanged(iniFile, latin(section), latin(key), value);
}

QString FolderKey::defaultValue() const
{
    // The subfolder is appended to ProgramFolder directly, with no separator added between them.
    return ProgramFolder + latin(subfolder);
}

QString FolderKey::read(const QString &iniFile) const
{
    return IniReadString(iniFile, latin(section), latin(key), defaultValue());
}

bool FolderKey::write(const QString &iniFile, const QString &folder) const
{
    // The folder passes through IncludeBackslash before the comparison, so the text compared and
    // stored is the one with the trailing separator.
    return writeIfChanged(iniFile, latin(section), latin(key), IncludeBackslash(folder));
}

QString NumberedStringKey::keyName(int number) const
{
    // WebsiteApps has an empty prefix, so its key names are the bare numbers, such as 20629.
    return latin(prefix) + QString::number(number);
}

QString NumberedStringKey::defaultValue(int number) const
{
    // Numbers count from first: for ParserExt (first 0), number 2 takes defaults[2]; a number
    // outside the five slots, or a null slot, gives an empty string.
    const int index = number - first;
    if (index < 0 || index >= MaxDefaults || !defaults[size_t(index)])
        return QString();
    return QString::fromUtf8(defaults[size_t(index)]);
}

QString NumberedStringKey::read(const QString &iniFile, int number) const
{
    return read(iniFile, number, defaultValue(number));
}

QString NumberedStringKey::read(const QString &iniFile, int number,
                                const QString &callerDefault) const
{
    return IniReadString(iniFile, latin(section), keyName(number), callerDefault);
}

bool NumberedStringKey::write(const QString &iniFile, int number, const QString &value) const
{
    return writeIfChanged(iniFile, latin(section), keyName(number), value);
}

} // namespace SettingsKeys
