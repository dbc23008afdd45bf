#!/usr/bin/env python3
"""Writes the small seed corpus of each harness into fuzz/corpus/<harness>/,
from the cases the unit tests use. Run again after changing it; the files
are committed so a run needs no Python."""
import hashlib
import json
import pathlib
import struct


def box(kind, body):
    return struct.pack(">I", len(body) + 8) + kind + body


def track(entry):
    stsd = box(b"stsd", b"\0\0\0\0\0\0\0\1" + entry)
    stbl = box(b"stbl", stsd + box(b"stts", bytes(8)))
    return box(b"trak", box(b"tkhd", bytes(84)) + box(b"mdia", box(b"minf", stbl)))


AVC = box(b"avc1", bytes(78) + box(b"avcC", bytes([1, 0x64, 0x00, 0x1F, 0xFF, 0xE1])))
AAC = box(b"mp4a", bytes(28) + box(b"esds", bytes(20)))


def init_segment(*entries):
    return box(b"ftyp", b"isom" + bytes(4)) + box(b"moov", box(b"mvhd", bytes(100)) + b"".join(map(track, entries)))


def provided(text, *ending):
    """Input for a harness that takes a text first and then numbers and
    choices from the end of its bytes: the text, its end mark, the ending."""
    return text.replace(b"\\", b"\\\\") + b"\\ " + bytes(ending)


def txt_record(*entries):
    return b"".join(bytes([len(e)]) + e for e in entries)


RANGES = json.dumps([{"start_ms": 0, "end_ms": 60000}, {"start_ms": 61000, "end_ms": 90000},
                     {"start_ms": 200000, "end_ms": 260000}]).encode()

