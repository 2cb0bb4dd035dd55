/*
 * Finds words in a Scintilla document and marks the ones the dictionary rejects. SpellScanner
 * walks the bytes and styles of one line. Under the HTML lexer it takes only text-style bytes
 * outside style blocks; under the container or null lexer it takes all text. It returns words with
 * their byte positions. LiveSpeller collects edits and vertical scrolls behind a 200 ms
 * single-shot timer, then clears and re-marks only the visible lines with a squiggle indicator.
 * SpellDialog steps through the rejected words from m_next onward, selecting each one and offering
 * the dictionary's suggestions to replace, ignore or add.
 */
#include "shell/LiveSpeller.h"

#include "shell/ScintillaText.h"

#include "shell/SpellDictionary.h"
#include "shell/StyleBlocks.h"
#include "shell/VisibleRange.h"

#include <Qsci/qsciscintilla.h>

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using Sci = QsciScintillaBase;

namespace
{

// The style of Scintilla's HTML lexer that holds text content.
constexpr int htmlTextStyle = 0;

bool isHtml(QsciScintilla *control)
{
    return control->SendScintilla(Sci::SCI_GETLEXER) == Sci::SCLEX_HTML;
}

bool startsWithTag(const QByteArray &bytes, qsizetype i, const char *tag)
{
    // The match ignores case, and the byte after the tag must not be a letter, digit or '-':
    // "<style>" and "<style " match, "<styles" does not, and a tag that ends the line matches.
    const qsizetype n = static_cast<qsizetype>(qstrlen(tag));
    if (i + n > bytes.size() || qstrnicmp(bytes.constData() + i, tag, n) != 0)
        return false;
    if (i + n == bytes.size())
        return true;
    const char next = bytes[i + n];
    return !(QChar::fromLatin1(next).isLetterOrNumber() || next == '-');
}

uint decodeAt(const QByteArray &bytes, qsizetype i, int &width)
{
    const auto lead = static_cast<unsigned char>(bytes[i]);
    // The width comes from the UTF-8 lead byte: 1 for ASCII, 2, 3 or 4 for multi-byte leads, and 1
    // for a stray continuation byte.
    width = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // A sequence cut off by the end of the line is read as a single byte.
    if (i + width > bytes.size())
        width = 1;
    if (width == 1)
        return lead;
    const QString s = QString::fromUtf8(bytes.constData() + i, width);
    // Bytes that do not decode give U+FFFD, which is not a letter, so they end the current word.
    return s.isEmpty() ? 0xFFFD : s.toUcs4().value(0);
}

bool isApostrophe(uint c)
{
    // Both the typewriter apostrophe and the right single quote count, so "don’t" stays one word.
    return c == '\'' || c == 0x2019;
}

} // namespace

bool SpellScanner::hasTextContent() const
{
    const long lexer = m_control->SendScintilla(Sci::SCI_GETLEXER);
    // Other lexers (code) have no text content, so they yield no words.
    return lexer == Sci::SCLEX_HTML || lexer == Sci::SCLEX_CONTAINER || lexer == Sci::SCLEX_NULL;
}

bool SpellScanner::insideStyleBlock(long pos) const
{
    return StyleBlocks::inside(m_control, pos);
}

