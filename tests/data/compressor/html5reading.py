#!/usr/bin/python3
"""How a browser-grade parser (html5lib) reads a page, and whether two pages read the same.

    html5reading.py compare LIST [--simple-tags] [--webbots] [--jobs N]
    html5reading.py read PAGE [--simple-tags] [--webbots]

LIST holds one pair a line, "name<TAB>page before<TAB>page after". For each pair, one line
"name<TAB>same" or "name<TAB>" + the first difference is printed, in the order of LIST.

A page's reading has four parts, each a list compared item by item:
- mode: the document's quirks mode;
- tree: every element in document order with its depth, namespace, name and attributes,
  and every comment with its depth and text;
- kept: the text of each script, style, pre, listing, xmp, plaintext, textarea, title,
  iframe, noembed, noframes and noscript element (HTML ones), byte for byte;
- words: the text a reader sees, split at white space. Text runs on across inline elements
  (so "one <b>two</b>" and "one<b>two</b>" differ), elements that show something of their
  own stand as a mark glued to the text beside them (img, input, ...), hidden elements
  (script, style, head, ...) add nothing, and the tags the browsers' default style sheet lays
  out on lines of their own (blocks, list items, table parts, br) separate words.

What the compressor changes on purpose is read alike on both sides:
- white space beside the tags of line-breaking elements: the words part does not see it, as
  the default style sheet shows none of it. A page whose own style sheet shows such elements
  inline (li {display: inline}, a breadcrumb or a horizontal menu) shows the difference, and
  so does the compressed copy of it;
- white space inside a page's head and between table parts: not text anyone sees;
- with --simple-tags, strong, em and strike read as b, i and s;
- with --webbots, comments that start "webbot" are left out.
"""

import sys
from xml.etree import ElementTree

import html5lib

HTML = "{http://www.w3.org/1999/xhtml}"

LINE_BREAKING = {
    "address", "article", "aside", "blockquote", "body", "br", "caption", "center", "col", "colgroup",
    "dd", "details", "dialog", "dir", "div", "dl", "dt", "fieldset", "figcaption", "figure", "footer",
    "form", "frame", "frameset", "h1", "h2", "h3", "h4", "h5", "h6", "head", "header", "hgroup", "hr",
    "html", "legend", "li", "listing", "main", "menu", "nav", "ol", "optgroup", "option", "p",
    "plaintext", "pre", "search", "section", "summary", "table", "tbody", "td", "tfoot", "th", "thead",
    "tr", "ul", "xmp",
}
HIDDEN = {
    "head", "script", "style", "template", "title", "noscript", "noembed", "noframes", "iframe",
    "area", "base", "basefont", "bgsound", "link", "meta", "param", "datalist", "rp", "source", "track",
}
MARKED = {"img", "input", "textarea", "iframe", "embed", "video", "audio", "canvas", "keygen", "object"}
KEPT = {
    "script", "style", "pre", "listing", "xmp", "plaintext", "textarea", "title", "iframe", "noembed",
    "noframes", "noscript",
}
SYNONYMS = {"strong": "b", "em": "i", "strike": "s"}


def split_name(tag):
    if tag.startswith("{"):
        namespace, name = tag[1:].split("}", 1)
        return ("" if "{" + namespace + "}" == HTML else namespace.rsplit("/", 1)[-1] + ":"), name
    return "", tag


def all_text(element):
    parts = [element.text or ""]
    for child in element:
        if child.tag is not ElementTree.Comment:
            parts.append(all_text(child))
        parts.append(child.tail or "")
    return "".join(parts)


def reading(data, simple_tags=False, webbots=False):
    parser = html5lib.HTMLParser(tree=html5lib.getTreeBuilder("etree"))
    root = parser.parse(data, scripting=True)
    tree, kept, text = [], [], []

    def walk(element, depth):
        if element.tag is ElementTree.Comment:
            if not (webbots and (element.text or "").lower().startswith("webbot")):
                tree.append("%d <!--%s-->" % (depth, element.text))
            return
        prefix, name = split_name(element.tag)
        html = prefix == ""
        shown_name = SYNONYMS.get(name, name) if simple_tags and html else name
        attributes = " ".join('%s="%s"' % item for item in sorted(element.attrib.items()))
        tree.append("%d %s%s %s" % (depth, prefix, shown_name, attributes))
        if html and name in KEPT:
            kept.append("%s: %s" % (name, all_text(element)))
        breaks = html and name in LINE_BREAKING
        hidden = html and name in HIDDEN
        if breaks:
            text.append("\n")
        if html and name in MARKED:
            text.append("\u27e8%s\u27e9" % name)
        if not hidden:
            text.append(element.text or "")
        for child in element:
            walk(child, depth + 1)
            if not hidden:
                text.append(child.tail or "")
        if breaks:
            text.append("\n")

    walk(root, 0)
    return {
        "mode": [parser.compatMode],
        "tree": tree,
        "kept": kept,
        "words": "".join(text).split(),
    }


def first_difference(before, after):
    for part in ("mode", "tree", "kept", "words"):
        a, b = before[part], after[part]
        if a == b:
            continue
        i = 0
        while i < len(a) and i < len(b) and a[i] == b[i]:
            i += 1
        context = slice(max(0, i - 3), i + 4)
        return "%s differ at item %d: before %r, after %r" % (part, i, a[context], b[context])
    return "same"


def compare(job):
    name, before_path, after_path, simple_tags, webbots = job
    with open(before_path, "rb") as f:
        before = reading(f.read(), simple_tags, webbots)
    with open(after_path, "rb") as f:
        after = reading(f.read(), simple_tags, webbots)
    return name, first_difference(before, after)


def main(argv):
    simple_tags = "--simple-tags" in argv
    webbots = "--webbots" in argv
    jobs = 1
    if "--jobs" in argv:
        jobs = max(1, int(argv[argv.index("--jobs") + 1]))
    if len(argv) >= 3 and argv[1] == "read":
        with open(argv[2], "rb") as f:
            for part, items in reading(f.read(), simple_tags, webbots).items():
                print("%s:" % part)
                for item in items:
                    print("    %r" % item)
        return 0
    if len(argv) < 3 or argv[1] != "compare":
        print(__doc__, file=sys.stderr)
        return 2
    work = []
    with open(argv[2], encoding="utf-8") as f:
        for line in f:
            name, before, after = line.rstrip("\n").split("\t")
            work.append((name, before, after, simple_tags, webbots))
    if jobs > 1 and len(work) > 1:
        import multiprocessing
        with multiprocessing.Pool(jobs) as pool:
            results = pool.imap(compare, work, chunksize=4)
            for name, result in results:
                print("%s\t%s" % (name, result), flush=True)
    else:
        for job in work:
            name, result = compare(job)
            print("%s\t%s" % (name, result), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
