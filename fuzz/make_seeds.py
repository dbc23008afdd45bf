#!/usr/bin/env python3
"""Writes the small seed corpus of each harness into fuzz/corpus/<harness>/,
from the cases the unit tests use. Run again after changing it; the files
are committed so a run needs no Python."""
import hashlib
import pathlib

SEEDS = {
    "settings_yaml": [
        b"", b"# only a comment\n", b"~\n", b"apiAddress: 0.0.0.0:8443\n",
        b"apiAddress: '[::]:8443'\napiEncryption: Off\nmanagerSocket: off\nlogFile: /var/log/t.log\n",
        b"managerSocket:\nlogFile: \"\"\n", b"other: [1, 2]\napiAddress: host:81\n",
        b"apiAddress: host:82\n---\nanything: else\n", b"address: &a host:83\napiAddress: *a\n",
        b"apiAddress: !!str 8443\n", b"- apiAddress\n", b"logFile: a: b\n", b",",
        b"apiAddress: 0.0.0.0:8443\n---\n,\n", b"apiAddress: host:1\n---\nkey: [unclosed\n",
        b"? [complex]\n: value\n{flow: map, apiEncryption: no}\n",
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
