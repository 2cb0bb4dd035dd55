#!/usr/bin/env python3
"""Writes src/core/CharacterEntityTable.cpp: every named character reference of HTML
(the table browsers use, as Python's html.entities.html5 holds it), sorted by name.

Names that end with ";" are the usual form; the few legacy names without it are listed
too, since browsers read "&amp" or "&eacute" in text as well.

Usage: tools/make_entity_table.py [output-file]
"""
import html.entities
import os
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'src', 'core',
                                                         'CharacterEntityTable.cpp')


def main():
    rows = []
    for name in sorted(html.entities.html5, key=lambda n: n.encode('ascii')):
        value = html.entities.html5[name]
        points = [ord(c) for c in value]
        assert 1 <= len(points) <= 2, name
        second = points[1] if len(points) > 1 else 0
        rows.append('    {"%s", 0x%04X, 0x%04X},' % (name, points[0], second))
    with open(OUT, 'w', encoding='ascii', newline='\n') as out:
        out.write('// Written by tools/make_entity_table.py; do not edit.\n')
        out.write('#include "core/CharacterEntities.h"\n\n')
        out.write('const NamedCharacterReference kNamedCharacterReferences[] = {\n')
        out.write('\n'.join(rows))
        out.write('\n};\n\n')
        out.write('const size_t kNamedCharacterReferenceCount = %d;\n' % len(rows))


if __name__ == '__main__':
    main()
