/*
 * Converts the designer's paragraphs to and from a QTextDocument. fill and insert write paragraphs
 * through a QTextCursor: text runs become the char formats built by charFormat, and pictures
 * become image formats named by the picture's file URL, after addPicture has put the decoded image
 * into the document's resources. paragraphs reads each text block back through paragraphOf, which
 * turns image fragments into picture items and text fragments into runs via textStyle, joining
 * neighbouring runs of equal style. selectedParagraphs copies a selection into a scratch document
 * and reads that. Between calls, the only state is the kPicturesGiven property on each document,
 * listing the picture URLs already added to it.
 */
#include "sitetools/TableDesignText.h"

#include "shell/PictureFiles.h"

#include <QImage>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextImageFormat>
#include <QUrl>

using namespace TableDesigns;

namespace TableDesignText
{

namespace
{

// The single mapping from a path to a URL, used both as the resource key in addPicture and as the
// image format name in insertItems; the two must agree or the document will not find the picture
// it was given.
QUrl pictureUrl(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

// The pictures a document has been given. Asking the document for one it lacks would make
// it read the file itself, past PictureReader.
constexpr char kPicturesGiven[] = "tessalinePictures";

// Adds each URL's image to a document once. The URL is recorded in kPicturesGiven before the file
// is read, so a later item with the same path returns early, even when the first read produced
// nothing.
void addPicture(QTextDocument *document, const Inline &picture)
{
    const QUrl url = pictureUrl(picture.path);
    QStringList given = document->property(kPicturesGiven).toStringList();
    if (given.contains(url.toString()))
        return;
    given.append(url.toString());
    document->setProperty(kPicturesGiven, given);
    // Drawn at the item's size: decoded no larger, as the file stores it (not turned).
    PictureReader file(picture.path);
    const QSize stored = file.storedSize();
    const QSize drawn(picture.width, picture.height);
    // The image is scaled down only when the drawn size is valid, non-empty and smaller on some
    // side, and never above the stored size: stored 4000x3000 and drawn 400x300 reads 400x300;
    // drawn 5000x100 reads 4000x100; drawn 0x0 or 6000x4000 reads 4000x3000.
    QImage image = drawn.isValid() && !drawn.isEmpty() && (drawn.width() < stored.width() ||
                                                            drawn.height() < stored.height())
                       ? file.readScaled(drawn.boundedTo(stored), nullptr, false)
                       : file.readScaled(stored, nullptr, false);
    // The grey pixel is still added as a resource, so the document has something registered under
    // the URL and does not try to fetch it by other means.
    if (image.isNull()) {
        // A picture that moved away, or was refused, still takes its place: one grey pixel,
        // drawn at the item's size (which a design may give as 20000 pixels a side).
        image = QImage(1, 1, QImage::Format_RGB32);
        image.fill(Qt::lightGray);
    }
    document->addResource(QTextDocument::ImageResource, url, image);
}

// Items go in order at the cursor. A picture's resource is added before the image format that
// names it is inserted, and the format's width and height come from the item, so it is drawn at
// the item's size whatever the decoded image measures. Each text run carries a full char format of
// its own and inherits nothing from the cursor.
void insertItems(QTextCursor &cursor, const Paragraph &paragraph)
{
    QTextDocument *document = cursor.document();
    for (const Inline &item : paragraph.items) {
        if (item.kind == Inline::Picture) {
            addPicture(document, item);
            QTextImageFormat format;
            format.setName(pictureUrl(item.path).toString());
            format.setWidth(item.width);
            format.setHeight(item.height);
            cursor.insertImage(format);
        } else {
            cursor.insertText(item.text, charFormat(item.style));
        }
    }
}

// Only the horizontal alignment of the cursor's block changes; its other block properties are
// kept. Any style other than Centered gives left alignment.
void setStyle(QTextCursor &cursor, ParagraphStyle style)
{
    QTextBlockFormat format = cursor.blockFormat();
    format.setAlignment(style == ParagraphStyle::Centered ? Qt::AlignHCenter : Qt::AlignLeft);
    cursor.setBlockFormat(format);
}

// A text run is folded into the previous item when that item is also text with an equal style.
// Fragments that Qt keeps apart because of formatting textStyle does not read therefore come back
// as one run. Pictures are never folded.
void appendItem(Paragraph &paragraph, const Inline &item)
{
    if (item.kind == Inline::Text && !paragraph.items.isEmpty()) {
        Inline &last = paragraph.items.last();
        if (last.kind == Inline::Text && last.style == item.style) {
            last.text += item.text;
            return;
        }
    }
    paragraph.items.append(item);
}

Paragraph paragraphOf(const QTextBlock &block)
{
    Paragraph paragraph;
    // The test is a bitwise AND with AlignHCenter, so any alignment with the horizontal-centre bit
    // set reads as Centered; right and justified blocks read back as Normal.
    paragraph.style =
        block.blockFormat().alignment() & Qt::AlignHCenter ? ParagraphStyle::Centered : ParagraphStyle::Normal;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const QTextCharFormat format = fragment.charFormat();
        if (format.isImageFormat()) {
            const QTextImageFormat image = format.toImageFormat();
            // The reverse of pictureUrl: the format's name is turned back from a file URL into a
            // local path.
            const QString path = QUrl(image.name()).toLocalFile();
            // One fragment may hold several pictures of the same format.
            for (qsizetype n = 0; n < fragment.length(); ++n)
                appendItem(paragraph, Inline::picture(path, int(image.width()), int(image.height())));
            continue;
        }
        // Object replacement characters are removed and line separators (soft line breaks) become
        // spaces. Text that is empty after this adds no run.
        QString text = fragment.text();
        text.remove(QChar::ObjectReplacementCharacter);
        text.replace(QChar::LineSeparator, QLatin1Char(' '));
        if (!text.isEmpty())
            appendItem(paragraph, Inline::run(text, textStyle(format)));
    }
    return paragraph;
}

} // namespace

// Face, size, weight, italic and underline are always set. Colour and fill are set only when valid
// and are otherwise cleared explicitly, so an invalid colour means the default rather than
// whatever an earlier format held.
QTextCharFormat charFormat(const TextStyle &style)
{
    QTextCharFormat format;
    format.setFontFamilies({style.face});
    format.setFontPointSize(style.size);
    format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(style.italic);
    format.setFontUnderline(style.underline);
    if (style.color.isValid())
        format.setForeground(style.color);
    else
        format.clearForeground();
    if (style.fill.isValid())
        format.setBackground(style.fill);
    else
        format.clearBackground();
    return format;
}

// The reverse of charFormat. It starts from a default TextStyle and overrides only what the format
// actually holds. The size is rounded and clamped to 1..1000, the same bound as
// TableDesignFile::MaxFontSize: 10.6 points gives 11 and 2400 gives 1000. Any weight from DemiBold
// up reads as bold, so a semibold run is written back as Bold.
TextStyle textStyle(const QTextCharFormat &format)
{
    TextStyle style;
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        style.face = families.first();
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        style.size = qBound(1, qRound(format.fontPointSize()), 1000);
    style.bold = format.fontWeight() >= QFont::DemiBold;
    style.italic = format.fontItalic();
    style.underline = format.fontUnderline();
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        style.color = format.foreground().color();
    if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
        style.fill = format.background().color();
    return style;
}

// The document is cleared, then every paragraph after the first opens a new block with a default
// block format and char format, so nothing carries over from the paragraph before. The char format
// is reset to the default style before the items, so an empty paragraph still gets the default
// font. All of this is grouped into one edit block.
void fill(QTextDocument *document, const QList<Paragraph> &paragraphs)
{
    document->clear();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (qsizetype n = 0; n < paragraphs.size(); ++n) {
        if (n > 0)
            cursor.insertBlock(QTextBlockFormat(), charFormat(TextStyle()));
        setStyle(cursor, paragraphs[n].style);
        cursor.setCharFormat(charFormat(TextStyle()));
        insertItems(cursor, paragraphs[n]);
    }
    cursor.endEditBlock();
}

// Unlike fill, the first paragraph's style is not applied: it joins the cursor's block and keeps
// that block's alignment. Each later paragraph opens a new block, which then gets its own
// alignment.
void insert(QTextCursor &cursor, const QList<Paragraph> &paragraphs)
{
    cursor.beginEditBlock();
    for (qsizetype n = 0; n < paragraphs.size(); ++n) {
        if (n > 0) {
            cursor.insertBlock();
            setStyle(cursor, paragraphs[n].style);
        }
        insertItems(cursor, paragraphs[n]);
    }
    cursor.endEditBlock();
}

// One Paragraph per text block, in document order. The result is never empty: if no block is
// found, a single empty paragraph is returned.
QList<Paragraph> paragraphs(const QTextDocument *document)
{
    QList<Paragraph> result;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        result.append(paragraphOf(block));
    if (result.isEmpty())
        result.append(Paragraph());
    return result;
}

// Without a selection the result is empty. Otherwise the selected fragment is copied into a local
// document and read with the same block logic, so a selection inside one block gives exactly one
// paragraph.
QList<Paragraph> selectedParagraphs(const QTextCursor &cursor)
{
    if (!cursor.hasSelection())
        return {};
    QTextDocument scratch;
    QTextCursor into(&scratch);
    into.insertFragment(cursor.selection());
    return paragraphs(&scratch);
}

// Paragraphs are joined with "\n". An empty list, or a list holding one empty paragraph, gives an
// empty string.
QString plainText(const QList<Paragraph> &paragraphs)
{
    QStringList lines;
    for (const Paragraph &p : paragraphs)
        lines.append(p.plainText());
    return lines.join(QLatin1Char('\n'));
}

} // namespace TableDesignText
