#include "core/SingleByteCodec.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>

namespace SingleByteCodec
{

namespace
{

// The single-byte encodings pages declare, by the labels browsers know them by.
// (ISO-8859-1 and ASCII are read as Windows-1252, which TextCodec does itself.)
const char *const kOffered[] = {
    "ibm866",       "iso-8859-2",   "iso-8859-3",   "iso-8859-4",   "iso-8859-5",   "iso-8859-6",   "iso-8859-7",
    "iso-8859-8",   "iso-8859-10",  "iso-8859-11",  "iso-8859-13",  "iso-8859-14",  "iso-8859-15",  "iso-8859-16",
    "koi8-r",       "koi8-u",       "macintosh",    "tis-620",      "windows-874",  "windows-1250", "windows-1251",
    "windows-1253", "windows-1254", "windows-1255", "windows-1256", "windows-1257", "windows-1258", "x-mac-cyrillic",
};

// One key per converter, whichever alias names it ("latin2" and "iso-8859-2" meet).
QByteArray converterKey(const QString &label)
{
    const QByteArray name = label.trimmed().toLower().toLatin1();
    QStringDecoder decoder(name.constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return {};
    // Some converters have no name of their own here; their label serves.
    return decoder.name() ? QByteArray(decoder.name()) : name;
}

// The converter's reading of each byte alone and its writing of each character
// read so; null when the encoding turns out not to be one byte per character.
std::shared_ptr<Table> tableFromConverter(const QByteArray &name)
{
    if (!QStringDecoder(name.constData()).isValid() || !QStringEncoder(name.constData()).isValid())
        return nullptr;
    // A fresh converter for each byte and character: an error flag, once set, stays.
    std::array<char16_t, 256> characters{};
    std::array<bool, 256> defined{};
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        QStringDecoder decoder(name.constData(), QStringConverter::Flag::Stateless);
        const QString read = decoder.decode(QByteArrayView(&byte, 1));
        if (read.size() != 1 || read.at(0).isSurrogate())
            return nullptr;
        characters[b] = read.at(0).unicode();
        defined[b] = !decoder.hasError();
    }
    auto table = std::make_shared<Table>(characters, defined);
    for (int b = 0; b < 256; ++b) {
        if (!defined[b])
            continue;
        QStringEncoder encoder(name.constData(), QStringConverter::Flag::Stateless);
        const QByteArray written = encoder.encode(QStringView(&characters[b], 1));
        if (!encoder.hasError() && written.size() == 1)
            table->setByte(characters[b], uchar(written.at(0)));
    }
    return table;
}

// Bytes 0x80..0x9F of Windows-1252. The five bytes the code page leaves
// undefined map to the C1 control of the same number, so every byte
// decodes and encodes back to itself.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

struct Registry {
    QMutex mutex;
    bool ready = false;
    QSet<QByteArray> offered;                               // converter keys of kOffered
    QHash<QString, QByteArray> keys;                        // label -> converter key
    QHash<QByteArray, std::shared_ptr<const Table>> tables; // null: not single-byte after all
};

Registry &registry()
{
    static Registry r;
    return r;
}

} // namespace

Table::Table(const std::array<char16_t, 256> &characters, const std::array<bool, 256> &defined)
    : m_characters(characters), m_defined(defined)
{
}

void Table::setByte(char16_t c, uchar byte)
{
    quint8 &page = m_pageOf[c >> 8];
    if (!page) {
        m_pages.emplace_back();
        m_pages.back().fill(-1);
        page = quint8(m_pages.size());
    }
    m_pages[page - 1][c & 0xFF] = byte;
}

QString Table::decode(QByteArrayView bytes) const
{
    QString text(bytes.size(), Qt::Uninitialized);
    decodeInto(bytes, reinterpret_cast<char16_t *>(text.data()));
    return text;
}

void Table::decodeInto(QByteArrayView bytes, char16_t *out) const
{
    const uchar *in = reinterpret_cast<const uchar *>(bytes.data());
    const char16_t *map = m_characters.data();
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i)
        out[i] = map[in[i]];
}

bool Table::roundTrips(QByteArrayView bytes) const
{
    std::array<bool, 256> faithful{};
    for (int b = 0; b < 256; ++b)
        faithful[b] = m_defined[b] && byteFor(m_characters[b]) == b;
    const uchar *in = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (!faithful[in[i]])
            return false;
    }
    return true;
}

bool Table::encode(QStringView text, QByteArray *out) const
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *p = bytes.data();
    const char16_t *in = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const int b = byteFor(in[i]);
        if (b < 0)
            return false;
        p[i] = char(b);
    }
    *out = std::move(bytes);
    return true;
}

const Table &windows1252()
{
    static const Table table = [] {
        std::array<char16_t, 256> characters{};
        std::array<bool, 256> defined{};
        for (int b = 0; b < 256; ++b) {
            characters[b] = (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : char16_t(b);
            defined[b] = true;
        }
        Table t(characters, defined);
        for (int b = 0; b < 256; ++b)
            t.setByte(characters[b], uchar(b));
        return t;
    }();
    return table;
}

QStringList offeredEncodings()
{
    QStringList labels;
    for (const char *label : kOffered)
        labels << QString::fromLatin1(label);
    return labels;
}

std::shared_ptr<const Table> tableFor(const QString &encoding)
{
    Registry &r = registry();
    const QMutexLocker lock(&r.mutex);
    if (!r.ready) {
        for (const char *label : kOffered) {
            const QByteArray key = converterKey(QString::fromLatin1(label));
            if (!key.isEmpty())
                r.offered.insert(key);
        }
        r.ready = true;
    }
    // Labels come from the files read: the memo of them stays small.
    if (r.keys.size() > 256)
        r.keys.clear();
    auto known = r.keys.constFind(encoding);
    if (known == r.keys.constEnd())
        known = r.keys.insert(encoding, encoding.size() <= 64 ? converterKey(encoding) : QByteArray());
    const QByteArray key = known.value();
    if (key.isEmpty() || !r.offered.contains(key))
        return nullptr;
    auto table = r.tables.constFind(key);
    if (table == r.tables.constEnd())
        table = r.tables.insert(key, tableFromConverter(key));
    return table.value();
}

} // namespace SingleByteCodec
