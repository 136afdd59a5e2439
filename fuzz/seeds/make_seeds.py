#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets whose inputs are built here
rather than taken from a program: a tiny photo library, a small DNG with an
embedded JPEG preview and one with an uncompressed preview, an add-on
archive with its icon and browser preference files, a field list for the
store fuzzer, alias records, keyed archives and login-item lists, and the
hostile shapes testers found (a property list sharing one object thousands
of times, holding millions of elements, hiding its nesting behind attributes
or holding many references, one tag of many attributes, a document type of
its own, a binary trailer declaring millions of objects, an archive whose
records share one entry, pictures whose decoded size is unknown or too
large, a TIFF whose directories disagree, JPEGs whose decoder keeps every coefficient, stores
whose tables are endless views or computed columns, stores whose tables
carry a trigger that fills the disk on every delete). Run from the checkout:  python3 fuzz/seeds/make_seeds.py"""
import io
import json
import os
import plistlib
import sqlite3
import struct
import tempfile
import zipfile
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "corpus")


def put(target, name, data):
    folder = os.path.join(ROOT, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def png(width=1, height=1):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    rows = b"".join(b"\x00" + b"\xff\x00\x00" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def photo_library(endless_view=None):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "Library.apdb")
        db = sqlite3.connect(path)
        db.executescript("""
            CREATE TABLE RKVersion (modelId integer, uuid varchar, masterUuid varchar, versionNumber integer, name varchar,
                fileName varchar, imagePath varchar, isMasterFile integer, originalFileName varchar, projectUuid varchar,
                importGroupUuid varchar, subUuid varchar, isInTrash integer, extra blob);
            CREATE TABLE RKMaster (uuid varchar, imagePath varchar, importGroupUuid varchar, projectUuid varchar);
            CREATE TABLE RKImportGroup (uuid varchar);
            CREATE TABLE RKFolder (uuid varchar);
            CREATE TABLE RKAlbum (folderUuid varchar, name varchar);
            CREATE TABLE RKImageProxyState (versionUuid varchar, thumbnailPath varchar);
            INSERT INTO RKVersion VALUES (1, 'V1', 'M1', 1, 'IMG_1', 'IMG_1.JPG', '2012/01/IMG_1.JPG', 1, 'IMG_1.JPG', 'P1', 'G1',
                'S1', 0, NULL), (2, 'V1b', 'M1', 2, 'IMG_1 - Version 2', 'IMG_1.JPG', '2012/01/IMG_1.JPG', 0,
                'IMG_1 - Version 2', 'P1', 'G1', 'S2', 1, x'00');
            INSERT INTO RKMaster VALUES ('M1', '2012/01/IMG_1.JPG', 'G1', 'P1');
            INSERT INTO RKImportGroup VALUES ('G1');
            INSERT INTO RKFolder VALUES ('P1');
            INSERT INTO RKAlbum VALUES ('P1', 'a');
            INSERT INTO RKImageProxyState VALUES ('V1', 't1/thumb.jpg');
        """)
        if endless_view:
            # The table becomes a view of its columns that never ends.
            table, rows = endless_view
            columns = [row[1] for row in db.execute("PRAGMA table_info(%s)" % table)]
            db.execute("DROP TABLE %s" % table)
            db.execute("CREATE VIEW %s(%s) AS WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c) SELECT %s FROM c%s"
                       % (table, ",".join(columns), ",".join("n" for _ in columns), "" if rows else " WHERE n < 0"))
        db.commit()
        db.execute("VACUUM")
        db.close()
        with open(path, "rb") as f:
            return f.read()


def tiff(entries_by_ifd, blobs):
    """A little-endian TIFF: each IFD is a list of (tag, type, values); a value
    that is a bytes key of `blobs` is replaced by that blob's offset."""
    sizes = {1: 1, 2: 1, 3: 2, 4: 4, 5: 8, 7: 1, 10: 8, 13: 4}
    codes = {1: "B", 2: "B", 3: "H", 4: "I", 7: "B", 13: "I"}
    out = bytearray(b"II*\x00\x00\x00\x00\x00")
    # Blobs first, then the IFDs, so every offset is known when written.
    offsets = {}
    for key, data in blobs.items():
        offsets[key] = len(out)
        out += data
        if len(out) % 2:
            out += b"\x00"
    ifd_offsets = []
    layout = len(out)
    for entries in entries_by_ifd:
        ifd_offsets.append(layout)
        extra = sum(len(v) * sizes[t] for _, t, v in entries if len(v) * sizes[t] > 4)
        layout += 2 + 12 * len(entries) + 4 + extra + (extra % 2)
    for index, entries in enumerate(entries_by_ifd):
        assert len(out) == ifd_offsets[index]
        data_at = len(out) + 2 + 12 * len(entries) + 4
        body = struct.pack("<H", len(entries))
        tail = bytearray()
        for tag, kind, values in sorted(entries, key=lambda e: e[0]):
            values = [offsets[v] if isinstance(v, bytes) else ifd_offsets[int(v)] if isinstance(v, str) else v for v in values]
            if kind in (5, 10):
                raw = b"".join(struct.pack("<ii" if kind == 10 else "<II", *v) for v in values)
            else:
                raw = b"".join(struct.pack("<" + codes[kind], v) for v in values)
            if len(raw) <= 4:
                body += struct.pack("<HHI", tag, kind, len(values)) + raw.ljust(4, b"\x00")
            else:
                body += struct.pack("<HHII", tag, kind, len(values), data_at + len(tail))
                tail += raw
        if len(tail) % 2:
            tail += b"\x00"
        out += body + struct.pack("<I", 0) + tail
    out[4:8] = struct.pack("<I", ifd_offsets[0])
    return bytes(out)


