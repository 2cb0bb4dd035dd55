/*
 * Maps charset labels to encoding names through one lookup table, built on first use from the
 * label groups below. normalizedLabel trims ASCII white space and lower-cases ASCII letters.
 * standardName normalizes its argument, looks it up and returns the group's name, with listed
 * telling an empty answer for a known label apart from one for an unknown label. Every label in
 * the groups is already lower case without blanks, so a normalized key and a table key compare
 * exactly.
 */
#include "core/EncodingLabels.h"

#include "core/AsciiChars.h"

#include <QHash>

namespace EncodingLabels
{

namespace
{

// One encoding and the labels that mean it; a null name is stored in the table as an empty string.
struct LabelGroup {
    const char *name; // null: labels that name no encoding text can be written in
    // Must end with nullptr, which is what stops the inner loop in labelTable.
    const char *const *labels;
};

// Entries are written in lower case without blanks because lookups use keys from normalizedLabel
// and QHash compares exactly: an entry written " UTF-8" would never be found.
const char *const kUtf8Labels[] = {"unicode-1-1-utf-8", "unicode11utf8", "unicode20utf8", "utf-8", "utf8",
                                   "x-unicode20utf8",   nullptr};
const char *const kIbm866Labels[] = {"866", "cp866", "csibm866", "ibm866", nullptr};
const char *const kLatin2Labels[] = {"csisolatin2", "iso-8859-2",      "iso-ir-101", "iso8859-2", "iso88592",
                                     "iso_8859-2",  "iso_8859-2:1987", "l2",         "latin2",    nullptr};
const char *const kLatin3Labels[] = {"csisolatin3", "iso-8859-3",      "iso-ir-109", "iso8859-3", "iso88593",
                                     "iso_8859-3",  "iso_8859-3:1988", "l3",         "latin3",    nullptr};
const char *const kLatin4Labels[] = {"csisolatin4", "iso-8859-4",      "iso-ir-110", "iso8859-4", "iso88594",
                                     "iso_8859-4",  "iso_8859-4:1988", "l4",         "latin4",    nullptr};
const char *const kCyrillicLabels[] = {"csisolatincyrillic", "cyrillic",   "iso-8859-5",      "iso-ir-144", "iso8859-5",
                                       "iso88595",           "iso_8859-5", "iso_8859-5:1988", nullptr};
const char *const kArabicLabels[] = {"arabic",    "asmo-708",   "csiso88596e",  "csiso88596i",     "csisolatinarabic",
                                     "ecma-114",  "iso-8859-6", "iso-8859-6-e", "iso-8859-6-i",    "iso-ir-127",
                                     "iso8859-6", "iso88596",   "iso_8859-6",   "iso_8859-6:1987", nullptr};
const char *const kGreekLabels[] = {"csisolatingreek", "ecma-118",     "elot_928",  "greek",    "greek8",
                                    "iso-8859-7",      "iso-ir-126",   "iso8859-7", "iso88597", "iso_8859-7",
                                    "iso_8859-7:1987", "sun_eu_greek", nullptr};
const char *const kHebrewLabels[] = {"csiso88598e",  "csisolatinhebrew", "hebrew",    "iso-8859-8",
                                     "iso-8859-8-e", "iso-ir-138",       "iso8859-8", "iso88598",
                                     "iso_8859-8",   "iso_8859-8:1988",  "visual",    nullptr};
const char *const kHebrewLogicalLabels[] = {"csiso88598i", "iso-8859-8-i", "logical", nullptr};
const char *const kLatin6Labels[] = {"csisolatin6", "iso-8859-10", "iso-ir-157", "iso8859-10",
                                     "iso885910",   "l6",          "latin6",     nullptr};
const char *const kLatin7Labels[] = {"iso-8859-13", "iso8859-13", "iso885913", nullptr};
const char *const kLatin8Labels[] = {"iso-8859-14", "iso8859-14", "iso885914", nullptr};
const char *const kLatin9Labels[] = {"csisolatin9", "iso-8859-15", "iso8859-15", "iso885915",
                                     "iso_8859-15", "l9",          nullptr};
const char *const kLatin10Labels[] = {"iso-8859-16", nullptr};
const char *const kKoi8rLabels[] = {"cskoi8r", "koi", "koi8", "koi8-r", "koi8_r", nullptr};
const char *const kKoi8uLabels[] = {"koi8-ru", "koi8-u", nullptr};
const char *const kMacLabels[] = {"csmacintosh", "mac", "macintosh", "x-mac-roman", nullptr};
const char *const kThaiLabels[] = {"dos-874", "iso-8859-11", "iso8859-11", "iso885911",
                                   "tis-620", "windows-874", nullptr};
const char *const k1250Labels[] = {"cp1250", "windows-1250", "x-cp1250", nullptr};
const char *const k1251Labels[] = {"cp1251", "windows-1251", "x-cp1251", nullptr};
const char *const k1252Labels[] = {"ansi_x3.4-1968", "ascii",           "cp1252",     "cp819",     "csisolatin1",
                                   "ibm819",         "iso-8859-1",      "iso-ir-100", "iso8859-1", "iso88591",
                                   "iso_8859-1",     "iso_8859-1:1987", "l1",         "latin1",    "us-ascii",
                                   "windows-1252",   "x-cp1252",        nullptr};
const char *const k1253Labels[] = {"cp1253", "windows-1253", "x-cp1253", nullptr};
const char *const k1254Labels[] = {
    "cp1254",          "csisolatin5", "iso-8859-9", "iso-ir-148",   "iso8859-9", "iso88599", "iso_8859-9",
    "iso_8859-9:1989", "l5",          "latin5",     "windows-1254", "x-cp1254",  nullptr};
const char *const k1255Labels[] = {"cp1255", "windows-1255", "x-cp1255", nullptr};
const char *const k1256Labels[] = {"cp1256", "windows-1256", "x-cp1256", nullptr};
const char *const k1257Labels[] = {"cp1257", "windows-1257", "x-cp1257", nullptr};
const char *const k1258Labels[] = {"cp1258", "windows-1258", "x-cp1258", nullptr};
const char *const kMacCyrillicLabels[] = {"x-mac-cyrillic", "x-mac-ukrainian", nullptr};
const char *const kGbkLabels[] = {"chinese",    "csgb2312", "csiso58gb231280", "gb2312", "gb_2312",
                                  "gb_2312-80", "gbk",      "iso-ir-58",       "x-gbk",  nullptr};
const char *const kGb18030Labels[] = {"gb18030", nullptr};
const char *const kBig5Labels[] = {"big5", "big5-hkscs", "cn-big5", "csbig5", "x-x-big5", nullptr};
const char *const kEucJpLabels[] = {"cseucpkdfmtjapanese", "euc-jp", "x-euc-jp", nullptr};
const char *const kIso2022JpLabels[] = {"csiso2022jp", "iso-2022-jp", nullptr};
const char *const kShiftJisLabels[] = {"csshiftjis", "ms932",       "ms_kanji", "shift-jis", "shift_jis",
                                       "sjis",       "windows-31j", "x-sjis",   nullptr};
const char *const kEucKrLabels[] = {"cseuckr",  "csksc56011987",  "euc-kr",         "iso-ir-149",
                                    "korean",   "ks_c_5601-1987", "ks_c_5601-1989", "ksc5601",
                                    "ksc_5601", "windows-949",    nullptr};
// These labels get a null name in kGroups, so standardName returns an empty string for them but
// still sets listed to true.
const char *const kReplacementLabels[] = {"csiso2022kr", "hz-gb-2312",  "iso-2022-cn", "iso-2022-cn-ext",
                                          "iso-2022-kr", "replacement", nullptr};
const char *const kUtf16BeLabels[] = {"unicodefffe", "utf-16be", nullptr};
const char *const kUtf16LeLabels[] = {"csunicode",   "iso-10646-ucs-2", "ucs-2",    "unicode",
                                      "unicodefeff", "utf-16",          "utf-16le", nullptr};
const char *const kUserDefinedLabels[] = {"x-user-defined", nullptr};

// If a label appeared in two groups, QHash::insert would keep the later group's name, so order
// only matters for such duplicates.
const LabelGroup kGroups[] = {
    {"UTF-8", kUtf8Labels},
    {"IBM866", kIbm866Labels},
    {"ISO-8859-2", kLatin2Labels},
    {"ISO-8859-3", kLatin3Labels},
    {"ISO-8859-4", kLatin4Labels},
    {"ISO-8859-5", kCyrillicLabels},
    {"ISO-8859-6", kArabicLabels},
    {"ISO-8859-7", kGreekLabels},
    {"ISO-8859-8", kHebrewLabels},
    {"ISO-8859-8-I", kHebrewLogicalLabels},
    {"ISO-8859-10", kLatin6Labels},
    {"ISO-8859-13", kLatin7Labels},
    {"ISO-8859-14", kLatin8Labels},
    {"ISO-8859-15", kLatin9Labels},
    {"ISO-8859-16", kLatin10Labels},
    {"KOI8-R", kKoi8rLabels},
    {"KOI8-U", kKoi8uLabels},
    {"macintosh", kMacLabels},
    {"windows-874", kThaiLabels},
    {"windows-1250", k1250Labels},
    {"windows-1251", k1251Labels},
    {"windows-1252", k1252Labels},
    {"windows-1253", k1253Labels},
    {"windows-1254", k1254Labels},
    {"windows-1255", k1255Labels},
    {"windows-1256", k1256Labels},
    {"windows-1257", k1257Labels},
    {"windows-1258", k1258Labels},
    {"x-mac-cyrillic", kMacCyrillicLabels},
    {"GBK", kGbkLabels},
    {"gb18030", kGb18030Labels},
    {"Big5", kBig5Labels},
    {"EUC-JP", kEucJpLabels},
    {"ISO-2022-JP", kIso2022JpLabels},
    {"Shift_JIS", kShiftJisLabels},
    {"EUC-KR", kEucKrLabels},
    {nullptr, kReplacementLabels},
    {"UTF-16BE", kUtf16BeLabels},
    {"UTF-16LE", kUtf16LeLabels},
    {nullptr, kUserDefinedLabels},
};

// The table is a function-local static, so it is built once, on the first call, and only read
// afterwards; C++ runs that initialisation once even when several threads call at the same time.
const QHash<QString, QString> &labelTable()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        for (const LabelGroup &group : kGroups) {
            // Walks the labels up to the terminating nullptr; for example, the UTF-8 group inserts
            // six keys, from "unicode-1-1-utf-8" to "x-unicode20utf8", each with the value
            // "UTF-8".
            for (const char *const *label = group.labels; *label; ++label)
                t.insert(QString::fromLatin1(*label), group.name ? QString::fromLatin1(group.name) : QString());
        }
        return t;
    }();
    return table;
}

} // namespace

