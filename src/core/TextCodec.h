#pragma once
// Turning a file's bytes into text and back without losing anything.
//
// Reading: a byte-order mark decides first (UTF-8, UTF-16 LE/BE); then UTF-16
// without a BOM, recognised by the NUL bytes that mostly-ASCII markup has in
// every other place; then bytes that are valid UTF-8 are UTF-8; then the
// charset the page declares in a <meta> element, when it is known here and
// decodes faithfully; else Windows-1252 (which maps every byte, so nothing is
// ever dropped). Bytes that no text encoding explains (NUL bytes outside
// UTF-16, bytes Windows-1252 leaves undefined) mark the file as looking binary.
//
// Writing: a text that is unchanged since it was read (line-break style
// aside, since an editor may normalise line breaks) is written as the very
// bytes that were read. An edited text keeps the encoding and the BOM; the
// stretches before and after the edited part keep the line breaks they had,
// and the edited part takes the dominant line-break style of the file. Bytes
// the encoding could not read stay as they were unless an edit covers them.
//
// A document's save, in short:
//   qsizetype lost = 0; file.encode(text, &lost); if (lost) ask the user first;
//   QList<Unencodable> bad = file.unencodable(text);
//   if (!bad.isEmpty()) { ask the user; on "save as UTF-8": format.encoding = "UTF-8"; file.setFormat(format); }
//   const QByteArray bytes = file.encode(text);
//   if (saveFileAtomic(path, bytes, &error)) file.markSaved(bytes, text); else report error;
// Files saved with LF by the user's choice of masks: set format.lineBreak
// to LF before encoding an edited text.

#include "core/FileSnapshot.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

class QFile;

namespace TextCodec
{

// The line breaks a file uses.
enum class LineBreakStyle {
    None, // no line break at all
    LF,
    CRLF,
    CR,
    Mixed, // more than one kind
};

// One kind of line break, as written after an edit.
enum class LineBreak { LF, CRLF, CR };

// How a document's text is stored on disk.
struct TextFormat {
    // Canonical encoding name: "UTF-8", "UTF-16LE", "UTF-16BE", "windows-1252",
    // or another charset name the converter knows.
    QString encoding = QStringLiteral("UTF-8");
    bool bom = false;
    LineBreakStyle style = LineBreakStyle::None; // as found when read
    LineBreak lineBreak = LineBreak::LF;         // written after an edit

    bool operator==(const TextFormat &) const = default;
};

// The form a never-saved document is written in: UTF-8, no BOM, LF.
TextFormat newFileFormat();

// A text's fingerprint: its length and a hash, both taken with every line break
// (CR LF, CR or LF) counted as one LF, so a text compares equal to itself in the
// editor's form and in the caller's. The hash is a ContentHash of the text's UTF-8
// form, so the editor's bytes are hashed as they stand. Equal digests mean equal texts.
struct TextDigest {
    qint64 units = -1; // UTF-16 code units
    QByteArray hash;

    bool isValid() const { return units >= 0; }
    bool operator==(const TextDigest &) const = default;
};

TextDigest digestText(QStringView text);
// The same digest read from UTF-8 bytes, in slices, without decoding the whole text at once.
TextDigest digestUtf8(QByteArrayView utf8);

// One character the chosen encoding cannot store.
struct Unencodable {
    qsizetype position = 0; // index into the text (QString units)
    char32_t character = 0;
};

struct ReadResult;
enum class ReadForm;

// A document's file as last read or written: its format and the exact bytes,
// so that an unchanged text goes back byte for byte.
class TextFile
{
public:
    TextFile();

    // Decodes bytes and returns the text; the object remembers the format.
    // With utf8Lf, the text is also given as UTF-8 with every line break a line
    // feed; a UTF-8 file is then not decoded into text unless text is asked for.
    static TextFile fromBytes(const QByteArray &bytes, QString *text, QByteArray *utf8Lf = nullptr);
    // A document that has no file yet.
    static TextFile newFile();

    const TextFormat &format() const { return m_format; }
    // The format of the bytes last read or written; differs from format() after
    // setFormat until the next save.
    const TextFormat &savedFormat() const { return m_referenceFormat; }
    // Changes how the text is written (for example "save as UTF-8"). A new
    // encoding, BOM or line break means the bytes as read no longer fit, so
    // the next save encodes the text afresh.
    void setFormat(const TextFormat &format);

    // True when the text equals the one last read or written, ignoring only
    // which line breaks it uses.
    bool isUnchanged(const QString &text) const;
    bool isUnchanged(const TextDigest &digest) const;
    // The text last read or written (invalid for a file never written).
    TextDigest digest() const;

    // The bytes to write for the text. Bytes the encoding could not read (see
    // isFaithful) are written back as they were wherever the edits left the text
    // around them be; *lostBytes tells how many an edit covers, which are
    // written as U+FFFD (or are gone with the characters the edit removed).
    QByteArray encode(const QString &text, qsizetype *lostBytes = nullptr) const;

