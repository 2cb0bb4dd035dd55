#pragma once
// What the link, anchor and e-mail dialogs write: each builder takes the dialog's
// values and returns the start tag; the end tag is always "</a>". The URL, target,
// title, message, address and anchor name are values, escaped for the attribute; the
// e-mail subject is percent-encoded, since a blank, "&" or "?" would end it inside a
// mailto URL. The link text is markup the user types and goes in as typed.

#include <QString>
#include <QStringList>

// The closing tag of every anchor the dialogs write.
QString AnchorEndTag();

// ---- Link -------------------------------------------------------------------------

struct LinkValues {
    QString url;
    QString target; // the target box's text: one of LinkTargetItems() or a frame name
    QString title;  // the title box's text; its hint counts as empty
    bool showMessage = false;
    QString message;
};

// The target box's entries, the first meaning no target.
QStringList LinkTargetItems();
// The title box's text and tooltip until the user enters it.
QString LinkTitleHint();

// " target=\"...\"" for the trimmed target text; empty for no target.
QString TargetAttribute(const QString &targetText);
QString LinkStartTag(const LinkValues &values);

// ---- Anchor -----------------------------------------------------------------------

QString AnchorStartTag(const QString &name);

// ---- E-mail -----------------------------------------------------------------------

struct EmailValues {
    QString address;
    QString subject;
    bool showMessage = false;
    QString message;
};

QString EmailStartTag(const EmailValues &values);
// The subject as it goes after "?subject=": UTF-8, every byte but letters, digits and
// "-._~" percent-encoded.
QString MailtoSubject(const QString &subject);

// ---- Link text and status message ------------------------------------------------

// The selection as the link-text box receives it: blanks and control characters
// trimmed from both ends.
QString LinkTextIn(const QString &selection);
// The box's text as handed back: every trailing line break removed, inner ones kept.
QString LinkTextOut(const QString &boxText);

// A selection split where LinkTextIn trims it: the blanks and line breaks at its ends
// stay outside the link, so "Speling " becomes "<a ...>Speling</a> ".
struct LinkSelectionEnds {
    QString leading;
    QString trailing;
};
LinkSelectionEnds SplitLinkSelection(const QString &selection);
// What replaces the selection: the trimmed ends around start tag, link text and end tag.
QString LinkReplacement(const QString &selection, const QString &startTag, const QString &linkText,
                        const QString &endTag);

// The status-bar message cannot hold quotes (it sits inside a quoted script). Removes
// every single and double quote; the cursor moves back by the number removed, held
// within the text.
struct FilteredMessage {
    QString text;
    int cursor = 0;
};
FilteredMessage FilterStatusMessage(const QString &text, int cursor);
