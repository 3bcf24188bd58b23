"""The PNG writer of the resource generators (TarnResources/*/make_*.py):
8-bit RGBA, unfiltered rows, deterministic bytes.

    import tarn_png
    tarn_png.write(path, width, height, lambda x, y: (r, g, b, a), gamma=True)
    width, height, rgba = tarn_png.read(path)   # rgba[y][x] = (r, g, b, a)

With gamma, a gAMA chunk of 2.2 (45455) marks the texture as sRGB colour;
without it the texture is drawn as its bytes say.
"""
import struct, zlib


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write(path, width, height, pixel, gamma=True):
    rows = b""
    for y in range(height):
        rows += b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    if gamma:
        png += chunk(b"gAMA", struct.pack(">I", 45455))
    png += chunk(b"IDAT", zlib.compress(rows, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def read(path):
    """Reads back a picture this writer wrote (8-bit RGBA, unfiltered rows):
    (width, height, rows of (r, g, b, a) tuples). Anything else is refused
    with a ValueError naming the file."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    pos, header, idat = 8, None, b""
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    if header is None or header[2:] != (8, 6, 0, 0, 0):
        raise ValueError(path + ": not an 8-bit RGBA picture without interlace")
    width, height = header[0], header[1]
    raw = zlib.decompress(idat)
    stride = 1 + 4 * width
    if len(raw) != stride * height:
        raise ValueError(path + ": truncated picture data")
    rows = []
    for y in range(height):
        row = raw[y * stride:(y + 1) * stride]
        if row[0] != 0:
            raise ValueError(path + ": filtered rows are not read")
        rows.append([tuple(row[1 + 4 * x:5 + 4 * x]) for x in range(width)])
    return width, height, rows
