#!/usr/bin/env python3
"""Writes the seed corpora in corpus/<harness>/ from inputs the test suite uses. Run again after
changing the lists; each file is named after a hash of its bytes."""
import hashlib
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def reply(ip, port="", label="Kalvind"):
    text = '<kelmar_identify label="%s"><ip>%s</ip>' % (label, ip)
    if port:
        text += "<port>%s</port>" % port
    return text + "</kelmar_identify>"


ROOT = '<kelmar_identify label="Kalvind">'
END = "</kelmar_identify>"
LOOP = bytes([127, 0, 0, 5])  # source address of the odd-byte-0 seeds: the announced one is used
OTHER = bytes([128, 0, 0, 9])
identify = [OTHER + reply("10.0.0.5", "9").encode(), LOOP + reply("127.0.0.5", "16945").encode()]
for text in [reply("192.168.1.20:778"), ROOT + "<port>777</port><ip>192.168.1.20:5</ip>" + END,
             reply("10.0.0"), reply("300.1.2.3"), reply("-1.+7.0.1", "70000"), reply("4294967296.0.0.1"),
             reply("10.0.0.5", "x"), reply("10.0.0.5", "9", "kalvind"), reply("255.255.255.255", "1"),
             reply("224.0.0.1", "1"), reply("0.0.0.0"), '<?xml version="1.0"?>' + reply("10.0.0.5", "9"),
             ROOT + "<ip>10.0.0.5</ip><ip>   </ip><ip/><port>9</port><name>x</name>" + END,
             "<kelmar_identify><ip>10.0.0.5</ip></kelmar_identify>", "kelmar_identify"]:
    identify.append(LOOP + text.encode())
identify.append(LOOP + reply("127.0.0.5", "9").encode() + b"\0<junk")


def le(value, n):
    return bytes((value >> (8 * i)) & 0xFF for i in range(n))


unit = [
    b"glablStage left\nglabl  two  blanks \nGLABLX\nglab\nslablX\n",
    b"gsubn255.255.255.0\ngsubn255.255.255.0:80\ngsubn300.1.2.3\ngsubn255.x.255.0\ngsubn",
    b"gmaca00:1a:2B:3c:4D:5e\ngmaca 1:2:3:4:5:1FF\ngmaca01-02-03-04-05-06\ngmaca",
    b"gtoem7\ngpser1234\ngpser 42abc\ngpser-1\ngseme8\ngseup70000\ngseop5\ngseop-\ngsedu1\ngsedu",
    b"gsela12.5\ngselaabc\ngselo0.25\ngseut0x10\ngseut010\ngseut-5\ngseutz",
    b"gverf1.2\ngverf1.x.3\ngverp2.1.0\ngtime10:20\ngtime23:59:58\ngdate2024-03-05\ngdate",
    b"gamco3\ngalso0 A\ngalso1 B\ngalso2 a source with blanks\ngalen0 0\ngalen0 1\ngalen1",
    b"gamco1\ngalco0 1\ngaccl0 0 #00FF00\ngacla0 0 Go  on \ngactv0 0\ngacco0 0 1\ngatp00 0 5 x\ngatp00 0 0 six",
    b"gamco1\ngalco0 3\ngacla0 0 A\ngacla0 1 B\ngacla0 2 C\ngalco0 1\ngacla7 0 x",
    b"gamco1\ngalco0 1\ngacco0 0 3\ngatty0 0 0 first\ngatty0 0 2 third\ngatfe0 0 0 4\ngatfu0 0 0 5\n"
    b"gatp10 0 0 7\ngacco0 0 1\ngactt0 0 1\ngactf0 0 0\ngacty0 0 2",
    b"gamco1025\ngamco4294967295\ngamco1024\ngalco0 1025\ngalco0 1\ngacco0 0 1025",
    b"gscla0 Scene\ngscla255 last\ngscla256 x",
    # An upgrade: the preparation, three chunks, the verdict.
    b"!upgrade\nfprep0.3\n!tick\nfprep1.2\n!tick\nfupld1\nfupld2\nfupld3\nfupld4\nfveri1\n",
    b"!upgrade\nfveri1\nfprep0.5\n!tick\nfprep1\n!tick\nfupld0x2\nfupld1\nfupld2\nfupld3\nfupld4\nfveri",
    b"!upgrade\n!tick\n!tick\n!tick\n!tick\n!tick\n!tick\n!tick\n!tick\n!tick\n!tick\n!tick\n!upgrade",
    b"fveri1\nfprep0.5\nfupld1\nfveri\n",
]

