#!/usr/bin/env python3
"""Lists the classes and structs that a .cpp file defines at namespace scope
outside an anonymous namespace.

Such a class has external linkage: a second class of the same name in another
source file is an ODR violation that the linker does not report (it keeps one
copy of the inline members and calls it for both). A class private to a .cpp
belongs in an anonymous namespace; a member class is defined with its owner's
qualified name (class Owner::Part { ... }), which is fine.

    file_scope_classes.py FILE_OR_FOLDER...   prints file:line: name, exits 1 when any
"""
import os
import re
import sys

WORD = re.compile(r"[A-Za-z_]\w*")


def strip(text):
    """Blanks comments, string and character literals and preprocessor lines,
    keeping line breaks so that positions still give line numbers."""
    out = []
    i, n = 0, len(text)
    at_line_start = True
    while i < n:
        c = text[i]
        if at_line_start and c == "#":
            # A directive, with its continuation lines.
            j = i
            while j < n and text[j] != "\n":
                j = j + 2 if text[j] == "\\" and j + 1 < n else j + 1
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
            continue
        if c in " \t":
            out.append(c)
            i += 1
            continue
        if c == "\n":
            at_line_start = True
            out.append(c)
            i += 1
            continue
        at_line_start = False
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == "R" and text.startswith('R"', i):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', i)
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c in "\"'":
            # A digit separator (1'000, 0xFF'FF) is no character literal; a
            # literal's prefix (u'x', U'x', L'x', u8'x') is a word before it.
            if c == "'" and number_before(text, i):
                out.append(" ")
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(" " * (j - i))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def number_before(text, i):
    """Whether the word ending just before text[i] is a number."""
    j = i
    while j > 0 and (text[j - 1].isalnum() or text[j - 1] in "_'."):
        j -= 1
    return j < i and text[j].isdigit()


def violations(path):
    return [(line, name) for line, name, _ in definitions(path)]


def definitions(path):
    """[(line, name, qualified name)] of the classes, structs and unions the
    file defines at namespace scope outside an anonymous namespace."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = strip(f.read())
    found = []
    # Each open brace: "anon", "ns" (a named namespace or extern "C"), or "other".
    stack = []
    names = []  # the namespace name of each brace on the stack ("" for others)
    statement_start = 0
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == "{":
            head = text[statement_start:i]
            kind = "other"
            name = ""
            words = WORD.findall(head)
            named = re.search(r"\bnamespace\s+([\w:]+)\s*$", head)
            if re.search(r"\bnamespace\s*$", head) or re.search(r"\bnamespace\s+inline\s*$", head):
                kind = "anon"
            elif named or re.search(r"\bextern\s*$", head):
                kind = "ns"
                name = named.group(1) if named else ""
            elif "extern" in words and head.strip().startswith("extern") and len(words) == 1:
                kind = "ns"
            if all(k == "ns" for k in stack) and kind == "other":
                m = re.search(r"(?:^|[;}\s])(class|struct|union)\s+(?:\[\[[^\]]*\]\]\s*)?"
                              r"(?:alignas\s*\([^)]*\)\s*)?([A-Za-z_][\w:]*)"
                              r"(?:\s+final)?\s*(?::[^;{]*)?$", head)
                enum = re.search(r"\benum\s+(class|struct)\s", head)
                templ = re.search(r"\btemplate\s*<\s*>", head)
                if m and not enum and not templ and "::" not in m.group(2):
                    line = text.count("\n", 0, statement_start + len(head) - len(head.lstrip())) + 1
                    found.append((line, m.group(2), "::".join([x for x in names if x] + [m.group(2)])))
            stack.append(kind)
            names.append(name)
            statement_start = i + 1
        elif c == "}":
            if stack:
                stack.pop()
                names.pop()
            statement_start = i + 1
        elif c == ";":
            statement_start = i + 1
        elif c == ")" and stack and stack[-1] == "other":
            pass
        i += 1
    return found


def sources(args, suffixes=(".cpp",)):
    for arg in args:
        if os.path.isdir(arg):
            for root, dirs, files in os.walk(arg):
                dirs[:] = sorted(d for d in dirs if not d.startswith("."))
                for name in sorted(files):
                    if name.endswith(suffixes):
                        yield os.path.join(root, name)
        elif arg.endswith(suffixes):
            yield arg


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    status = 0
    for path in sources(sys.argv[1:]):
        for line, name in violations(path):
            print(f"{path}:{line}: class '{name}' is defined at namespace scope; "
                  "put it in an anonymous namespace or make it a member of its owner")
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
