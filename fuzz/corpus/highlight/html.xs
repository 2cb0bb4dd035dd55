# Tessaline highlighting script for the small HTML edit boxes of dialogs.
# Style numbers are those of QScintilla's HTML lexer.
Lexer=html
Paper=#FFFFFF
# text, tags, unknown tags, attributes, unknown attributes
Style=0,#000000
Style=1,#000080,bold
Style=2,#800000
Style=3,#008080
Style=4,#800000
# numbers, double- and single-quoted values, other inside tags, comments, entities
Style=5,#FF0000
Style=6,#0000FF
Style=7,#0000FF
Style=8,#000080
Style=9,#808080,italic
Style=10,#800080
# XML processing instructions, CDATA, the PHP start and end marks
Style=12,#0000FF
Style=13,#0000FF
Style=17,#808000
Style=18,#FF0000,bold
# JavaScript: default, comments, numbers, words, keywords, strings, symbols, regexps
Style=41,#000000
Style=42,#008000,italic
Style=43,#008000,italic
Style=44,#008000,italic
Style=45,#FF0000
Style=46,#000000
Style=47,#0000A0,bold
Style=48,#A000A0
Style=49,#A000A0
Style=50,#000080
Style=52,#A000A0
# PHP: default, strings, keywords, numbers, variables, comments, operators
Style=118,#000000
Style=119,#A000A0
Style=120,#A000A0
Style=121,#0000A0,bold
Style=122,#FF0000
Style=123,#008080
Style=124,#008000,italic
Style=125,#008000,italic
Style=126,#008080
Style=127,#000080
# Style sheets inside <style> blocks
EmbeddedCss=selector,#000080
EmbeddedCss=property,#008080
EmbeddedCss=value,#0000FF
EmbeddedCss=comment,#808080
EmbeddedCss=atrule,#800080