QList<SpellWord> SpellScanner::wordsOnLine(long line, bool &insideStyle) const
{
    QList<SpellWord> words;
    if (!hasTextContent())
        return words;
    const bool html = isHtml(m_control);
    const long start = m_control->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long end = m_control->SendScintilla(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    // An empty line has end equal to start and yields no words.
    if (start < 0 || end <= start)
        return words;
    // Styling runs to the end of the line first, so the style bytes read next match the text.
    if (html)
        StyleBlocks::ensureStyledTo(m_control, end);
    QByteArray bytes;
    const QByteArray styles = ScintillaText::styles(m_control, start, end, &bytes);

    SpellWord current;
    bool inWord = false;
    bool hasDigit = false;
    qsizetype wordEnd = 0; // byte after the word's last letter or digit
    int wordLength = 0;    // its length in the word text
    // Closes the current word: words containing a digit or underscore, and single letters, are
    // dropped.
    auto finish = [&] {
        if (!inWord)
            return;
        inWord = false;
        // A trailing apostrophe belongs to the sentence, not to the word.
        current.word.truncate(wordLength);
        current.end = start + wordEnd;
        if (!hasDigit && current.word.size() > 1)
            words.append(current);
    };

    for (qsizetype i = 0; i < bytes.size();) {
        // insideStyle is passed by reference and carries over to the next line, so a "<style" on
        // one line hides words on the following lines until "</style".
        if (html && styles[i] == StyleBlocks::htmlTagStyle) {
            if (startsWithTag(bytes, i, "<style"))
                insideStyle = true;
            else if (startsWithTag(bytes, i, "</style"))
                insideStyle = false;
        }
        const bool content = !html || (styles[i] == htmlTextStyle && !insideStyle);
        int width = 1;
        const uint c = decodeAt(bytes, i, width);
        // Combining marks count as letters, so accents written as separate code points stay in the
        // word.
        const bool letter = QChar::isLetter(c) || QChar::isMark(c);
        const bool digit = QChar::isDigit(c) || c == '_';
        // An apostrophe only continues a word and never starts one: "'tis" gives "tis", and
        // "dogs'" is cut back to "dogs", ending after the s.
        if (content && (letter || digit || (inWord && isApostrophe(c)))) {
            if (!inWord) {
                inWord = true;
                hasDigit = false;
                current = SpellWord();
                current.start = start + i;
            }
            hasDigit = hasDigit || digit;
            // The code point is passed to fromUcs4 as a single char32_t.
            current.word += QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1);
            if (!isApostrophe(c)) {
                wordEnd = i + width;
                wordLength = current.word.size();
            }
        } else {
            finish();
        }
        i += width;
    }
    finish();
    return words;
}

LiveSpeller::LiveSpeller(QsciScintilla *control, std::function<SpellDictionary &()> dictionary, QObject *parent)
    : QObject(parent), m_control(control), m_dictionary(std::move(dictionary))
{
    // Each schedule() restarts the timer, so a burst of typing is checked once, 200 ms after the
    // last change.
    m_timer.setSingleShot(true);
    m_timer.setInterval(200);
    connect(&m_timer, &QTimer::timeout, this, &LiveSpeller::checkVisibleLines);
    m_control->SendScintilla(Sci::SCI_INDICSETSTYLE, static_cast<unsigned long>(Indicator),
                             static_cast<long>(Sci::INDIC_SQUIGGLE));
    m_control->SendScintilla(Sci::SCI_INDICSETFORE, static_cast<unsigned long>(Indicator), QColor(Qt::red));
    connect(m_control, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int, int type, const char *, int, int, int, int, int, int, int) {
                // Only inserted or deleted text reschedules the check; style-only changes do not.
                if (type & (Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT))
                    schedule();
            });
    connect(m_control, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & Sci::SC_UPDATE_V_SCROLL)
            schedule();
    });
}

void LiveSpeller::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (enabled) {
        schedule();
    } else {
        m_timer.stop();
        clearAll();
    }
}

void LiveSpeller::documentChanged()
{
    schedule();
}

void LiveSpeller::setSuspended(bool suspended)
{
    m_suspended = suspended;
    if (suspended)
        m_timer.stop();
    else
        schedule();
}

void LiveSpeller::schedule()
{
    if (m_enabled && !m_suspended)
        m_timer.start();
}

void LiveSpeller::clearAll()
{
    m_control->SendScintilla(Sci::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(Indicator));
    // Disabling clears the marks from the whole document.
    m_control->SendScintilla(Sci::SCI_INDICATORCLEARRANGE, 0UL, m_control->SendScintilla(Sci::SCI_GETLENGTH));
}

void LiveSpeller::checkVisibleLines()
{
    if (!m_enabled || m_suspended)
        return;
    SpellScanner scanner(m_control);
    const VisibleRange view = visibleByteRange(m_control);
    const long from = view.from;
    const long to = view.to;
    m_control->SendScintilla(Sci::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(Indicator));
    // Only the visible range is cleared and marked again; marks outside it remain from earlier
    // checks.
    m_control->SendScintilla(Sci::SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(from), to - from);

    // The style-block state is worked out once at the first visible byte, then carried from line
    // to line by wordsOnLine.
    bool insideStyle = scanner.insideStyleBlock(from);
    for (long line = view.firstLine; line <= view.lastLine; ++line) {
        const QList<SpellWord> words = scanner.wordsOnLine(line, insideStyle);
        for (const SpellWord &word : words) {
            if (m_dictionary().isCorrect(word.word))
                continue;
            bool misspelt = true;
            // misspelt starts out true; a handler connected directly can set it to false to leave
            // the word unmarked.
            emit spellWord(word.word, misspelt);
            if (!misspelt)
                continue;
            // The indicator is selected again before each fill, so the fill uses this indicator
            // whatever the spellWord handlers did to the control.
            m_control->SendScintilla(Sci::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(Indicator));
            m_control->SendScintilla(Sci::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(word.start),
                                     word.end - word.start);
        }
    }
    emit checked();
}

