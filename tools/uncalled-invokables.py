#!/usr/bin/env python3
"""Lists the invokable methods and public slots of the interface classes (src/qtui) that nothing
calls: no QML page or script in qml/ and no C++ source in src/ names them outside their own
declaration and definition.

    tools/uncalled-invokables.py [repository root]

A caller is any use of the method's name as a call, a member reference (`&Class::name`, a QML
`obj.name` handed on) or a string (`"name"`, `SLOT(name(...))`), and, for a slot that is the
WRITE accessor of a property, a page's assignment of that property (`obj.prop = ...`); comments
do not count. The check
goes by name alone: a method that shares its name with another one that is called is taken for
called. Prints one line per method, "file:line Class::name", and exits 1 when it printed any.
"""

import re
import sys
from pathlib import Path

ACCESS = re.compile(r"^\s*(public|protected|private)\s*(slots|Q_SLOTS)?\s*:")
SIGNALS = re.compile(r"^\s*(signals|Q_SIGNALS)\s*:")
CLASS = re.compile(r"^\s*(?:class|struct)\s+([\w\s]*)(?:[:{]|$)")
NAME = re.compile(r"(~?\w+)\s*\(")
NOT_TYPES = {"return", "else", "co_return", "case", "throw", "new", "delete", "emit", "Q_EMIT", "if", "while", "for",
             "switch", "sizeof", "decltype"}


def strip_comments(text):
    """The text with // and /* */ comments blanked out (line breaks kept), strings left alone."""
    out = []
    i, n = 0, len(text)
    quote = None
    while i < n:
        c = text[i]
        if quote:
            out.append(c)
            if c == "\\" and i + 1 < n:
                out.append(text[i + 1])
                i += 2
                continue
            if c == quote or c == "\n":
                quote = None
            i += 1
        elif c in "\"'":
            quote = c
            out.append(c)
            i += 1
        elif text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("\n" * text.count("\n", i, end))
            i = end
        else:
            out.append(c)
            i += 1
    return "".join(out)


WRITE = re.compile(r"Q_PROPERTY\(.*?\b(\w+)\s+READ\b.*?\bWRITE\s+(\w+)")


def property_writers(header):
    """The property each WRITE accessor of a Q_PROPERTY in `header` writes, by accessor name."""
    return {writer: name for name, writer in WRITE.findall(strip_comments(header.read_text()))}


def invokables(header, root):
    """(class, name, line) of each Q_INVOKABLE method and each public slot declared in `header`."""
    found = []
    classes = []  # (name, brace depth at which its body opened)
    depth = 0
    section = None
    statement_depth = 0  # parentheses left open by the last declaration
    for number, line in enumerate(strip_comments(header.read_text()).splitlines(), 1):
        match = CLASS.match(line)
        if match and "(" not in line:
            names = [word for word in match.group(1).split() if word != "final"]
            classes.append((names[-1] if names else "?", depth + 1))
            section = "private" if line.lstrip().startswith("class") else "public"
        access = ACCESS.match(line)
        if access and classes and depth == classes[-1][1]:
            section = "public slots" if access.group(1) == "public" and access.group(2) else access.group(1)
        elif SIGNALS.match(line) and classes and depth == classes[-1][1]:
            section = "signals"
        elif classes and depth == classes[-1][1] and statement_depth == 0:
            declared = "Q_INVOKABLE" in line or section == "public slots"
            name = NAME.search(line.replace("Q_INVOKABLE", ""))
            if declared and name and not name.group(1).startswith("~") and name.group(1) != classes[-1][0] \
                    and not line.lstrip().startswith(("using", "friend", "Q_")):
                found.append((classes[-1][0], name.group(1), number))
        if classes and depth == classes[-1][1]:
            statement_depth = max(0, statement_depth + line.count("(") - line.count(")"))
        depth += line.count("{") - line.count("}")
        while classes and depth < classes[-1][1]:
            classes.pop()
            section = None
    return [(header.relative_to(root), cls, name, number) for cls, name, number in found]


def sources(root):
    files = [p for p in (root / "src").rglob("*") if p.suffix in (".cpp", ".h")]
    files += [p for p in (root / "qml").rglob("*") if p.suffix in (".qml", ".js")]
    return {p.relative_to(root): strip_comments(p.read_text(errors="replace")).splitlines() for p in files}


TYPE_CHARS = set("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_:<>,*& \t")


def is_declaration(before):
    """Whether what stands before a name on its line is the return type of a declaration or of a
    definition ("QString ", "void Class::"), rather than the start of a call."""
    while before.endswith("::"):
        before = before[:-2].rstrip("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_")
    words = before.split()
    return bool(words) and before[-1] in " \t*&" and set(before) <= TYPE_CHARS and words[0] not in NOT_TYPES \
        and words[-1].strip("*&") not in NOT_TYPES | {""}


def word_index(texts):
    """Each word of the sources, with the (path, line number, line) where it stands."""
    index = {}
    for path, lines in texts.items():
        for number, line in enumerate(lines, 1):
            for word in set(re.findall(r"\w+", line)):
                index.setdefault(word, []).append((path, number, line))
    return index


def is_written(prop, index):
    """Whether a QML page assigns the property (`obj.prop = ...`): that runs its WRITE accessor."""
    assign = re.compile(r"\." + re.escape(prop) + r"\s*=(?!=)")
    return any(path.suffix in (".qml", ".js") and assign.search(line) for path, _, line in index.get(prop, []))


def is_called(name, declared_in, index):
    use = re.compile(r"(?<![\w~])" + re.escape(name) + r"\b")
    for path, number, line in index.get(name, []):
        qml = path.suffix in (".qml", ".js")
        if not qml and (path, number) in declared_in:
            continue
        for match in use.finditer(line):
            before, after = line[:match.start()], line[match.end():]
            # A declaration, or a definition written on one line, with what it calls.
            if not qml and is_declaration(before):
                break
            if after.lstrip().startswith("(") or before.endswith(("\"", "'")):
                return True
            # A QML function handed on ("obj.name"); a C++ member reference ("&Class::name").
            if (qml and before.endswith(".")) or (not qml and before.rstrip().endswith("::")):
                return True
    return False


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
    index = word_index(sources(root))
    found = []
    writers = {}
    for header in sorted((root / "src" / "qtui").rglob("*.h")):
        found += invokables(header, root)
        writers[header.relative_to(root)] = property_writers(header)
    declared_in = {(path, number) for path, _, _, number in found}
    uncalled = [(path, cls, name, number) for path, cls, name, number in found
                if not is_called(name, declared_in, index)
                and not (name in writers[path] and is_written(writers[path][name], index))]
    for path, cls, name, number in uncalled:
        print(f"{path}:{number} {cls}::{name}")
    return 1 if uncalled else 0


if __name__ == "__main__":
    sys.exit(main())