def dng(preview, jpeg):
    # LibRaw skips raw images under 22 pixels a side and previews of 8x8 or less.
    raw = bytes((i * 37) & 0xFF for i in range(32 * 32 * 2))
    text = lambda s: list(s.encode() + b"\x00")
    identity = [(1, 1), (0, 1), (0, 1), (0, 1), (1, 1), (0, 1), (0, 1), (0, 1), (1, 1)]
    if jpeg:
        first = [(259, 3, [7]), (262, 3, [6]), (258, 3, [8, 8, 8]), (277, 3, [3]), (273, 4, [b"preview"]),
                 (279, 4, [len(preview)]), (256, 4, [16]), (257, 4, [16]), (278, 4, [16]), (513, 4, [b"preview"]),
                 (514, 4, [len(preview)])]
    else:
        first = [(259, 3, [1]), (262, 3, [2]), (258, 3, [8, 8, 8]), (277, 3, [3]), (273, 4, [b"preview"]),
                 (279, 4, [len(preview)]), (256, 4, [16]), (257, 4, [16]), (278, 4, [16]), (284, 3, [1])]
    ifd0 = first + [(254, 4, [1]), (271, 2, text("Moravel")), (272, 2, text("Seed")), (330, 4, ["1"]),
                    (50706, 1, [1, 4, 0, 0]), (50707, 1, [1, 1, 0, 0]), (50708, 2, text("Moravel Seed")),
                    (50721, 10, identity), (50778, 3, [21])]
    sub = [(254, 4, [0]), (256, 4, [32]), (257, 4, [32]), (258, 3, [16]), (259, 3, [1]), (262, 3, [32803]),
           (273, 4, [b"raw"]), (277, 3, [1]), (278, 4, [32]), (279, 4, [len(raw)]), (284, 3, [1]),
           (33421, 3, [2, 2]), (33422, 1, [0, 1, 1, 2]), (50717, 4, [4095]), (50714, 4, [0])]
    return tiff([ifd0, sub], {b"preview": preview, b"raw": raw})


def raw_previews():
    with open(os.path.join(ROOT, "PhotoMetadataFuzz", "dated.jpg"), "rb") as f:
        jpeg = f.read()
    put("RawPreviewFuzz", "preview-jpeg.dng", dng(jpeg, True))
    put("RawPreviewFuzz", "preview-rgb.dng", dng(bytes((i * 7) & 0xFF for i in range(16 * 16 * 3)), False))


