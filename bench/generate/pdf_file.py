"""Writes a PDF file from numbered objects, with a classic cross-reference
table or with object streams and a cross-reference stream (ISO 32000-1,
7.5.4, 7.5.7 and 7.5.8). Offsets are counted as the bytes are written, so the
file needs no repair to open."""

import struct
import zlib

# Objects packed into one object stream; real writers use about this many.
OBJECTS_PER_STREAM = 100


class PdfFile:
    def __init__(self):
        self._bodies = {}      # number -> bytes of a dictionary, array or number
        # number -> (dictionary opening and entries, without /Length and the
        # closing ">>", which are written with the data; data)
        self._streams = {}
        self._next = 1

    def reserve(self):
        number = self._next
        self._next += 1
        return number

    def set_object(self, number, body):
        self._bodies[number] = body.encode("latin-1") if isinstance(body, str) else body

    def set_stream(self, number, dictionary, data):
        self._streams[number] = (dictionary.encode("latin-1"), data)

    def add_object(self, body):
        number = self.reserve()
        self.set_object(number, body)
        return number

    def add_stream(self, dictionary, data):
        number = self.reserve()
        self.set_stream(number, dictionary, data)
        return number

    def write(self, out, root, info, file_id, object_streams):
        missing = [n for n in range(1, self._next)
                   if n not in self._bodies and n not in self._streams]
        if missing:
            raise ValueError(f"objects reserved but never set: {missing[:5]}")
        writer = _Writer(out)
        if object_streams:
            self._write_compressed(writer, root, info, file_id)
        else:
            self._write_classic(writer, root, info, file_id)

    def _write_classic(self, writer, root, info, file_id):
        writer.put(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
        offsets = {}
        for number in range(1, self._next):
            offsets[number] = writer.position
            if number in self._streams:
                writer.put_stream(number, *self._streams[number])
            else:
                writer.put_object(number, self._bodies[number])
        xref_at = writer.position
        size = self._next
        lines = [b"xref\n", b"0 %d\n" % size, b"0000000000 65535 f \n"]
        lines += [b"%010d 00000 n \n" % offsets[n] for n in range(1, size)]
        writer.put(b"".join(lines))
        writer.put(b"trailer\n<< /Size %d /Root %d 0 R /Info %d 0 R /ID [<%s> <%s>] >>\n"
                   % (size, root, info, file_id, file_id))
        writer.put(b"startxref\n%d\n%%%%EOF\n" % xref_at)

    def _write_compressed(self, writer, root, info, file_id):
        writer.put(b"%PDF-1.5\n%\xe2\xe3\xcf\xd3\n")
        # Entries: number -> (type, field 2, field 3) as in Table 18.
        entries = {}
        for number in sorted(self._streams):
            entries[number] = (1, writer.position, 0)
            writer.put_stream(number, *self._streams[number])
        packable = sorted(self._bodies)
        first_free = self._next
        for start in range(0, len(packable), OBJECTS_PER_STREAM):
            group = packable[start:start + OBJECTS_PER_STREAM]
            stream_number = first_free
            first_free += 1
            header = []
            bodies = []
            position = 0
            for index, number in enumerate(group):
                header.append(b"%d %d" % (number, position))
                body = self._bodies[number] + b"\n"
                bodies.append(body)
                position += len(body)
                entries[number] = (2, stream_number, index)
            header_bytes = b" ".join(header) + b"\n"
            data = zlib.compress(header_bytes + b"".join(bodies), 6)
            entries[stream_number] = (1, writer.position, 0)
            writer.put_stream(stream_number,
                              b"<< /Type /ObjStm /N %d /First %d /Filter /FlateDecode"
                              % (len(group), len(header_bytes)), data)
        xref_number = first_free
        size = xref_number + 1
        entries[xref_number] = (1, writer.position, 0)
        rows = [struct.pack(">BIH", 0, 0, 65535)]
        rows += [struct.pack(">BIH", *entries[n]) for n in range(1, size)]
        writer.put_stream(xref_number,
                          b"<< /Type /XRef /Size %d /W [1 4 2] /Root %d 0 R /Info %d 0 R"
                          b" /ID [<%s> <%s>] /Filter /FlateDecode"
                          % (size, root, info, file_id, file_id),
                          zlib.compress(b"".join(rows), 6))
        writer.put(b"startxref\n%d\n%%%%EOF\n" % entries[xref_number][1])


class _Writer:
    def __init__(self, out):
        self._out = out
        self.position = 0

    def put(self, data):
        self._out.write(data)
        self.position += len(data)

    def put_object(self, number, body):
        self.put(b"%d 0 obj\n%s\nendobj\n" % (number, body))

    def put_stream(self, number, dictionary, data):
        self.put(b"%d 0 obj\n%s /Length %d >>\nstream\n" % (number, dictionary, len(data)))
        self.put(data)
        self.put(b"\nendstream\nendobj\n")
