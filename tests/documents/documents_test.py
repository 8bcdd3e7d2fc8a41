#!/usr/bin/python3
"""The README and the documents beside it, as a reader on the project's page meets them.

Every relative link and picture in README.md and docs/*.md must lead to a file that is there
(a picture to a real PNG, not an empty or pointer file), and every #anchor to a heading of the
page it names, worded as the page renders it. The README's first code block must be the two
everyday commands, `./dev run` and `./dev test`, before its first section, and `dev` must
still know both.

Each check is first shown catching a broken copy of a small document, so a checker that
silently passes everything fails here.

Usage: documents_test.py /path/to/source/tree
"""

import os
import re
import sys
import tempfile
import unittest
import urllib.parse

ROOT = None  # the source tree, from the command line

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
COMMANDS = ["./dev run", "./dev test"]

FENCE = re.compile(r"^(```|~~~).*?^\1[ \t]*$", re.M | re.S)
CODE_SPAN = re.compile(r"(`+)(?:(?!\1).)+?\1", re.S)
# [text](target) and ![alt](target); a target may carry a "title".
MARKDOWN_LINK = re.compile(
    r"(!?)\[(?:[^\[\]]|\[[^\]]*\])*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
HTML_REFERENCE = re.compile(r"<(img|a)\b[^>]*?\b(src|href)=\"([^\"]+)\"", re.I)
REFERENCE_DEFINITION = re.compile(r"^ {0,3}\[[^\]]+\]:[ \t]*<?([^\s>]+)>?", re.M)
HEADING = re.compile(r"^#{1,6}[ \t]+(.+?)[ \t#]*$", re.M)


def without_blocks(text):
    """The text with its code blocks, fenced or indented, blanked out."""
    text = FENCE.sub(lambda m: "\n" * m.group(0).count("\n"), text)
    lines, previous = [], ""
    for line in text.split("\n"):
        indented = line.startswith(("    ", "\t")) and line.strip()
        in_block = indented and (not previous.strip() or previous == "\0")
        lines.append("\0" if in_block else line)
        previous = lines[-1]
    return "\n".join("" if line == "\0" else line for line in lines)


def without_code(text):
    """The text with code blocks and code spans blanked out: a link shown as code is none."""
    return CODE_SPAN.sub("", without_blocks(text))


def anchors(text):
    """The anchors a page's headings get where it is shown: lower case, punctuation dropped,
    blanks turned into hyphens, and a repeated one numbered."""
    seen = {}
    for heading in HEADING.findall(without_blocks(text)):
        words = re.sub(r"[`*]|<[^>]+>", "", heading).strip().lower()
        slug = re.sub(r"[^\w\- ]", "", words).replace(" ", "-")
        count = seen.get(slug, 0)
        seen[slug] = count + 1
        yield slug if count == 0 else f"{slug}-{count}"


def references(text):
    """(is_picture, target) for every link and picture outside code."""
    plain = without_code(text)
    for bang, target in MARKDOWN_LINK.findall(plain):
        yield bang == "!", target
    for tag, _attribute, target in HTML_REFERENCE.findall(plain):
        yield tag.lower() == "img", target
    for target in REFERENCE_DEFINITION.findall(plain):
        yield False, target


def faults_in(path):
    """What is broken in the links and pictures of the Markdown file at path."""
    with open(path, encoding="utf-8") as source:
        text = source.read()
    here = os.path.dirname(path)
    faults = []
    for picture, target in references(text):
        if re.match(r"^[a-z][a-z0-9+.-]*:", target, re.I):
            continue  # another site's page: not ours to keep
        file_part, _, anchor = urllib.parse.unquote(target).partition("#")
        linked = os.path.normpath(os.path.join(here, file_part)) if file_part else path
        name = os.path.basename(path)
        if not os.path.exists(linked):
            faults.append(f"{name}: {'picture' if picture else 'link'} {target}: no such file")
        elif picture and not is_picture(linked):
            faults.append(f"{name}: picture {target}: not a picture")
        elif anchor and linked.endswith(".md"):
            with open(linked, encoding="utf-8") as page:
                if anchor not in set(anchors(page.read())):
                    faults.append(f"{name}: link {target}: no heading makes #{anchor}")
    return faults


def is_picture(path):
    """A PNG must begin as one: an empty file or a Git LFS pointer shows as a broken image."""
    with open(path, "rb") as picture:
        start = picture.read(len(PNG_SIGNATURE))
    if path.lower().endswith(".png"):
        return start == PNG_SIGNATURE
    return os.path.getsize(path) > 0


def commands_fault(readme_path, dev_path):
    """Why the README does not open with the two commands, or None."""
    with open(readme_path, encoding="utf-8") as source:
        text = source.read()
    block = FENCE.search(text)
    if not block:
        return "README.md has no code block"
    first_section = re.search(r"^## ", text, re.M)
    if first_section and first_section.start() < block.start():
        return "README.md's first code block comes after its first section"
    lines = block.group(0).splitlines()[1:-1]
    commands = [line.split("#", 1)[0].strip() for line in lines if line.strip()]
    if commands != COMMANDS:
        return f"README.md's first code block holds {commands}, not {COMMANDS}"
    with open(dev_path, encoding="utf-8") as dev:
        cases = set(re.findall(r"^\s+([a-z]+)\)$", dev.read(), re.M))
    missing = [c for c in COMMANDS if c.split()[1] not in cases]
    return f"dev does not know: {missing}" if missing else None


GOOD_README = """# Name

![picture](docs/shot.png)

```sh
./dev run     # builds and starts
./dev test    # builds and tests
```

## Using it

See [the method](docs/more.md#how-it-is-measured), `[not a link](gone.md)`, and
[the site](https://example.org/gone).

    [indented code is no link either](gone.md)
"""
GOOD_MORE = "# More\n\n## How it is measured\n\n[Back](../README.md#using-it)\n"
DEV = "case x in\n  run)\n    ;;\n  test)\n    ;;\nesac\n"


class TheChecksCatchFaults(unittest.TestCase):
    """Each check on a small tree: clean as written, and catching each kind of fault."""

    def tree(self, readme=GOOD_README, more=GOOD_MORE, picture=PNG_SIGNATURE + b"data", dev=DEV):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        os.makedirs(os.path.join(folder.name, "docs"))
        for name, content in (("README.md", readme), ("docs/more.md", more), ("dev", dev)):
            with open(os.path.join(folder.name, name), "w", encoding="utf-8") as out:
                out.write(content)
        with open(os.path.join(folder.name, "docs", "shot.png"), "wb") as out:
            out.write(picture)
        return folder.name

    def all_faults(self, root):
        faults = [f for name in ("README.md", "docs/more.md")
                  for f in faults_in(os.path.join(root, name))]
        command = commands_fault(os.path.join(root, "README.md"), os.path.join(root, "dev"))
        return faults + ([command] if command else [])

    def test_a_sound_tree_has_no_fault(self):
        self.assertEqual(self.all_faults(self.tree()), [])

    def test_each_fault_is_caught(self):
        cases = {
            "dead link": (dict(readme=GOOD_README.replace("more.md#", "less.md#")),
                          "link docs/less.md#how-it-is-measured: no such file"),
            "dead anchor": (dict(more=GOOD_MORE.replace("How it is", "How we")),
                            "no heading makes #how-it-is-measured"),
            "dead anchor back": (dict(readme=GOOD_README.replace("## Using it", "## Use")),
                                 "no heading makes #using-it"),
            "missing picture": (dict(readme=GOOD_README.replace("shot.png", "gone.png")),
                                "picture docs/gone.png: no such file"),
            "picture in HTML": (dict(readme=GOOD_README + '<img src="docs/gone.png">\n'),
                                "picture docs/gone.png: no such file"),
            "reference link": (dict(more=GOOD_MORE + "\n[old]: gone.md\n"),
                               "link gone.md: no such file"),
            "not a picture": (dict(picture=b"version https://git-lfs.github.com/spec/v1\n"),
                              "picture docs/shot.png: not a picture"),
            "commands swapped": (dict(readme=GOOD_README.replace("./dev run", "./dev x")
                                      .replace("./dev test", "./dev run")
                                      .replace("./dev x", "./dev test")),
                                 "not ['./dev run', './dev test']"),
            "a third command": (dict(readme=GOOD_README.replace("```\n\n", "make\n```\n\n", 1)),
                                "not ['./dev run', './dev test']"),
            "commands after a section": (
                dict(readme=GOOD_README.replace("# Name\n", "# Name\n\n## Intro\n")),
                "first code block comes after its first section"),
            "dev lost a command": (dict(dev=DEV.replace("test)", "check)")),
                                   "dev does not know: ['./dev test']"),
        }
        for name, (changes, expected) in cases.items():
            with self.subTest(name):
                faults = self.all_faults(self.tree(**changes))
                self.assertTrue(any(expected in fault for fault in faults), faults)


class TheseDocuments(unittest.TestCase):
    def test_every_link_and_picture_leads_somewhere(self):
        docs = os.path.join(ROOT, "docs")
        pages = [os.path.join(ROOT, "README.md")] + sorted(
            os.path.join(docs, name) for name in os.listdir(docs) if name.endswith(".md"))
        self.assertGreater(len(pages), 1, "docs/ holds no document")
        faults = [fault for page in pages for fault in faults_in(page)]
        self.assertEqual(faults, [])

    def test_the_readme_opens_with_the_two_commands(self):
        self.assertIsNone(commands_fault(os.path.join(ROOT, "README.md"),
                                         os.path.join(ROOT, "dev")))


if __name__ == "__main__":
    if len(sys.argv) != 2 or not os.path.isdir(sys.argv[1]):
        print(f"usage: {sys.argv[0]} /path/to/source/tree", file=sys.stderr)
        sys.exit(2)
    ROOT = os.path.abspath(sys.argv[1])
    sys.dont_write_bytecode = True
    unittest.main(argv=sys.argv[:1], verbosity=2)