def extension_settings():
    put("ExtensionSettingsFuzz", "chrome-preferences.json", json.dumps({"extensions": {"settings": {"aaaa": {
        "path": "aaaa/1", "manifest": {"name": "Seed", "icons": {"16": "x", "128": "x"}}}}}}).encode())
    put("ExtensionSettingsFuzz", "firefox-extensions.json", json.dumps({"addons": [{
        "descriptor": "/nowhere/addon.xpi", "defaultLocale": {"name": "Seed"}, "size": 10,
        "iconURL": "chrome://a/b/icon.png"}]}).encode())
    archive = io.BytesIO()
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as z:
        # A fixed date keeps the archive the same from run to run.
        for name, data in (("icon.png", png(2, 2)), ("b/icon.png", png()),
                           ("manifest.json", json.dumps({"name": "Seed", "icons": {"48": "b/icon.png"}}).encode())):
            z.writestr(zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0)), data, zipfile.ZIP_DEFLATED)
    put("ExtensionSettingsFuzz", "addon.xpi", archive.getvalue())


def browser_stores():
    # Fields cut at 0x1F; a field's first byte picks text (0), integer (1),
    # blob (2) or null (3). An address, a title, a time and small ids.
    def field(kind, data):
        return bytes([kind]) + data

    fields = [field(0, b"https://example.org/a"), field(0, b"Example"), field(1, struct.pack("<q", 13300000000000000)),
              field(1, b"\x01"), field(0, b".example.org"), field(1, struct.pack("<q", 1700000000000000)),
              field(0, b"700000000.5"), field(2, png()), field(3, b""), field(1, b"\x02")]
    # The first byte: the layout (lowest bit, 1 = current) and the reader (the rest).
    readers = ["chrome-cookies", "firefox-cookies", "chrome-history", "firefox-history", "chrome-top-sites", "safari-lists",
               "safari-cookies", "favicons"]
    for index, reader in enumerate(readers):
        for layout, name in enumerate(("older", "current")):
            put("BrowserStoresFuzz", "%s-%s.bin" % (reader, name), bytes([index << 1 | layout]) + b"\x1f".join(fields))
    # The highest bit puts an endless view where the reader's main table was:
    # no row ever, or (the next bit) rows without end.
    for index in (0, 1, 2, 3, 4, 7):
        for endless, name in ((0, "view-no-rows"), (0x40, "view-endless-rows")):
            put("BrowserStoresFuzz", "%s-%s.bin" % (readers[index], name),
                bytes([0x80 | endless | index << 1]) + b"\x1f".join(fields))
    # The bit below puts columns worked out at every read (400 million
    # characters each) into the main table instead.
    for index in (0, 1, 2, 3, 4, 7):
        put("BrowserStoresFuzz", "%s-computed.bin" % readers[index], bytes([0x20 | index << 1]) + b"\x1f".join(fields))
    # The bit below that puts a trigger writing 4 MB on every row deleted on
    # the main table, and cleans everything the reader listed.
    for index in (0, 1, 2, 3, 4):
        for layout, name in enumerate(("older", "current")):
            put("BrowserStoresFuzz", "%s-%s-trigger.bin" % (readers[index], name),
                bytes([0x10 | index << 1 | layout]) + b"\x1f".join(fields))
    # An address without a host (its own icon search text) as long as a
    # history keeps one, listed and then cleaned.
    hostless = [field(0, b"file:///home/user/" + b"n" * 2030)] + fields[1:]
    for index in (2, 3, 7):
        put("BrowserStoresFuzz", "%s-hostless.bin" % readers[index], bytes([0x10 | index << 1 | 1]) + b"\x1f".join(hostless))


def alias_records():
    # Magic, version 1, kind (1 file, 2 folder), device, inode, path length, path.
    for name, kind, path in (("folder.bin", 2, b"/tmp"), ("file.bin", 1, b"/etc/hostname")):
        put("AliasRecordFuzz", name, b"MRVALIAS" + struct.pack(">BBQQI", 1, kind, 2049, 12, len(path)) + path)


