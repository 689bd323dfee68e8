#!/usr/bin/env python3
"""Statements filled in by chained QString::arg() calls.

`QString("...%1...%2").arg(a).arg(b)` fills %1 with `a` first and then looks for the
lowest place left in the WHOLE text, `a` included: typed text such as '%1%' of a search
or a barcode "69%2" is filled in again, which changes the statement or breaks it. Text
from users (a quoted literal, a LIKE pattern, a statement holding them) must therefore
be the last .arg() of a chain, or all places are filled in one .arg(a, b, ...) call.
Prints the offending calls and fails when there are any.
"""
import os
import re
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
FOLDERS = ['framework', 'schema', 'goodspkg', 'tradepkg', 'financepkg', 'basemod', 'trademod', 'financemod',
           'insuremod', 'posdesk', 'shopmain']
# What may carry typed text into a statement: a quoted literal, a LIKE pattern, a
# statement or condition holding them, or any call that returns text (SameBatch(pc)...).
TYPED = re.compile(r'QuotedStr|LikeEscaped|LikeCondition|\b(sql|Sql|SQL|base|where|Where)\b')
# Calls whose text never holds a place holder: numbers, constants, checked names.
PLAIN_CALLS = {'QString::number', 'QLatin1String', 'QLatin1Char', 'QStringLiteral', 'WjSql::CheckInteger',
               'WjSql::CheckNumber', 'WjSql::Ident', 'CheckInteger', 'CheckNumber', 'Ident'}


def calls(args):
    """Names of the functions called in an argument text ("a.b(" -> "b", "WjSql::X(" kept)."""
    names = set()
    for name in re.findall(r'([A-Za-z_][\w:]*(?:(?:\.|->)[A-Za-z_]\w*)*)\s*\(', args):
        if not name.startswith(('WjSql::', 'QString::')):
            name = re.split(r'\.|->|::', name)[-1]
        names.add(name)
    return names


def closing(s, i):
    """Index of the ')' that closes the '(' at s[i]."""
    depth, j, quote = 0, i, None
    while j < len(s):
        c = s[j]
        if quote:
            if c == '\\':
                j += 2
                continue
            if c == quote:
                quote = None
        elif c in '"\'':
            quote = c
        elif c == '(':
            depth += 1
        elif c == ')':
            depth -= 1
            if depth == 0:
                return j
        j += 1
    return -1


SQL_WORDS = re.compile(r'\b(select|insert|update|delete|where|values)\b', re.IGNORECASE)


def is_statement(s, at):
    """True when the expression ending at `at` starts from a literal that reads as SQL."""
    start = max(s.rfind(';', 0, at), s.rfind('{', 0, at), s.rfind('}', 0, at)) + 1
    return any(SQL_WORDS.search(lit) for lit in re.findall(r'"((?:[^"\\\n]|\\.)*)"', s[start:at]))


def main():
    bad = []
    for folder in FOLDERS:
        for dirpath, _, files in os.walk(os.path.join(ROOT, folder)):
            for name in sorted(files):
                if not name.endswith(('.cpp', '.h')):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding='utf-8', errors='replace') as f:
                    s = f.read()
                for m in re.finditer(r'\.arg\(', s):
                    end = closing(s, m.end() - 1)
                    if end < 0 or not re.match(r'\s*\.arg\(', s[end + 1:]):
                        continue
                    args = s[m.end():end]
                    if not is_statement(s, m.start()):
                        continue
                    if TYPED.search(args) or calls(args) - PLAIN_CALLS:
                        line = s.count('\n', 0, m.start()) + 1
                        bad.append('%s:%d: .arg(%s).arg(...)' % (os.path.relpath(path, ROOT), line, ' '.join(args.split())[:100]))
    if bad:
        print('typed text filled in before another .arg() (fill all places in one .arg(a, b, ...)):')
        print('\n'.join(bad))
        return 1
    print('statement args: 1 passed, 0 failed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