backup_doc = ('<?xml version="1.0" ?>\n<backup device="Kalvind" version_firmware="1.05">\n%s\n</backup>\n')
backup = [backup_doc % inside for inside in [
    "<settings><ip>127.0.0.20</ip><subnet>255.255.255.0</subnet><mac>02:00:00:0A:0B:0C</mac>"
    "<pcb_serial>1234</pcb_serial><label>Stage left</label><memories>16</memories>"
    "<duplicate>false</duplicate></settings><actions /><scenes />",
    "<settings><label> Stage &quot;left&quot;&#x09;</label><memories>24 slots</memories>"
    "<memories>-1</memories><memories>many</memories><duplicate /><label /></settings>",
    "<settings><label>L</label></settings><actions><!-- a comment does not count -->"
    '<actionlist enabled="false" source="Show"><action label="Go"><trigger type="1" value="12" flank="0" />'
    '<tasks><task type="3" feature="4" function="5" paramter0="6" paramter1="7" /></tasks></action>'
    '</actionlist><other /><actionlist enabled="true" source="kestrivanol"><action label="Touch me" type="2" '
    'colour="0xFF8000"><trigger flank="1" /><tasks /></action></actionlist><actionlist /></actions>'
    '<scenes><scene label="not restored" /></scenes>',
    '<actions><actionlist source="S"><action label="%s"><trigger /></action></actionlist></actions>' % ("x" * 300),
    "<settings><label><![CDATA[a\r\nb]]></label></settings>",
    # As the program writes them: past the check that refuses what it never writes.
    "<settings><label> Stage &quot;left&quot;&#x09;</label><memories>24</memories><duplicate /><label /></settings>"
    "<actions />",
    '<settings /><actions><actionlist source="S"><action label="%s"><trigger /></action></actionlist></actions>'
    % ("x" * 300),
    "<settings><label><![CDATA[a\r\nb]]></label></settings><actions />",
    '<settings /><actions><actionlist enabled="true" source="S"><action label="A"><trigger type="-1" value="0.5" '
    'flank="abc" /><tasks><task type="1" feature="" function="2" paramter0="3" paramter1="x" /></tasks></action>'
    '</actionlist></actions>',
]] + ["", "<backup><settings>",
      '<?xml version="1.0" ?>\n<restore><settings><label>x</label></settings></restore>\n']
backup = [b.encode() for b in backup]

TYPES = {"Float": 0, "Unsigned": 1, "String": 2, "Colour": 3, "PlayState": 4, "Bool": 5, "Coordinate": 6,
         "Time": 7, "MidiAddress": 8, "Command": 9, "Shape": 14, "Frame": 15, "Date": 16, "IpAddress": 22,
         "Version": 23, "Digest": 24, "DmxAddress": 25, "Range": 26, "Id": 27, "MacAddress": 28}
argument_text = [bytes([t]) + s.encode() for t, s in [
    (0, "12.5"), (0, "half"), (1, "4294967295"), (1, ""), (2, "a label"), (3, "0x123456 0xFF0000"),
    (3, "0x010101 nonsense 0x030303 0x040404 0x050505"), (4, "paused"), (5, "on"), (5, "TRUE"),
    (6, "1.5 2.5"), (7, "10:20:30.50"), (8, "1 2 3"), (9, "go-release"), (14, "Square 0.25 1 0.5 0"),
    (15, "1 2 3 4"), (16, "2011-12-05"), (22, "192.168.1.10:5000"), (22, "10.1"), (23, "1.01.3"),
    (24, "ffffffff000000020000000300000004000000ffEXTRA"), (25, "3|0.25"), (26, "1 5"), (27, "7"),
    (28, "00:1a:2B:3c:4D:5e"), (17, "12"), (29, "x")]]