def keyed_archives():
    uid = plistlib.UID
    classes = lambda name: {"$classname": name, "$classes": [name, "NSObject"]}
    objects = ["$null", {"NS.keys": [uid(2), uid(3)], "NS.objects": [uid(4), uid(5)], "$class": uid(7)}, "name", "items",
               "Moravel", {"NS.objects": [uid(6), uid(4)], "$class": uid(8)}, 42, classes("NSDictionary"), classes("NSArray")]
    archive = {"$archiver": "NSKeyedArchiver", "$version": 100000, "$top": {"root": uid(1)}, "$objects": objects}
    put("KeyedArchiveFuzz", "dictionary.bin", plistlib.dumps(archive, fmt=plistlib.FMT_BINARY, sort_keys=True))


def login_items():
    agent = {"Label": "org.example.seed", "ProgramArguments": ["/Applications/Seed.app/Contents/MacOS/Seed"],
             "RunAtLoad": True, "Disabled": False,
             "AutoLaunchedApplicationDictionary": [{"Path": "/Applications/Seed.app", "Hide": False}]}
    put("StartupItemsFuzz", "agent.xml", plistlib.dumps(agent, sort_keys=True))
    put("StartupItemsFuzz", "agent.bin", plistlib.dumps(agent, fmt=plistlib.FMT_BINARY, sort_keys=True))


def hostile_inputs():
    # One data object named 20,000 times: 80 MB once each use is a copy.
    data = b"d" * 4096
    objects = [b"\xd2\x01\x03\x02\x04", b"\x57Program", b"\x5a/bin/false", b"\x54Data",
               b"\xaf\x11" + struct.pack(">H", 20000) + b"\x05" * 20000,
               b"\x4f\x12" + struct.pack(">I", len(data)) + data]
    out = b"bplist00"
    offsets = []
    for item in objects:
        offsets.append(len(out))
        out += item
    table = len(out)
    out += b"".join(struct.pack(">I", o) for o in offsets)
    out += b"\x00" * 6 + bytes([4, 1]) + struct.pack(">QQQ", len(objects), 0, table)
    put("PlistCodecFuzz", "shared-data.bin", out)

    # 200 directory records naming one entry that inflates to 9 MiB.
    content = b"\x00" * (9 * 1024 * 1024)
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    deflated = packer.compress(content) + packer.flush()
    common = struct.pack("<HHHHHIII", 20, 0, 8, 0, 0x21, zlib.crc32(content) & 0xFFFFFFFF, len(deflated), len(content))
    names = [b"Payload/B.app/AppIcon%d.png" % (1000 + i) for i in range(200)]
    archive = b"PK\x03\x04" + common + struct.pack("<HH", len(names[0]), 0) + names[0] + deflated
    directory = b"".join(b"PK\x01\x02" + struct.pack("<H", 0x0314) + common
                         + struct.pack("<HHHHHII", len(name), 0, 0, 0, 0, 0o100644 << 16, 0) + name for name in names)
    end = b"PK\x05\x06" + struct.pack("<HHHHIIH", 0, 0, len(names), len(names), len(directory), len(archive), 0)
    put("ItunesArchiveFuzz", "shared-entry.ipa", archive + directory + end)

    # Sizes only the decoder knows (Radiance), or too many bytes decoded (16-bit RGBA).
    put("PhotoMetadataFuzz", "radiance.jpg", b"#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 10000 +X 10000\n" + b"\x80" * 64)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    put("PhotoMetadataFuzz", "deep.png", b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 10000, 10000, 16, 6, 0, 0, 0))
        + chunk(b"IDAT", zlib.compress(b"")) + chunk(b"IEND", b""))

    # A TIFF whose first directory (a "reduced" copy) declares 30,000 x 30,000
    # grey pixels in strips that all name the same deflated zeros, behind a
    # SubIFD of 64 x 64 that calls itself the picture.
    put("PhotoMetadataFuzz", "lying.tif", lying_tiff(30000, 30000, 64, 64))
    # JPEGs whose blocks hold a DC coefficient only, their data cut short to
    # keep the seeds small: progressive CMYK of 10,000 x 10,000 (every
    # coefficient kept: 800 MB, refused), progressive YCbCr with half-size
    # chroma and baseline CMYK (a few rows), both small enough to decode at
    # every run.
    put("PhotoMetadataFuzz", "progressive-cmyk.jpg", flat_jpeg(10000, 10000, 4, True, 4096))
    put("PhotoMetadataFuzz", "progressive-ycc.jpg", flat_jpeg(2000, 2000, 3, True, 4096))
    put("PhotoMetadataFuzz", "baseline-cmyk.jpg", flat_jpeg(2000, 2000, 4, False, 4096))

    # XML lists of many small elements, every one a node once parsed.
    put("PlistCodecFuzz", "many-trues.xml", b'<?xml version="1.0"?><plist version="1.0"><array>' + b"<true/>" * 3000
        + b"</array></plist>")
    put("PlistCodecFuzz", "many-keys.xml", b'<?xml version="1.0"?><plist version="1.0"><dict>'
        + b"".join(b"<key>%d</key><string/>" % i for i in range(1000)) + b"</dict></plist>")
    # Nesting hidden behind tags whose attribute (or a quoted text) holds "/>".
    put("PlistCodecFuzz", "hidden-nesting.xml", b'<?xml version="1.0"?><plist version="1.0">' + b'<array a="/>">' * 600
        + b"</array>" * 600 + b"</plist>")
    put("PlistCodecFuzz", "quoted-nesting.xml", b'<?xml version="1.0"?><plist version="1.0">' + b'<array "/>">' * 600
        + b"</array>" * 600 + b"</plist>")
    # A text of many references, and entities the list declares itself.
    put("PlistCodecFuzz", "many-references.xml", b'<?xml version="1.0"?><plist version="1.0"><dict><key>WebHistoryDates</key>'
        b"<array><dict><key></key><string>https://a.example/?" + b"&amp;&#38;&#x26;" * 2000
        + b"</string></dict></array></dict></plist>")
    put("PlistCodecFuzz", "declared-entities.xml", b'<?xml version="1.0"?><!DOCTYPE plist [<!ENTITY a "aaaa">'
        b'<!ENTITY b "&a;&a;&a;&a;">]><plist version="1.0"><string>&b;&b;</string></plist>')
    # Every kind of value, as the reader reads it.
    put("PlistCodecFuzz", "every-kind.xml", b'<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE plist PUBLIC '
        b'"-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n<plist version="1.0"><dict>'
        b"<key>s</key><string>a &lt;<![CDATA[b]]><!-- c --></string><key>i</key><integer>0x1F</integer>"
        b"<key>u</key><integer>18446744073709551611</integer><key>n</key><integer>-5</integer><key>r</key><real>nan</real>"
        b"<key>t</key><true/><key>f</key><false/><key>d</key><date>2020-01-02T03:04:05Z</date>"
        b"<key>b</key><data>\n\tYWJj\n</data><key>a</key><array><dict/><array/><string/></array></dict></plist>\n")


