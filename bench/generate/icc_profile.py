"""Builds a small ICC version 2 display profile for RGB (sRGB primaries and
tone curve), laid out as colour-management modules expect: a 128-byte header,
a tag table, and tags on 4-byte boundaries."""

import struct

CURVE_POINTS = 1024
CREATED = (2025, 12, 14, 0, 0, 0)
D50 = (0.9642, 1.0, 0.8249)


def s15fixed16(values):
    return b"".join(struct.pack(">i", round(v * 65536)) for v in values)


def xyz_tag(values):
    return b"XYZ \0\0\0\0" + s15fixed16(values)


def text_description(text):
    ascii_text = text.encode("ascii") + b"\0"
    # ASCII part, then empty Unicode and ScriptCode parts (the latter a fixed 67 bytes).
    return (b"desc\0\0\0\0" + struct.pack(">I", len(ascii_text)) + ascii_text
            + struct.pack(">II", 0, 0) + struct.pack(">HB", 0, 0) + bytes(67))


def srgb_curve():
    points = []
    for i in range(CURVE_POINTS):
        v = i / (CURVE_POINTS - 1)
        linear = v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
        points.append(round(linear * 65535))
    return b"curv\0\0\0\0" + struct.pack(">I%dH" % CURVE_POINTS, CURVE_POINTS, *points)


def display_rgb_profile():
    """Returns the bytes of the profile."""
    curve = srgb_curve()
    tags = [  # (signature, data)
        (b"desc", text_description("varobel bench sRGB")),
        (b"cprt", b"text\0\0\0\0No copyright, use freely\0"),
        (b"wtpt", xyz_tag((0.9505, 1.0, 1.0891))),
        (b"rXYZ", xyz_tag((0.4361, 0.2225, 0.0139))),
        (b"gXYZ", xyz_tag((0.3851, 0.7169, 0.0971))),
        (b"bXYZ", xyz_tag((0.1431, 0.0606, 0.7141))),
        (b"rTRC", curve),
        (b"gTRC", curve),
        (b"bTRC", curve),
    ]
    position = 128 + 4 + 12 * len(tags)
    table = [struct.pack(">I", len(tags))]
    body = []
    for signature, data in tags:
        table.append(signature + struct.pack(">II", position, len(data)))
        padded = data + bytes(-len(data) % 4)
        body.append(padded)
        position += len(padded)
    size = position
    header = (struct.pack(">I", size) + b"lcms" + struct.pack(">I", 0x02100000) + b"mntr" + b"RGB " + b"XYZ "
              + struct.pack(">6H", *CREATED) + b"acsp" + b"APPL" + bytes(4 + 4 + 4 + 8)
              + struct.pack(">I", 0) + s15fixed16(D50) + b"vbnc" + bytes(16 + 28))
    assert len(header) == 128
    return header + b"".join(table) + b"".join(body)
