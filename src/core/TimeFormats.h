#pragma once
// Time formats for texts the program writes into pages and menus.

#include <QLocale>
#include <QString>

// The locale's long time format without its time-zone part ("14:07:09", not
// "14:07:09 CET"): the zone with the brackets or the comma that set it off.
// Literal text in quotes is kept as it is.
QString LongTimeFormatWithoutZone(const QLocale &locale);