argument_xml = [s.encode() for s in [
    '<argument type="IpAddress">10.0.0.1:80</argument>', '<argument type="Float">half</argument>',
    '<argument type="">12</argument>', '<argument type="BOOL">on</argument>', "<argument>5</argument>",
    '<argument type="no such type">5</argument>', '<argument type="Date">2011-12-05</argument>',
    '<argument type="Shape"><algorithm>Square</algorithm><speed>0.25</speed><size_x>1</size_x>'
    "<size_y>0.5</size_y><offset>0</offset></argument>",
    '<argument type="Shape"><speed>0.5</speed><size_x>wide</size_x></argument>',
    '<root><argument type="Version">1.01.3</argument><argument type="Colour">0x123456</argument></root>',
]] + [('<argument type="%s">1</argument>' % name).encode() for name in TYPES]
message = [s.encode() for s in [
    "69|0", "69", "+69|0", "-1|0", "90|13|4", "90|13|4|-1|-1|-1|-1|-1|-1|Unknown|-|Unknown|-|trailing|junk",
    "90|13|0|1|2|3|4|5|6|String", "90|13|0|1|2|3|4|5|6|Float", "69|0|1|2|3|4|5|6|7|String|text|IpAddress|1..2",
    "69|0|1|2|3|4|5|6|7|String|text|Unsigned|", "69|0|1|2|3|4|5|6|7|Unknown|-||",
    "90|5|3|-1|-1|-7|-1|-1|-1|IpAddress|192.168.1.10:16945|Unsigned|42|",
    "90|5|3|-1|-1|-1|-1|-1|-1|Date|2011-12-05|Time|09:05:00.00|Version|1.01.3|",
    "90|5|3|-1|-1|-1|-1|-1|-1|String|a|Unsigned|5|"]]
tokenizer = [s.encode() for s in [
    'key "a, b"', "a,b", "1,2", "{ x }", 'w{"q"/}', "a\r\nb\tc", '"open\nx', '""x', "// note {\nx",
    "/* a\n} */ y", "/*/z", "/ abc\ndef */ ghi", "/* never closed", "-12 3.5 1.01.3",
    "1e5 12ab 5_3 5-3 5{", "0x1F - 7", "a\x04b", '"ab\x04cd" x', "7 0x10 - 2.5 010 -0x1 3.x 4294967297",
    '{ a { b } "}" // }\n c{ } after', "{ a { b }", '"0X0000FF" "0x0000FG" #FF8000', "ON true TRUE off yes 1",
    "x" * 2100 + ' "' + "y" * 2100 + '" next']]


def image_text_form(width, height, pixels):
    return "%d %d " % (width, height) + "".join("%02X%02X%02X " % (b, g, r) for r, g, b in pixels) + " END"


def numbered(width, height):
    return [((x * 13 + y) & 0xFF, (y * 29) & 0xFF, (x * y + 5) & 0xFF) for y in range(height) for x in range(width)]


image_text = [s.encode() for s in [
    "2 1 030201 1000FF  END", "1 1 0000FF  END", "0 1 0000FF", "2 1 030201", "2 1 030201 ",
    "x 1 030201 1000FF  END", "2 1 030201 10G0FF  END", "2 1 030201 1000FF0  END", "2 1 030201  1000FF END",
    "0x2 01 a b", "-1 2 1 2", "2147483648 1 0", "3 1 fFfFfF 0 12345", image_text_form(17, 9, numbered(17, 9))]]


def lzw_pack(data, width):
    """The packed form's codes: LZW, the dictionary growing until the next code would not fit,
    the codes written least significant bit first."""
    dictionary = {bytes([b]): b for b in range(256)}
    codes = []
    w = data[:1]
    for c in data[1:]:
        wc = w + bytes([c])
        if wc in dictionary:
            w = wc
            continue
        codes.append(dictionary[w])
        if len(dictionary) < (1 << width):
            dictionary[wc] = len(dictionary)
        w = bytes([c])
    if w:
        codes.append(dictionary[w])
    value, bits, out = 0, 0, bytearray()
    for code in codes:
        value |= code << bits
        bits += width
        while bits >= 8:
            out.append(value & 0xFF)
            value >>= 8
            bits -= 8
    if bits:
        out.append(value & 0xFF)
    return bytes(out)