// Trims with two indexes, so only characters that Ascii::isSpace accepts are removed; non-ASCII
// characters are kept as they are.
QString normalizedLabel(const QString &label)
{
    qsizetype from = 0;
    qsizetype to = label.size();
    while (from < to && Ascii::isSpace(label.at(from)))
        ++from;
    // The test to > from stops at from, so an all-blank label ends with from == to and yields an
    // empty key.
    while (to > from && Ascii::isSpace(label.at(to - 1)))
        --to;
    QString key = label.mid(from, to - from);
    // Adds 32 to A..Z only: " Latin2 " becomes "latin2", which labelTable maps to "ISO-8859-2".
    for (QChar &c : key) {
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + 32);
    }
    return key;
}

// listed is cleared first, so every return leaves it set. It becomes true only when the normalized
// label is a table key, even when the mapped name is empty.
QString standardName(const QString &label, bool *listed)
{
    if (listed)
        *listed = false;
    // The longest label in the groups has 19 characters. The test is on the raw length, so a known
    // label padded with blanks past 64 characters is also reported as not listed, and a long
    // string is never copied or hashed.
    if (label.size() > 64) // far longer than any label
        return QString();
    const QString key = normalizedLabel(label);
    // On a miss, an empty string is returned with listed still false.
    const auto found = labelTable().constFind(key);
    if (found == labelTable().constEnd())
        return QString();
    if (listed)
        *listed = true;
    // This is empty for the replacement and x-user-defined labels, whose null group names were
    // stored as empty strings.
    return found.value();
}

} // namespace EncodingLabels
