/*
 * Builds the DHTML menu script and its preview from a MenuModel and MenuOptions.
 * MenuPlaceholderValues numbers the items through BuildMenuArrays and pairs each placeholder name
 * with a value taken from the options. FillMenuTemplate then puts those values into the template
 * text in one left-to-right scan. LoadMenuTemplate reads that template from disk, and
 * WriteMenuPreview writes the filled text as a page, with the arrow pictures copied beside it.
 * Numbering stores names into the model's records, so every fill changes the model passed in.
 */
#include "authoring/DHTMLMenuScript.h"

#include "core/FileWrite.h"
#include "core/StringUtils.h"
#include "core/TextCodec.h"
#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

// Walks the text once, writing an escape for each special character and copying every other
// character as it is. The reserve leaves room for only a few escapes; the string grows past it as
// needed. U+2028 and U+2029 are escaped along with CR and LF, so no kind of line break in the text
// appears raw inside the literal.
QString EscapeScriptString(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\'':
            out += QLatin1String("\\'");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case 0x2028:
            out += QLatin1String("\\u2028");
            break;
        case 0x2029:
            out += QLatin1String("\\u2029");
            break;
        case '<':
            // "<!--" inside a script element changes how its end is found.
            out += text.mid(i, 4) == QLatin1String("<!--") ? QLatin1String("\\x3C") : QLatin1String("<");
            break;
        case '/':
            // "</" would end the script element around the string.
            out += (i > 0 && text.at(i - 1) == QLatin1Char('<')) ? QLatin1String("\\/") : QLatin1String("/");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString BuildMenuArrays(MenuModel &model)
{
    // The names are stored into the records before the arrays are built, so the records carry
    // exactly the names the script uses.
    model.assignNames();
    QString text;
    for (const NumberedItem &item : model.numbered()) {
        // A root gets no indent, only an empty line before its group. A sub-item gets one blank
        // more than its name has underscores: Menu2_1_3 has two, so three blanks.
        if (item.depth == 0)
            text += QLatin1String("\r\n");
        else
            text += QString(item.name.count(QLatin1Char('_')) + 1, QLatin1Char(' '));
        text += item.name + QLatin1String("=new Array(\"") + EscapeScriptString(item.node->text) +
                QLatin1String("\",\"") + EscapeScriptString(item.node->rec.link) + QLatin1String("\",\"\",") +
                QString::number(item.node->children.size()) + QLatin1Char(',') +
                QString::number(item.node->rec.height) + QLatin1Char(',') + QString::number(item.node->rec.width) +
                QLatin1String(");\r\n");
    }
    return text;
}

const QStringList &MenuPlaceholderNames()
{
    // The order must match the values list in MenuPlaceholderValues entry for entry, because the
    // two are paired by index.
    static const QStringList names = {
        QStringLiteral("menu"),
        QStringLiteral("NoOffFirstLineMenus"),
        QStringLiteral("LowBgColor"),
        QStringLiteral("LowSubBgColor"),
        QStringLiteral("HighBgColor"),
        QStringLiteral("HighSubBgColor"),
        QStringLiteral("FontLowColor"),
        QStringLiteral("FontSubLowColor"),
        QStringLiteral("FontHighColor"),
        QStringLiteral("FontSubHighColor"),
        QStringLiteral("BorderColor"),
        QStringLiteral("BorderSubColor"),
        QStringLiteral("BorderWidth"),
        QStringLiteral("BorderBtwnElmnts"),
        QStringLiteral("FontFamily"),
        QStringLiteral("FontSize"),
        QStringLiteral("FontBold"),
        QStringLiteral("FontItalic"),
        QStringLiteral("MenuTextCentered"),
        QStringLiteral("MenuCentered"),
        QStringLiteral("MenuVerticalCentered"),
        QStringLiteral("ChildOverlap"),
        QStringLiteral("ChildVerticalOverlap"),
        QStringLiteral("StartTop"),
        QStringLiteral("StartLeft"),
        QStringLiteral("VerCorrect"),
        QStringLiteral("HorCorrect"),
        QStringLiteral("LeftPaddng"),
        QStringLiteral("TopPaddng"),
        QStringLiteral("FirstLineHorizontal"),
        QStringLiteral("MenuFramesVertical"),
        QStringLiteral("DissapearDelay"),
        QStringLiteral("TakeOverBgColor"),
        QStringLiteral("FirstLineFrame"),
        QStringLiteral("SecLineFrame"),
        QStringLiteral("DocTargetFrame"),
        QStringLiteral("TargetLoc"),
        QStringLiteral("HideTop"),
        QStringLiteral("MenuWrap"),
        QStringLiteral("RightToLeft"),
        QStringLiteral("UnfoldsOnClick"),
        QStringLiteral("WebMasterCheck"),
        QStringLiteral("ShowArrow"),
        QStringLiteral("arrows"),
        QStringLiteral("KeepHilite"),
    };
    return names;
}

namespace
{

QString flag(bool on)
{
    // Switches go into the script as 1 or 0.
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

QString entry(const QStringList &names, int index)
{
    // An index outside the list falls back to entry 0, so a stored alignment of 7 reads as the
    // first entry. The entry is lower-cased for the script.
    return names.value(index, names.first()).toLower();
}

} // namespace

QList<QPair<QString, QString>> MenuPlaceholderValues(MenuModel &model, const MenuOptions &o)
{
    const QString arrays = BuildMenuArrays(model);
    // Only LightArrows picks the light pictures. DarkArrows and NoArrows both get the dark set;
    // NoArrows shows only through ShowArrow being 0.
    const QString arrows =
        o.arrows == MenuOptions::LightArrows
            ? QStringLiteral("var Arrws=['tri.gif',5,10,'tridown.gif',10,5,'trileft.gif',5,10];")
            : QStringLiteral("var Arrws=['tridark.gif',5,10,'tridarkdown.gif',10,5,'tridarkleft.gif',5,10];");
    // Each value sits at the index of its name in MenuPlaceholderNames. The fixed literals fill
    // placeholders the designer offers no option for. NoOffFirstLineMenus is the number of roots,
    // and FirstLineHorizontal is the inverse of vertical.
    const QStringList values = {
        arrays,
        QString::number(model.roots().size()),
        MenuColorHex(o.mainBG),
        MenuColorHex(o.subBG),
        MenuColorHex(o.mainMOBG),
        MenuColorHex(o.subMOBG),
        MenuColorHex(o.mainFont),
        MenuColorHex(o.subFont),
        MenuColorHex(o.mainFontMO),
        MenuColorHex(o.subFontMO),
        MenuColorHex(o.mainBorder),
        MenuColorHex(o.subBorder),
        QString::number(o.borderWidth),
        flag(o.borderBetween),
        EscapeScriptString(o.fontName),
        QString::number(o.fontSize),
        flag(o.bold),
        flag(o.italic),
        entry(MenuTextAlignNames(), o.textAlign),
        entry(MenuHorizontalAlignNames(), o.horzAlign),
        entry(MenuVerticalAlignNames(), o.vertAlign),
        QStringLiteral(".2"),
        QStringLiteral(".2"),
        QString::number(o.menuTop),
        QString::number(o.menuLeft),
        QStringLiteral("0"),
        QStringLiteral("0"),
        QString::number(o.leftPadding),
        QString::number(o.topPadding),
        flag(!o.vertical),
        QStringLiteral("1"),
        QStringLiteral("1000"),
        QStringLiteral("1"),
        QStringLiteral("navig"),
        QStringLiteral("space"),
        QStringLiteral("space"),
        QString(),
        QStringLiteral("0"),
        QStringLiteral("1"),
        QStringLiteral("0"),
        flag(o.unfoldOnClick),
        QStringLiteral("0"),
        flag(o.arrows != MenuOptions::NoArrows),
        arrows,
        flag(o.keepHighlighted),
    };
    const QStringList &names = MenuPlaceholderNames();
    // Checked only in debug builds; without equal lengths the loop below would read past the
    // shorter list.
    Q_ASSERT(names.size() == values.size());
    QList<QPair<QString, QString>> pairs;
    for (int i = 0; i < names.size(); ++i)
        pairs.append({names.at(i), values.at(i)});
    return pairs;
}

QString FillMenuTemplate(const QString &templateText, MenuModel &model, const MenuOptions &options)
{
    QHash<QString, QString> values;
    for (const auto &pair : MenuPlaceholderValues(model, options))
        values.insert(pair.first, pair.second);

    // The template as lines, each ended by CR LF.
    QString text;
    for (const QString &line : TextLines(templateText))
        text += line + kCrLf;

    // One pass: a value goes in as it is and the scan goes on after it.
    QString out;
    // Leaves room for the template plus the item arrays, which are usually by far the longest
    // value.
    out.reserve(text.size() + values.value(QStringLiteral("menu")).size());
    qsizetype at = 0;
    while (at < text.size()) {
        // Text up to the next percent sign is copied unchanged. When no sign is left, the rest is
        // copied and the scan ends.
        const qsizetype open = text.indexOf(QLatin1Char('%'), at);
        if (open < 0) {
            out += QStringView(text).mid(at);
            break;
        }
        out += QStringView(text).mid(at, open - at);
        const qsizetype close = text.indexOf(QLatin1Char('%'), open + 1);
        // A missing closing sign gives -1, which fails this test, so a lone trailing percent sign
        // is kept as text.
        if (close > open) {
            // The lookup is exact and case-sensitive, so "%Menu%" stays as it is. After a hit the
            // scan resumes past the closing sign, so percent signs inside a value never start a
            // name.
            const auto found = values.constFind(text.mid(open + 1, close - open - 1));
            if (found != values.constEnd()) {
                out += *found;
                at = close + 1;
                continue;
            }
        }
        // Not a placeholder: keep the sign; the next one may open a name.
        out += QLatin1Char('%');
        // Resuming at the next character lets the closing sign open a name. For "50%%menu%", the
        // pair around the empty name fails and yields "%", and the scan then finds "%menu%"
        // starting at the second sign.
        at = open + 1;
    }
    return out;
}

QString MenuTemplatePath()
{
    return AppPaths::dataFolder() + QStringLiteral("/dhtml.dat");
}

bool LoadMenuTemplate(const QString &path, QString &text)
{
    QFile file(path);
    // A directory or a missing path fails before any open is tried.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    // The bytes are turned into text by TextCodec::textOfFile, not by a fixed encoding.
    text = TextCodec::textOfFile(bytes);
    return true;
}

QByteArray MenuPreviewPage(const QString &filledText)
{
    QString page = QStringLiteral("<html><head></head><body>") + filledText + QStringLiteral("</body></html>\r\n");
    // The three leading bytes are the UTF-8 byte-order mark, which matches the toUtf8 text after
    // them.
    return QByteArray("\xEF\xBB\xBF") + page.toUtf8();
}

const QStringList &MenuArrowFiles()
{
    static const QStringList files = {QStringLiteral("tri.gif"),         QStringLiteral("tridown.gif"),
                                      QStringLiteral("trileft.gif"),     QStringLiteral("tridark.gif"),
                                      QStringLiteral("tridarkdown.gif"), QStringLiteral("tridarkleft.gif")};
    return files;
}

QString WriteMenuPreview(const QString &folder, const QString &filledText, QString *error)
{
    // Without a folder nothing is written and the caller gets the reason.
    if (folder.isEmpty()) {
        if (error)
            *error = QStringLiteral("There is no temporary folder.");
        return QString();
    }
    const QString page = QDir(folder).filePath(QStringLiteral("~dhtml.htm"));
    const QString data = AppPaths::dataFolder();
    // Each arrow is copied from the data folder under its own name. The first failed copy returns
    // with FileWrite's reason, and the page is then not written.
    for (const QString &arrow : MenuArrowFiles()) {
        if (!FileWrite::copyFile(QDir(data).filePath(arrow), QDir(folder).filePath(arrow), error))
            return QString();
    }
    // The page is written last, so a returned path means the arrows and the page are all in place.
    if (!FileWrite::replaceFile(page, MenuPreviewPage(filledText), error))
        return QString();
    return page;
}