def packed(width, height, pixels, code_width=16):
    rgb = bytes(c for pixel in pixels for c in pixel)
    return bytes([1, width, height, code_width]) + lzw_pack(rgb, code_width)


image_packed = [packed(5, 3, numbered(5, 3)), packed(16, 16, numbered(16, 16)), packed(2, 2, [(0, 0, 0)] * 4),
                packed(4, 4, [(9, 9, 9)] * 16, 9), packed(3, 3, numbered(3, 3), 8), packed(6, 2, numbered(6, 2), 12),
                packed(0, 1, [(255, 0, 0)]), packed(16, 16, numbered(16, 16))[:40],
                bytes([1, 2, 2, 99, 0, 0, 0, 0, 0, 0]), bytes([1, 2, 2, 16]), bytes([1, 2, 2])]

language = [s.encode() for s in [
    '<?xml version="1.0"?>\n<show>\n  <languages>\n    <language label="english">\n'
    '      <phrase ref="Devices">Devices</phrase>\n      <phrase ref="progress">Progress</phrase>\n'
    "    </language>\n  </languages>\n</show>\n",
    '<show><languages><sprache label="deutsch"><p ref="Devices">Ger\u00e4te</p></sprache></languages></show>',
    '<show>\n  <!-- the user\'s additions -->\n  <languages>\n'
    '    <x label="ENGLISH"><y ref="Devices">Units</y>stray text<z ref="Date">Date</z></x>\n'
    '    <x label="Afrikaans"><y ref="Devices">Toestelle</y></x>\n  </languages>\n'
    '  <other><x label="ignored"/></other>\n'
    '  <languages><x label="afrikaans"><y ref="Date">Datum</y></x></languages>\n</show>\n',
    '<show><languages>\r\n<l><p ref="Devices">Nameless</p></l>\r\n<l label="partial">\n  <p>no reference</p>\n'
    '  <p ref="Empty"></p>\n  <p ref="Element"><b>bold</b></p>\n  <p ref="Devices">Kept</p>\n'
    '  <p ref="devices">duplicate</p><p ref="A &amp; B">A &#x26; &lt;B&gt;</p>\n</l>\n</languages></show>',
    "", "<show/>", '<show><languages><l label="x"><p ref="a">A</p>', "<show><languages></show>",
    '<languages><l label="nope"/></languages>', "<a>" * 40]] + [
    b'<show><languages><l label="x"><p ref="a">\xf4', b'\xef\xbb\xbf<show><languages><l label="\xc3\xa9">'
    b'<p ref="\xc3\xa9t\xc3\xa9">summer</p></l></languages></show>']

# Unit states for the backup round trip: a label, memories, the duplicate flag, then lists of
# actions and tasks, each value a length byte and its bytes (see harness/backup_round_trip.cpp).
def state(*values):
    out = b""
    for v in values:
        out += bytes([v]) if isinstance(v, int) else bytes([len(v)]) + v
    return out


round_trip = [
    state(b"Stage left", 0, 0, 0, 16, 0, 0),
    state(b" Red 0\t", 0xFF, 0xFF, 0xFF, 0xFF, 1, 2,
          1, 2, b"Go", b"0x10", 1, 2, 3, b"+1", b" 1", b"1e3", 2, b"4abc", b"note C", b"&lt;", b"\xff", b"\xef\xbb\xbf",
          3, b"Show", 1, b"A", b"", 0, 0, 0, b"", b"", b"", 0),
    state(0xF0, 0x07, 0xFB) + bytes(range(1, 256)) * 8,
]

CORPORA = {"identify_reply": identify, "unit_reply": unit, "backup_document": backup, "backup_file": backup, "backup_round_trip": round_trip,
           "argument_text": argument_text, "argument_xml": argument_xml, "message_text": message,
           "tokenizer": tokenizer, "image_text": image_text, "image_packed": image_packed,
           "language_file": language}

for name, seeds in CORPORA.items():
    folder = os.path.join(HERE, "corpus", name)
    os.makedirs(folder, exist_ok=True)
    for seed in seeds:
        with open(os.path.join(folder, hashlib.sha1(seed).hexdigest()[:16]), "wb") as f:
            f.write(seed)
    print(name, len(seeds))
