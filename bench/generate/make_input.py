#!/usr/bin/env python3
"""Generates a large, valid PDF for timing the filter, the same bytes for the
same arguments (fixed seed, no dates).

  make_input.py text   PAGES OUT [--object-streams]  pages of compressed text, two links each
  make_input.py images PAGES OUT [--object-streams]  a 512x512 RGB image on each page (768 KiB)
  make_input.py small  PAGES OUT [--object-streams]  a one-line page: many objects, little data
  make_input.py colour PAGES OUT [--object-streams]  shapes in five colour spaces that all pages share

The file is written beside OUT and renamed into place, so an interrupted run
never leaves a partial file that looks finished."""

import argparse
import os
import random
import zlib

from icc_profile import display_rgb_profile
from pdf_file import PdfFile

SEED = 20261214
# Kids per intermediate page-tree node: deep enough that attributes are inherited
# through a few levels, as in files from real writers.
TREE_FANOUT = 16
IMAGE_SIDE = 512


def pdf_string(text):
    return "(" + text.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)") + ")"


class Document:
    def __init__(self, rng):
        self.pdf = PdfFile()
        self.rng = rng
        self.catalog = self.pdf.reserve()
        self.tree_root = self.pdf.reserve()
        self.pages = []          # (page number, page object without /Parent)
        self.font_regular = self.pdf.add_object(
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")

    def add_page(self, entries):
        number = self.pdf.reserve()
        self.pages.append((number, entries))

    def finish(self, out, object_streams):
        parents = self._build_tree()
        for number, entries in self.pages:
            self.pdf.set_object(number, "<< /Type /Page /Parent %d 0 R %s >>" % (parents[number], entries))
        self.pdf.set_object(self.catalog, "<< /Type /Catalog /Pages %d 0 R >>" % self.tree_root)
        info = self.pdf.add_object(
            "<< /Title (Generated benchmark input) /Producer (varobel bench generator) >>")
        file_id = self.rng.randbytes(16).hex().encode()
        self.pdf.write(out, self.catalog, info, file_id, object_streams)

    def _build_tree(self):
        """Builds a balanced page tree; returns the parent of every page and node."""
        parents = {}
        inner = []                                           # (node, leaf count, kids)
        level = [(number, 1) for number, _ in self.pages]   # (node, leaf count)
        while len(level) > TREE_FANOUT:
            next_level = []
            for i in range(0, len(level), TREE_FANOUT):
                group = level[i:i + TREE_FANOUT]
                node = self.pdf.reserve()
                for child, _ in group:
                    parents[child] = node
                count = sum(leaves for _, leaves in group)
                inner.append((node, count, group))
                next_level.append((node, count))
            level = next_level
        for child, _ in level:
            parents[child] = self.tree_root
        for node, count, group in inner:
            self.pdf.set_object(node, "<< /Type /Pages /Parent %d 0 R /Kids [%s] /Count %d >>"
                                % (parents[node], kid_list(group), count))
        # MediaBox is inherited from the root by every page, none has its own.
        self.pdf.set_object(self.tree_root, "<< /Type /Pages /Kids [%s] /Count %d /MediaBox [0 0 612 792] >>"
                            % (kid_list(level), len(self.pages)))
        return parents


def kid_list(group):
    return " ".join("%d 0 R" % child for child, _ in group)


def words(rng, count):
    syllables = ["ka", "lo", "mi", "ter", "on", "va", "ri", "sel", "dum", "pa", "qua", "ne", "bro", "st"]
    return " ".join("".join(rng.choice(syllables) for _ in range(rng.randint(1, 4))) for _ in range(count))


def make_text(doc, pages):
    font_serif = doc.pdf.add_object(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>")
    for page in range(pages):
        lines = ["BT /F1 10 Tf 12 TL 72 740 Td"]
        lines.append("/F2 14 Tf %s Tj T* /F1 10 Tf" % pdf_string("Section %d" % (page + 1)))
        for _ in range(52):
            lines.append("%s Tj T*" % pdf_string(words(doc.rng, 11)))
        lines.append("ET")
        data = zlib.compress("\n".join(lines).encode("latin-1"), 6)
        contents = doc.pdf.add_stream("<< /Filter /FlateDecode", data)
        annots = []
        for link in range(2):
            y = 100 + 300 * link
            annots.append(doc.pdf.add_object(
                "<< /Type /Annot /Subtype /Link /Rect [72 %d 300 %d] /Border [0 0 0]"
                " /A << /S /URI /URI (http://example.org/doc/%d/%d) >> >>" % (y, y + 12, page, link)))
        rotate = " /Rotate 90" if page % 50 == 49 else ""
        doc.add_page("/Resources << /Font << /F1 %d 0 R /F2 %d 0 R >> /ProcSet [/PDF /Text] >>"
                     " /Contents %d 0 R /Annots [%s]%s"
                     % (doc.font_regular, font_serif, contents,
                        " ".join("%d 0 R" % a for a in annots), rotate))


def make_images(doc, pages):
    size = IMAGE_SIDE * IMAGE_SIDE * 3
    for page in range(pages):
        pixels = doc.rng.randbytes(size)
        # Half the images are Flate streams of incompressible data, half raw samples.
        if page % 2 == 0:
            image = doc.pdf.add_stream(
                "<< /Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceRGB"
                " /BitsPerComponent 8 /Filter /FlateDecode" % (IMAGE_SIDE, IMAGE_SIDE),
                zlib.compress(pixels, 1))
        else:
            image = doc.pdf.add_stream(
                "<< /Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceRGB"
                " /BitsPerComponent 8" % (IMAGE_SIDE, IMAGE_SIDE), pixels)
        content = ("q 540 0 0 540 36 200 cm /Im0 Do Q\nBT /F1 12 Tf 36 160 Td %s Tj ET"
                   % pdf_string("Plate %d" % (page + 1))).encode("latin-1")
        contents = doc.pdf.add_stream("<< ", content)
        doc.add_page("/Resources << /XObject << /Im0 %d 0 R >> /Font << /F1 %d 0 R >>"
                     " /ProcSet [/PDF /Text /ImageC] >> /Contents %d 0 R"
                     % (image, doc.font_regular, contents))


def make_small(doc, pages):
    for page in range(pages):
        content = ("BT /F1 24 Tf 72 700 Td %s Tj ET" % pdf_string("Page %d" % (page + 1))).encode("latin-1")
        contents = doc.pdf.add_stream("<< ", content)
        doc.add_page("/Resources << /Font << /F1 %d 0 R >> >> /Contents %d 0 R"
                     % (doc.font_regular, contents))


def add_colour_spaces(pdf):
    """Adds one colour space of each kind that carries objects of its own;
    returns their resource names and object numbers."""
    profile = pdf.add_stream("<< /N 3 /Alternate /DeviceRGB /Filter /FlateDecode",
                             zlib.compress(display_rgb_profile(), 6))
    icc = pdf.add_object("[/ICCBased %d 0 R]" % profile)
    cal_rgb = pdf.add_object(
        "[/CalRGB << /WhitePoint [0.9505 1 1.089] /Gamma [2.2 2.2 2.2]"
        " /Matrix [0.4124 0.2126 0.0193 0.3576 0.7152 0.1192 0.1805 0.0722 0.9505] >>]")
    # An orange spot ink shown through CMYK: tint t -> 0, 0.6t, 0.95t, 0.
    orange_tint = pdf.add_stream("<< /FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1 0 1]",
                                 b"{ 0 exch dup 0.6 mul exch 0.95 mul 0 }")
    separation = pdf.add_object("[/Separation /SpotOrange /DeviceCMYK %d 0 R]" % orange_tint)
    # A green ink whose tint runs through two straight pieces of CMYK.
    green_tint = pdf.add_object(
        "<< /FunctionType 3 /Domain [0 1] /Bounds [0.5] /Encode [0 1 0 1] /Functions ["
        "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0.5 0 0.6 0] /N 1 >> "
        "<< /FunctionType 2 /Domain [0 1] /C0 [0.5 0 0.6 0] /C1 [0.9 0.1 1 0.2] /N 1 >>] >>")
    green = pdf.add_object("[/Separation /SpotGreen /DeviceCMYK %d 0 R]" % green_tint)
    device_n = pdf.add_object(
        "[/DeviceN [/SpotGreen] /DeviceCMYK %d 0 R << /Subtype /NChannel /Colorants << /SpotGreen %d 0 R >>"
        " /Process << /ColorSpace /DeviceCMYK /Components [/Cyan /Magenta /Yellow /Black] >> >>]"
        % (green_tint, green))
    palette = bytes(channel for i in range(256) for channel in (i, (i * 7) % 256, 255 - i))
    lookup = pdf.add_stream("<< ", palette)
    indexed = pdf.add_object("[/Indexed %d 0 R 255 %d 0 R]" % (icc, lookup))
    return [("CS0", icc), ("CS1", cal_rgb), ("CS2", separation), ("CS3", device_n), ("CS4", indexed)]


def tint(rng):
    return "%.3f" % rng.random()


def make_colour(doc, pages):
    spaces = add_colour_spaces(doc.pdf)
    names = " ".join("/%s %d 0 R" % space for space in spaces)
    for page in range(pages):
        content = "\n".join([
            "/CS0 cs %s %s %s scn 72 560 220 160 re f" % (tint(doc.rng), tint(doc.rng), tint(doc.rng)),
            "/CS1 cs %s %s %s scn 320 560 220 160 re f" % (tint(doc.rng), tint(doc.rng), tint(doc.rng)),
            "/CS2 cs %s scn 72 360 220 160 re f" % tint(doc.rng),
            "/CS3 CS %s SCN 6 w 323 363 214 154 re S" % tint(doc.rng),
            "/CS4 cs %d scn 72 160 468 160 re f" % doc.rng.randrange(256),
            "0 g BT /F1 18 Tf 72 740 Td %s Tj ET" % pdf_string("Colour plate %d" % (page + 1)),
        ]).encode("latin-1")
        contents = doc.pdf.add_stream("<< /Filter /FlateDecode", zlib.compress(content, 6))
        resources = doc.pdf.add_object("<< /ColorSpace << %s >> /Font << /F1 %d 0 R >> /ProcSet [/PDF /Text] >>"
                                       % (names, doc.font_regular))
        doc.add_page("/Resources %d 0 R /Contents %d 0 R" % (resources, contents))


KINDS = {"text": make_text, "images": make_images, "small": make_small, "colour": make_colour}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("kind", choices=sorted(KINDS))
    parser.add_argument("pages", type=int)
    parser.add_argument("out")
    parser.add_argument("--object-streams", action="store_true",
                        help="pack objects into object streams with a cross-reference stream")
    args = parser.parse_args()
    doc = Document(random.Random(SEED))
    KINDS[args.kind](doc, args.pages)
    partial = args.out + ".partial"
    with open(partial, "wb") as out:
        doc.finish(out, args.object_streams)
    os.replace(partial, args.out)


if __name__ == "__main__":
    main()