def declaring_list(declared, object_bytes):
    """A binary list whose top object is an empty array and whose trailer
    declares `declared` objects with one-byte offsets in `object_bytes`."""
    return (b"bplist00" + b"\xa0" + b"\x00" * (object_bytes - 1) + b"\x08" * declared + b"\x00" * 6 + bytes([1, 1])
            + struct.pack(">QQQ", declared, 0, 8 + object_bytes))


def hostile_plist_shapes():
    # One tag of many attributes (145,000 held a scan for minutes), attribute
    # defaults of a document type of its own, and a binary trailer declaring
    # more objects than the file holds or far more than it names; small
    # versions keep the shapes.
    attributes = b"".join(b' a%d=""' % i for i in range(2000))
    many = b'<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"' + attributes + b"><dict><key>Program</key>" \
        b"<string>/bin/true</string></dict></plist>\n"
    defaults = b'<?xml version="1.0"?>\n<!DOCTYPE plist [' + b"".join(b'<!ATTLIST plist a%d CDATA "x">' % i for i in range(500)) \
        + b']>\n<plist version="1.0"><true/></plist>\n'
    put("PlistCodecFuzz", "many-attributes.xml", many)
    put("PlistCodecFuzz", "attribute-defaults.xml", defaults)
    put("StartupItemsFuzz", "many-attributes.xml", many)
    for target in ("PlistCodecFuzz", "KeyedArchiveFuzz"):
        put(target, "declared-objects.bin", declaring_list(20000, 1))
        put(target, "declared-unnamed-objects.bin", declaring_list(5000, 5000))