SEEDS = {
    "settings_yaml": [
        b"", b"# only a comment\n", b"~\n", b"apiAddress: 0.0.0.0:8443\n",
        b"apiAddress: '[::]:8443'\napiEncryption: Off\nmanagerSocket: off\nlogFile: /var/log/t.log\n",
        b"managerSocket:\nlogFile: \"\"\n", b"other: [1, 2]\napiAddress: host:81\n",
        b"apiAddress: host:82\n---\nanything: else\n", b"address: &a host:83\napiAddress: *a\n",
        b"apiAddress: !!str 8443\n", b"- apiAddress\n", b"logFile: a: b\n", b",",
        b"apiAddress: 0.0.0.0:8443\n---\n,\n", b"apiAddress: host:1\n---\nkey: [unclosed\n",
        b"? [complex]\n: value\n{flow: map, apiEncryption: no}\n",
        # Past what the reader's own cost allows: deep nesting and tag directives.
        b"a: " + b"[" * 70000,
        b"".join(b"%%TAG !t%d! tag:x:\n" % i for i in range(1000)) + b"---\n- !t999!a x\n",
    ],
    "core_mp4": [
        init_segment(AVC, AAC), init_segment(AAC), init_segment(box(b"hvc1", bytes(78))),
        box(b"moov", b""), b"\0\0\0\1moov" + bytes(8),
    ],
    "core_timeline": [
        provided(RANGES, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1), provided(b"[]", 1), provided(b"[[0,1000]]", 1),
    ],
    "core_planner": [bytes(range(64)), bytes(64), b"\xff" * 64],
    "core_transport": [bytes(range(64)), bytes(64), b"\xff" * 64],
    "url_policy": [
        b"torvena://app/index.html", b"TORVENA://app/settings#/x", b"about:blank", b"blob:torvena://app/5c1e2f",
        b"https://example.com/docs", b"mailto:support@example.com", b"javascript:alert(1)", b"file:///etc/passwd",
        b"torvena://evil/index.html", b"torvena://app\0.evil.example/", b"not a url",
    ],
    "command_args": [
        b'{"args":{"address":"nvr.local"}}\x00', b'{"args":{"address":"nvr","port":1,"fingerprint":"ab"}}\x01',
        b'{"args":["nvr",1,"ab"]}\x01', b'{"args":{"id":"x","token":"t","expires_at":"e","username":"u"}}\x03',
        b'{"args":{"id":"local","method":"get","path":"/v1/x?q=a b","headers":{"A":"1"},"body_b64":"YWJj"}}\x04',
        b'{"args":{"id":"x","method":"GET","path":"//evil","body_b64":"YR=="}}\x04',
        b'{"args":{"keep_data":1}}\x06', b'{"args":{"cursor":null,"max_lines":100}}\x07',
        b'{"args":{"seconds":-1}}\x08', b'{"args":{"url":"https://x/a.run","sha256_url":"https://x/a.sha256"}}\x09',
    ],
    "mdns_txt": [
        txt_record(b"id=abc", b"version=1.35.0", b"setup=ready"), txt_record(b"id", b"ID=x", b"=v", b"id=a=b"),
        txt_record(b"version=caf\xe9"), b"\0",
    ],
    "journal_count": [
        b'{"UNIT":"torvena.service","MESSAGE_ID":"d9b373ed55a64feb8242e02dbe79a49c"}\n'
        b'{"UNIT":"other.service","MESSAGE_ID":"d9b373ed55a64feb8242e02dbe79a49c"}\n'
        b'{"UNIT":"torvena.service","MESSAGE_ID":"d9b373ed55a64feb8242e02dbe79a49c"}',
        b'{"UNIT":[1,2],"MESSAGE_ID":"x"}\nnot json\n\n',
    ],
    "address": [
        b"192.168.1.20", b"HTTPS://192.168.1.20:8443/setup?x=1", b"https://http://nvr.local",
        b"  \t nvr_1.example-site.com \n", b"\xe2\x80\x83nvr.local\xc2\xa0", b"[fe80::1]:8443",
        b"fe80::1:9997", b"host:+80", b"host:65536", b"[fe80::1]x", b"fe80::1%eth0", b"fe80::1\0evil",
    ],
    "json": [
        b'{"a":[1,-2,3.5e10,true,false,null],"b":{"c":"\\u00e9\\ud83d\\ude00"}}', b"[]", b'"x"',
        b'{"recorders":[{"id":"1","address":"nvr.local","port":9997}]}', b"-0.0", b"1e308", b'{"a":1,"a":2}',
    ],
    "http_answer": [
        b"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
        b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n",
        b"HTTP/1.1 500 Internal Server Error\r\nX-Name:  caf\xc3\xa9 \xff\t \r\nSet-Thing: a\r\nset-thing: b\r\n\r\n",
        b"HTTP/1.1 2x0 OK\r\n\r\n", b"HTTP/1.1 204 No Content\r\n\r\n",
    ],
    "log_line": [
        b"2024/03/05 14:07:09 INF started", b"2024/03/05 14:07:09 INF|x", b"2024/03/05 14:07:09 WRN \x1b[31mred\x1b[0m",
        b'{"time":"2024-03-05T14:07:09Z","level":"error","message":"a"}', b"{\"message\":\"a\"}  \t",
        b"2024/03/31 02:30:00 DBG spring forward", b"\x1b[1m\x1b[0m",
    ],
    "log_reader": [
        b"\x10\x20\x08\x40\x05" + b"1:-:0\x00" + b"2024/03/05 14:07:09 INF old\n" + b"\x00"
        + b"2024/03/05 14:07:10 INF new\npartial",
        b"\x01\x01\x01\x01\x01abc\ndef\n",
    ],
    "core_events": [
        b'{"items":[{"id":"e1","camera_id":"c1","type_id":"person","occurred_at":"2023-11-14T22:13:20Z"}]}',
        b'{"items":[{"id":"b","camera_id":"c","type_id":"bookmark","occurred_at":"2023-11-14T22:13:20Z",'
        b'"payload":{"note":"  Front gate "}}]}',
        b'{"items":[{"id":"e","camera_id":"c","type_id":"t","occurred_at":"2023-11-14T22:13:20"}]}',
    ],
    "core_client": [
        b"\x00\x01\x00\xc8\x00" + b'{"token":"t","expires_at":"2023-11-14T22:13:20Z","username":"a"}',
        b"\x01" + b'{"token":"t","expires_at_ms":1,"username":"a","is_admin":true,"must_change_password":false}'
        + b"\x00\x01\x01\x90\x01" + b'{"error":"a"}',
    ],
    "serve_asset": [b"", b"/", b"/index.html", b"/assets/index.js", b"/docs/", b"/%2e%2e/x", b"/a?b#c"],
    "checksum_file": [
        b"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef  TorvenaSetup.exe\n",
        b"0123456789ABCDEF0123456789abcdef0123456789abcdef0123456789abcdef *dist/TorvenaSetup.exe\r\n",
    ],
    "rfc2822": [b"Sun, 01 Mar 2026 08:00:00 GMT", b"1 Jul 2025 12:52 +0200", b"Tue, 01 Jul 25 10:52:37 EST"],
    "base64": [b"", b"YQ==", b"YWI=", b"YWJj", b"YR==", b"not base64"],
    "fingerprint": [
        b"AB:CD:" + b"ef" * 30, b"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef",
        b"01 23-45\t67" + b"89" * 28,
    ],
    "download_url": [
        b"https://download.example.com/r/Setup.run", b"HTTPS://DOWNLOAD.Example.COM:443/r/Setup.run",
        b"  https://download.example.com/a\tb/x.run?v=1#frag \n", b"https:\\\\download.example.com\\r\\x.run",
        b"https://me@download.example.com:8443/x.run", b"mailto:someone@example.com",
        b"https://download.example.com%25.evil/x.run", b"httP://down%%6666loads.example.com/x.run",
    ],
    "mdns_answers": [
        b"Front\\.Desk._torvena-nvr._tcp.local.\x00\x20\xfd\x02" + bytes(32) + b"\x02" + b"id\x01abc",
        b"NVR abc._torvena-nvr._tcp.local.\x01",
    ],
}

root = pathlib.Path(__file__).resolve().parent / "corpus"
for harness, seeds in SEEDS.items():
    folder = root / harness
    folder.mkdir(parents=True, exist_ok=True)
    for old in folder.iterdir():
        old.unlink()
    for seed in seeds:
        (folder / hashlib.sha1(seed).hexdigest()[:16]).write_bytes(seed)
