#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Turns CHANGELOG.md into the Debian package's changelog or the AppStream release entries.

CHANGELOG.md holds one "## VERSION - YYYY-MM-DD" heading per release, newest first, each followed
by "- " lines (continued on indented lines). A heading or line of any other form stops the build
with the line's number, so a mistyped entry is found when it is written, not when a release is.

  changelog.py debian CHANGELOG.md PACKAGE "MAINTAINER <ADDRESS>" > changelog
  changelog.py metainfo CHANGELOG.md TEMPLATE RELEASE_URL > NAME.metainfo.xml

The metainfo template holds @VELQUOR_RELEASES@ where the release entries go and
@VELQUOR_RELEASE_URL@ for the address the program's pages are published under.
"""
import datetime
import email.utils
import re
import sys
import textwrap
from xml.sax.saxutils import escape

HEADING = re.compile(r"^## (\d+(?:\.\d+)+) - (\d{4}-\d{2}-\d{2})$")


def read_releases(path):
    releases = []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if line.startswith("## "):
                m = HEADING.match(line)
                if not m:
                    sys.exit(f"{path}:{number}: a release heading is '## VERSION - YYYY-MM-DD'")
                date = datetime.date.fromisoformat(m.group(2))
                releases.append((m.group(1), date, []))
            elif not releases or not line.strip():
                continue
            elif line.startswith("- "):
                releases[-1][2].append(line[2:].strip())
            elif line.startswith("  ") and releases[-1][2]:
                releases[-1][2][-1] += " " + line.strip()
            else:
                sys.exit(f"{path}:{number}: a change is a line starting with '- '")
    if not releases:
        sys.exit(f"{path}: no release heading")
    for version, _, changes in releases:
        if not changes:
            sys.exit(f"{path}: release {version} lists no change")
    return releases


def debian(releases, package, maintainer):
    out = []
    for version, date, changes in releases:
        out.append(f"{package} ({version}) unstable; urgency=medium\n\n")
        for change in changes:
            out.append(textwrap.fill(change, width=78, initial_indent="  * ",
                                     subsequent_indent="    ", break_on_hyphens=False,
                                     break_long_words=False) + "\n")
        # The release's date at noon UTC: the day is what CHANGELOG.md records.
        when = datetime.datetime.combine(date, datetime.time(12), datetime.timezone.utc)
        out.append(f"\n -- {maintainer}  {email.utils.format_datetime(when)}\n\n")
    return "".join(out).rstrip("\n") + "\n"


def appstream(releases):
    out = ["  <releases>\n"]
    for version, date, changes in releases:
        out.append(f'    <release version="{version}" date="{date.isoformat()}">\n')
        out.append("      <description>\n        <ul>\n")
        for change in changes:
            out.append(f"          <li>{escape(change)}</li>\n")
        out.append("        </ul>\n      </description>\n    </release>\n")
    out.append("  </releases>\n")
    return "".join(out)


def main(argv):
    if len(argv) == 5 and argv[1] == "debian":
        sys.stdout.write(debian(read_releases(argv[2]), argv[3], argv[4]))
    elif len(argv) == 5 and argv[1] == "metainfo":
        with open(argv[3], encoding="utf-8") as f:
            template = f.read()
        releases = appstream(read_releases(argv[2]))
        sys.stdout.write(template.replace("@VELQUOR_RELEASES@", releases)
                         .replace("@VELQUOR_RELEASE_URL@", escape(argv[4].rstrip("/"))))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