SpellDialog::SpellDialog(QsciScintilla *control, SpellDictionary &dictionary, QWidget *parent)
    : QDialog(parent), m_control(control), m_dictionary(dictionary), m_scanner(control)
{
    setObjectName(QStringLiteral("frmSpelling"));
    setWindowTitle(tr("Spelling"));
    setModal(true);
    m_wordLabel = new QLabel(this);
    m_replacement = new QLineEdit(this);
    m_suggestions = new QListWidget(this);
    auto *replace = new QPushButton(tr("&Replace"), this);
    auto *ignore = new QPushButton(tr("&Ignore"), this);
    auto *add = new QPushButton(tr("&Add"), this);
    auto *close = new QPushButton(tr("Close"), this);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(replace);
    buttons->addWidget(ignore);
    buttons->addWidget(add);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *fields = new QVBoxLayout;
    fields->addWidget(new QLabel(tr("Not in dictionary:"), this));
    fields->addWidget(m_wordLabel);
    fields->addWidget(new QLabel(tr("Change to:"), this));
    fields->addWidget(m_replacement);
    fields->addWidget(new QLabel(tr("Suggestions:"), this));
    fields->addWidget(m_suggestions);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    connect(m_suggestions, &QListWidget::currentTextChanged, m_replacement, &QLineEdit::setText);
    connect(replace, &QPushButton::clicked, this, [this] { replaceCurrent(m_replacement->text()); });
    connect(ignore, &QPushButton::clicked, this, &SpellDialog::ignoreCurrent);
    connect(add, &QPushButton::clicked, this, &SpellDialog::addCurrent);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // The first word is searched for during construction; if there is none, findNext already calls
    // accept() here.
    findNext();
}

QStringList SpellDialog::suggestions() const
{
    QStringList result;
    for (int i = 0; i < m_suggestions->count(); ++i)
        result.append(m_suggestions->item(i)->text());
    return result;
}

bool SpellDialog::findNext()
{
    const long lineCount = m_control->SendScintilla(Sci::SCI_GETLINECOUNT);
    // The search restarts at the line holding m_next, with the style-block state taken from the
    // start of that line.
    long line = m_control->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(m_next));
    bool insideStyle = m_scanner.insideStyleBlock(
        m_control->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
    for (; line < lineCount; ++line) {
        const QList<SpellWord> words = m_scanner.wordsOnLine(line, insideStyle);
        for (const SpellWord &word : words) {
            // Words before m_next on that line are skipped, and ignored or added words now pass
            // the dictionary, so they are skipped too.
            if (word.start < m_next || m_dictionary.isCorrect(word.word))
                continue;
            m_current = word;
            m_next = word.end;
            m_control->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(word.start), word.end);
            showCurrent();
            return true;
        }
    }
    m_current = SpellWord();
    showCurrent();
    // When no word is left, the current word is emptied and the dialog is accepted.
    accept();
    return false;
}

void SpellDialog::replaceCurrent(const QString &replacement)
{
    if (m_current.word.isEmpty())
        return;
    const QByteArray bytes = replacement.toUtf8();
    m_control->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(m_current.start), m_current.end);
    m_control->SendScintilla(Sci::SCI_REPLACESEL, bytes.constData());
    // Scintilla positions are bytes, so m_next moves forward by the replacement's UTF-8 length:
    // start 10 with "naïve" (6 bytes) gives 16.
    m_next = m_current.start + bytes.size();
    findNext();
}

void SpellDialog::ignoreCurrent()
{
    if (m_current.word.isEmpty())
        return;
    // m_next already lies past this word, so findNext continues after it.
    m_dictionary.ignore(m_current.word);
    findNext();
}

void SpellDialog::addCurrent()
{
    if (m_current.word.isEmpty())
        return;
    m_dictionary.addToPersonal(m_current.word);
    findNext();
}

void SpellDialog::showCurrent()
{
    m_wordLabel->setText(m_current.word);
    m_suggestions->clear();
    m_replacement->clear();
    if (m_current.word.isEmpty())
        return;
    m_suggestions->addItems(m_dictionary.suggest(m_current.word));
    // Selecting the first suggestion fires currentTextChanged, which copies it into the
    // replacement field.
    if (m_suggestions->count() > 0)
        m_suggestions->setCurrentRow(0);
}
