#!/usr/bin/env python3
"""Generates a page-heavy PDF as a TeX user gets it: plain TeX typeset by
pdfTeX, the same bytes for the same arguments (fixed seed, fixed dates).

  make_pdftex.py PAGES OUT [--object-streams]

Every page is a short paragraph: pdfTeX writes its own content stream and
resources dictionary for each, shares the fonts, and ends the file with a
classic cross-reference table. With --object-streams, qpdf then rewrites the
document with object streams and a cross-reference stream. The file is made
in a folder beside OUT and renamed into place, so an interrupted run never
leaves a partial file that looks finished."""

import argparse
import os
import random
import subprocess
import tempfile

from make_input import SEED, words

# Object streams off, so that pdfTeX writes a classic cross-reference table;
# small pages and no page numbers keep every page one paragraph.
PREAMBLE = r"""\pdfobjcompresslevel=0
\hsize=5in \vsize=2in \pdfpagewidth=6in \pdfpageheight=3in
\nopagenumbers
\newcount\sectionno
\def\page#1{\global\advance\sectionno by 1
  \noindent{\bf Section \the\sectionno.} #1\par\vfill\eject}
"""
# A fixed time for the dates and the file identifier that pdfTeX writes.
SOURCE_DATE_EPOCH = "1765670400"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("pages", type=int)
    parser.add_argument("out")
    parser.add_argument("--object-streams", action="store_true",
                        help="have qpdf rewrite the document with object streams")
    args = parser.parse_args()
    rng = random.Random(SEED)
    # Beside OUT, so that the finished file is renamed, not copied, into place.
    with tempfile.TemporaryDirectory(dir=os.path.dirname(os.path.abspath(args.out))) as work:
        with open(os.path.join(work, "pages.tex"), "w", encoding="ascii") as tex:
            tex.write(PREAMBLE)
            for _ in range(args.pages):
                tex.write("\\page{%s.}\n" % words(rng, rng.randint(4, 12)).capitalize())
            tex.write("\\bye\n")
        env = dict(os.environ, SOURCE_DATE_EPOCH=SOURCE_DATE_EPOCH, FORCE_SOURCE_DATE="1")
        done = subprocess.run(["pdftex", "-interaction=batchmode", "-halt-on-error", "pages.tex"],
                              cwd=work, env=env, stdout=subprocess.DEVNULL, check=False)
        if done.returncode != 0:
            with open(os.path.join(work, "pages.log"), encoding="latin-1") as log:
                raise SystemExit("pdftex failed:\n" + log.read()[-2000:])
        typeset = os.path.join(work, "pages.pdf")
        if args.object_streams:
            # qpdf's 3 means done, with warnings.
            rewritten = os.path.join(work, "rewritten.pdf")
            done = subprocess.run(["qpdf", "--object-streams=generate", typeset, rewritten], check=False)
            if done.returncode not in (0, 3):
                raise SystemExit("qpdf failed with status %d" % done.returncode)
            typeset = rewritten
        os.replace(typeset, args.out)


if __name__ == "__main__":
    main()
