#!/usr/bin/env python3
"""Writes the Tags page data (data/tagdata/*.ttg and data/XHTMLdata/*.ttg) from the W3C
DTDs of Debian's w3c-sgml-lib package.

tagdata/   HTML 4.01 Transitional and Frameset (upper-case tag names, booleans bare)
XHTMLdata/ XHTML 1.0 Strict (lower case, every attribute written with a value)

One file per element, named after it in lower case. Line 1 holds the tag (required
attributes in the start tag with empty single-quoted values); then one line per declared
attribute: name,kind,type where kind is Custom or the allowed values joined by "|", and
type is Text (written with a value) or Flag (an HTML boolean written bare).

Usage: tools/make_tagdata.py [dtd-folder] [output-data-folder]
"""
import os
import re
import sys

DTD = sys.argv[1] if len(sys.argv) > 1 else '/usr/share/xml/w3c-sgml-lib/schema/dtd'
OUT = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), '..', 'data')
HTML401 = os.path.join(DTD, 'REC-html401-19991224')
XHTML1 = os.path.join(DTD, 'REC-xhtml1-20020801')

# Attributes the program never offers: namespace plumbing written by the page itself.
SKIPPED_XHTML = {'xmlns', 'xml:space'}


class Dtd:
    def __init__(self, sgml, externals):
        self.sgml = sgml
        self.externals = externals  # parameter entity name -> file to read in its place
        self.entities = {}
        self.elements = {}  # name -> empty?
        self.order = []
        self.attlists = {}  # name -> [(attr, type, default)]

    def expand(self, text, depth=0):
        if depth > 50:
            raise ValueError('entity loop')
        pattern = r'%([A-Za-z][A-Za-z0-9.\-]*);' if not self.sgml else r'%([A-Za-z][A-Za-z0-9.\-]*);?'

        def repl(m):
            name = m.group(1)
            if name in self.entities:
                return ' ' + self.expand(self.entities[name], depth + 1) + ' '
            return ' '
        return re.sub(pattern, repl, text)

    def strip_comments(self, decl):
        return re.sub(r'--.*?--', ' ', decl, flags=re.S) if self.sgml else decl

    def read(self, path):
        with open(path, encoding='latin-1') as f:
            self.process(f.read())

    def process(self, text):
        i = 0
        while i < len(text):
            if text.startswith('<!--', i):
                end = text.find('-->', i + 4)
                i = end + 3
            elif text.startswith('<![', i):
                open_bracket = text.find('[', i + 3)
                keyword = self.expand(text[i + 3:open_bracket]).strip()
                depth, j = 1, open_bracket + 1
                while depth:
                    if text.startswith('<![', j):
                        depth += 1
                        j += 3
                    elif text.startswith(']]>', j):
                        depth -= 1
                        j += 3
                    else:
                        j += 1
                if keyword == 'INCLUDE':
                    self.process(text[open_bracket + 1:j - 3])
                i = j
            elif text.startswith('<!', i):
                j, quote, in_comment = i + 2, None, False
                while True:
                    c = text[j]
                    if quote:
                        if c == quote:
                            quote = None
                    elif self.sgml and text.startswith('--', j):
                        in_comment = not in_comment
                        j += 1
                    elif not in_comment and c in '"\'':
                        quote = c
                    elif not in_comment and c == '>':
                        break
                    j += 1
                self.declaration(text[i + 2:j])
                i = j + 1
            elif text[i] == '%':
                m = re.match(r'%([A-Za-z][A-Za-z0-9.\-]*);?', text[i:])
                name = m.group(1)
                if name in self.externals:
                    self.read(self.externals[name])
                i += m.end()
            else:
                i += 1

    def declaration(self, decl):
        decl = self.strip_comments(decl)
        m = re.match(r'(ENTITY|ELEMENT|ATTLIST)\s+(.*)', decl, re.S)
        if not m:
            return
        kind, rest = m.group(1), m.group(2)
        if kind == 'ENTITY':
            e = re.match(r'%\s+([A-Za-z][A-Za-z0-9.\-]*)\s+(?:"([^"]*)"|\'([^\']*)\'|(PUBLIC|SYSTEM).*)', rest, re.S)
            if e and e.group(1) not in self.entities and not e.group(4):
                value = e.group(2) if e.group(2) is not None else e.group(3)
                self.entities[e.group(1)] = value
            return
        rest = self.expand(rest)
        names, rest = self.name_group(rest)
        if kind == 'ELEMENT':
            rest = re.sub(r'^\s*[-O]\s+[-O]\s+', '', rest)
            empty = rest.strip().startswith('EMPTY')
            for name in names:
                if name not in self.elements:
                    self.order.append(name)
                self.elements[name] = empty
        else:
            attrs = self.attdefs(rest)
            for name in names:
                self.attlists.setdefault(name, [])
                known = {a[0] for a in self.attlists[name]}
                self.attlists[name] += [a for a in attrs if a[0] not in known]

    @staticmethod
    def name_group(text):
        text = text.strip()
        if text.startswith('('):
            end = text.index(')')
            return [n.strip() for n in re.split(r'[|,&]', text[1:end]) if n.strip()], text[end + 1:]
        m = re.match(r'(\S+)(.*)', text, re.S)
        return [m.group(1)], m.group(2)

    @staticmethod
    def attdefs(text):
        tokens = re.findall(r'"[^"]*"|\'[^\']*\'|\([^)]*\)|#?[^\s()"\']+', text)
        attrs, i = [], 0
        while i < len(tokens):
            name, atype = tokens[i], tokens[i + 1]
            i += 2
            default = tokens[i]
            i += 1
            if default == '#FIXED':
                i += 1
            attrs.append((name, atype, default))
        return attrs


