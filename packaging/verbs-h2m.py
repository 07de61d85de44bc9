#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a help2man include file with one subsection per verb of a program, each made from the
program's own `VERB --help`, so the manual page lists every verb with its arguments and options
and cannot drift from the program.

  verbs-h2m.py PROGRAM > verbs.h2m
"""
import os
import re
import subprocess
import sys


def run(program, *args):
    return subprocess.run([program, *args], check=True, capture_output=True, text=True).stdout


def roff(text):
    """Plain text as roff: backslashes and dashes escaped, no line starting with a control."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text.startswith((".", "'")) else text


def sections(help_text):
    """The lines of each "Heading:" section of a CLI11 help text, and the text before them."""
    lead, found, current = [], {}, None
    for line in help_text.splitlines():
        if re.match(r"^\S.*:$", line):
            current = found.setdefault(line[:-1], [])
        elif current is not None:
            if line.strip():
                current.append(line)
        elif line.strip():
            lead.append(line)
    return lead, found


def entries(lines):
    """(term, description) pairs of a section's lines: the two are at least two spaces apart."""
    for line in lines:
        term, _, description = line.strip().partition("  ")
        yield term.strip(), description.strip()


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    program = argv[1]
    name = os.path.basename(program)
    _, top = sections(run(program, "--help"))
    verbs = [term.split()[0] for term, _ in entries(top.get("Subcommands", []))]
    if not verbs:
        sys.exit(f"{program} --help lists no verbs")
    out = ["[VERBS]\n"]
    for verb in verbs:
        lead, parts = sections(run(program, verb, "--help"))
        usage = [line for line in lead if line.startswith("Usage:")]
        summary = [line for line in lead if not line.startswith("Usage:")]
        out.append(f'.SS "{roff(verb)}"\n')
        out.append(roff(" ".join(summary)) + "\n")
        if usage:
            synopsis = re.sub(r"^Usage: \S+", name, usage[0])
            out.append(".PP\n.B " + roff(synopsis) + "\n")
        for heading in ("Positionals", "Options"):
            for term, description in entries(parts.get(heading, [])):
                if term.startswith("-h,--help"):
                    continue
                out.append(".TP\n" + roff(term) + "\n" + roff(description) + "\n")
    sys.stdout.write("".join(out))


if __name__ == "__main__":
    main(sys.argv)
