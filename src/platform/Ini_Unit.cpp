/*
 * Each helper builds a temporary IniFile for the named file, makes one call on it and hands back
 * its result, so the reason for a failed write is not kept.
 */
#include "platform/Ini_Unit.h"

#include "platform/IniFile.h"

bool IniEraseSection(const QString &fileName, const QString &section)
{
    return IniFile(fileName).eraseSection(section);
}

int IniReadInteger(const QString &fileName, const QString &section, const QString &key, int defaultValue)
{
    return IniFile(fileName).readInteger(section, key, defaultValue);
}

QString IniReadString(const QString &fileName, const QString &section, const QString &key, const QString &defaultValue)
{
    // Reading with an empty default makes a missing key and an empty stored value look alike, so
    // both give defaultValue on the next line.
    const QString value = IniFile(fileName).readString(section, key);
    return value.isEmpty() ? defaultValue : value;
}

bool IniWriteInteger(const QString &fileName, const QString &section, const QString &key, int value)
{
    return IniFile(fileName).writeInteger(section, key, value);
}

bool IniWriteString(const QString &fileName, const QString &section, const QString &key, const QString &value)
{
    return IniFile(fileName).writeString(section, key, value);
}

bool IniReadBool(const QString &fileName, const QString &section, const QString &key, bool defaultValue)
{
    return IniFile(fileName).readBool(section, key, defaultValue);
}

bool IniWriteBool(const QString &fileName, const QString &section, const QString &key, bool value)
{
    return IniFile(fileName).writeBool(section, key, value);
}