def attribute_line(name, atype, xhtml):
    if atype.startswith('('):
        values = [v.strip() for v in atype[1:-1].split('|')]
        if not xhtml and len(values) == 1 and values[0].lower() == name.lower():
            return f'{name},{values[0]},Flag'
        return f'{name},{"|".join(values)},Text'
    return f'{name},Custom,Text'


def write_folder(folder, dtd, xhtml):
    os.makedirs(folder, exist_ok=True)
    for old in os.listdir(folder):
        if old.lower().endswith('.ttg'):
            os.remove(os.path.join(folder, old))
    for element in sorted(dtd.order, key=str.lower):
        attrs = [a for a in dtd.attlists.get(element, []) if not (xhtml and a[0] in SKIPPED_XHTML)]
        tag = element.lower() if xhtml else element.upper()
        required = ''.join(f" {a[0]}=''" for a in attrs if a[2] == '#REQUIRED')
        if dtd.elements[element]:
            first = f'"<{tag}{required} />"' if xhtml else f'"<{tag}{required}>"'
        else:
            first = f'"<{tag}{required}>","</{tag}>"'
        lines = [first] + [attribute_line(a[0], a[1], xhtml) for a in attrs]
        with open(os.path.join(folder, element.lower() + '.ttg'), 'w', encoding='ascii', newline='') as f:
            f.write('\r\n'.join(lines) + '\r\n')
    return len(dtd.order)


def main():
    html = Dtd(True, {'HTML4.dtd': os.path.join(HTML401, 'loose.dtd')})
    html.read(os.path.join(HTML401, 'frameset.dtd'))
    count = write_folder(os.path.join(OUT, 'tagdata'), html, False)
    xhtml = Dtd(False, {})
    xhtml.read(os.path.join(XHTML1, 'xhtml1-strict.dtd'))
    xcount = write_folder(os.path.join(OUT, 'XHTMLdata'), xhtml, True)
    with open(os.path.join(OUT, 'XHTMLdata', 'comment.ttg'), 'w', encoding='ascii', newline='') as f:
        f.write('"<!--","-->"\r\n')
    print(f'tagdata: {count} elements, XHTMLdata: {xcount} elements and comment.ttg')


main()