    // Characters of the text that the file's encoding cannot hold.
    QList<Unencodable> unencodable(const QString &text, int maxCount = 100) const;

    // After a successful write: these bytes and this text are the new reference.
    void markSaved(const QByteArray &bytes, const QString &text);

    // The bytes last read or written, when they are kept: bytes that encoding the
    // text with line feeds gives back exactly are not (a large file is not held twice).
    const QByteArray &originalBytes() const { return m_bytes; }
    bool keepsBytes() const { return m_keepsBytes; }

    // False when the file's bytes do not fit the encoding its BOM names (a
    // UTF-8 file with broken sequences, a UTF-16 file of odd length or with a
    // lone surrogate, which no editor holds as a character): the text shows
    // replacement characters. An unchanged save is exact; an edited one keeps
    // those bytes outside the edits (see encode).
    bool isFaithful() const { return m_faithful; }

    // True when the bytes read do not look like text: NUL bytes that are not
    // UTF-16, or bytes that no encoding here decodes. Such a file is opened
    // only when the user agrees; unchanged, it is still saved byte for byte.
    bool looksBinary() const { return m_binary; }

private:
    friend ReadResult readFile(const QString &path, ReadForm form);
    // A big Windows-1252 page without CR read from the file's start for the editor in
    // slices, never held whole; false where the file is not such a page (or changed
    // while it was read): it is then to be read whole.
    static bool readWindows1252Slices(QFile &file, TextFile *out, QByteArray *utf8Lf);

    // The text the reference bytes hold, with their own line breaks.
    QString referenceText() const;
    // Drops the reference bytes where the text alone gives them back.
    void dropReproducibleBytes();

    TextFormat m_format;
    TextFormat m_referenceFormat; // the format the reference bytes are in
    QByteArray m_bytes;           // as last read or written
    TextDigest m_digest;          // of that text
    bool m_hasReference = false;
    bool m_keepsBytes = true;
    bool m_faithful = true;
    bool m_binary = false;
};

// The text of a file's bytes, decoded as the editor decodes a file it opens.
QString textOfFile(const QByteArray &bytes);

// Decoding steps, usable on their own.
bool isValidUtf8(QByteArrayView bytes);
// UTF-8 bytes to text, a U+FEFF at the start kept as the character it is
// (QString::fromUtf8 drops it as a byte-order mark).
QString decodeUtf8(QByteArrayView bytes);
// UTF-16 without a byte-order mark: even length, NUL in the high byte of most
// code units (markup is mostly ASCII), rarely in the low byte, and a decoded
// text with a tag or white space but without NUL characters, stray control
// characters or broken surrogate pairs. littleEndian tells which order was found.
bool looksLikeUtf16(const QByteArray &bytes, bool *littleEndian = nullptr);
// The charset named by the page's <meta charset> or <meta http-equiv
// content="...; charset=...">, lower-cased; empty when none.
QString declaredCharset(const QByteArray &bytes);
// The encoding a charset label or encoding name stands for, in the form
// TextFormat::encoding holds: the same codec reads and writes text under it.
QString encodingForLabel(const QString &label);
// Decodes with a named encoding; false when the name is unknown here or the
// bytes do not survive a decode and encode round trip.
bool decodeWith(const QByteArray &bytes, const QString &encoding, QString *text);

LineBreakStyle detectLineBreaks(const QString &text, LineBreak *dominant = nullptr);
// Every line break (CR LF, CR, LF) of the text replaced by one kind.
QString normalizeLineBreaks(const QString &text, LineBreak lineBreak);
// The same for UTF-8 (or other ASCII-compatible) bytes, every line break made LF: in
// place where the array is not shared, and the very array when it has no CR.
QByteArray withLineFeeds(QByteArray bytes);

// Encodes a text with an encoding and BOM, line breaks as given.
QByteArray encodeText(const QString &text, const QString &encoding, bool bom);
QList<Unencodable> findUnencodable(const QString &text, const QString &encoding, int maxCount = 100);

// Windows-1252 done here, so it works with or without a converter library.
QString decodeWindows1252(const QByteArray &bytes);
// Characters it cannot hold become '?'; check with findUnencodable first.
QByteArray encodeWindows1252(const QString &text);

// Reading and writing files.
struct ReadResult {
    bool ok = false;
    QString error; // why the file could not be read
    QString text;
    QByteArray utf8Lf; // the text as UTF-8 with line feeds, when read in that form
    TextFile file;
    FileSnapshot snapshot; // the file as read, to notice changes by other programs
};
// Text: the decoded text. Utf8LineFeeds: the text as UTF-8 with every line break
// a line feed (what a source editor holds), never decoded whole into UTF-16.
enum class ReadForm { Text, Utf8LineFeeds };
ReadResult readFile(const QString &path, ReadForm form = ReadForm::Text);

// The program's write routine (see FileWrite::replaceFile): a temporary file,
// every byte checked, flushed to disk, renamed over the target. On failure the
// old file is untouched and the system's reason is given.
bool saveFileAtomic(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace TextCodec