def flat_jpeg(width, height, components, progressive, data_bytes=None):
    """A JPEG of one colour whose blocks hold their DC coefficient only, one
    bit each (two in a baseline file): as the tests' HostileInputs::flatJpeg;
    its data cut to `data_bytes` when given."""
    def segment(marker, body):
        return bytes([0xFF, marker]) + struct.pack(">H", len(body) + 2) + body

    def one_code_table(table_class):
        return bytes([table_class << 4, 1]) + b"\x00" * 15 + b"\x00"

    subsampled = components == 3
    frame = struct.pack(">BHHB", 8, height, width, components)
    scan = bytes([components])
    for c in range(components):
        frame += bytes([c + 1, 0x22 if subsampled and c == 0 else 0x11, 0])
        scan += bytes([c + 1, 0])
    scan += bytes([0, 0 if progressive else 63, 0])
    out = b"\xff\xd8" + segment(0xDB, b"\x00" + b"\x01" * 64) + segment(0xC2 if progressive else 0xC0, frame)
    out += segment(0xC4, one_code_table(0))
    if not progressive:
        out += segment(0xC4, one_code_table(1))
    out += segment(0xDA, scan)
    side = 16 if subsampled else 8
    units = ((width + side - 1) // side) * ((height + side - 1) // side)
    bits = units * (6 if subsampled else components) * (1 if progressive else 2)
    data = b"\x00" * (bits // 8)
    if bits % 8:
        data += bytes([(1 << (8 - bits % 8)) - 1])
    return out + data[:data_bytes] + b"\xff\xd9"


def lying_tiff(first_width, first_height, sub_width, sub_height):
    """As the tests' HostileInputs::lyingTiff."""
    rows_per_strip = 8
    strips = (first_height + rows_per_strip - 1) // rows_per_strip
    rows = zlib.compress(b"\x00" * (first_width * rows_per_strip), 9)
    rows += b"\x00" * (len(rows) % 2)

    def directory(entries, next_offset):
        out = struct.pack("<H", len(entries))
        for tag, kind, count, value in entries:
            if kind == 3 and count == 1:
                out += struct.pack("<HHIHH", tag, kind, count, value, 0)
            else:
                out += struct.pack("<HHII", tag, kind, count, value)
        return out + struct.pack("<I", next_offset)

    data = 8
    offsets = data + len(rows)
    counts = offsets + strips * 4
    first = counts + strips * 4
    sub = first + 2 + 12 * 12 + 4
    out = b"II*\x00" + struct.pack("<I", first) + rows
    out += struct.pack("<%dI" % strips, *([data] * strips)) + struct.pack("<%dI" % strips, *([len(rows)] * strips))
    out += directory([(254, 4, 1, 1), (256, 4, 1, first_width), (257, 4, 1, first_height), (258, 3, 1, 8), (259, 3, 1, 8),
                      (262, 3, 1, 1), (273, 4, strips, offsets), (277, 3, 1, 1), (278, 4, 1, rows_per_strip),
                      (279, 4, strips, counts), (284, 3, 1, 1), (330, 13, 1, sub)], 0)
    out += directory([(254, 4, 1, 0), (256, 4, 1, sub_width), (257, 4, 1, sub_height), (258, 3, 1, 8), (259, 3, 1, 8),
                      (262, 3, 1, 1), (273, 4, 1, data), (277, 3, 1, 1), (278, 4, 1, sub_height), (279, 4, 1, len(rows))], 0)
    return out


if __name__ == "__main__":
    alias_records()
    keyed_archives()
    login_items()
    put("PhotoLibraryFuzz", "library.apdb", photo_library())
    put("PhotoLibraryFuzz", "versions-view-no-rows.apdb", photo_library(("RKVersion", False)))
    put("PhotoLibraryFuzz", "versions-view-endless-rows.apdb", photo_library(("RKVersion", True)))
    raw_previews()
    extension_settings()
    browser_stores()
    hostile_inputs()
    hostile_plist_shapes()
