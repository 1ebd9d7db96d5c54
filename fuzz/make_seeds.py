#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(bytes(data))


# execute_action_fuzz: code, edge bits, length (int32), parameter list, text.
def action(code, pressed, params, text=b""):
    return bytes([code, pressed]) + struct.pack("<i", 256) + bytes(params).ljust(256, b"\0") + text


write("execute_action_fuzz", "click", action(1, 1, [1]))
write("execute_action_fuzz", "ctrl_a", action(2, 1, [1, 17, 65]))
write("execute_action_fuzz", "wheel_ctrl", action(6, 1, [1, 17, 120]))
write("execute_action_fuzz", "shortcut", action(21, 0, [0, 17, 16, 83]))
write("execute_action_fuzz", "open_url", action(30, 1, [1], b"https://example.org/"))
write("execute_action_fuzz", "launch", action(11, 1, [1]))


# probe_reply_fuzz: page selector, usage, input, output, feature lengths, vendor,
# product, string length, strings, then replies (each without its report identifier).
PAGES = {0x0001: 0, 0xFF00: 1, 0xFF12: 2, 0xFF18: 3, 0xFF31: 4}


def probe(page, usage, lengths, vendor, product, strings, replies):
    head = bytes([PAGES[page], usage, *lengths]) + struct.pack("<HH", vendor, product)
    return head + bytes([len(strings)]) + bytes(strings) + b"".join(bytes(r) for r in replies)


status9 = [0] * 8
write("probe_reply_fuzz", "ait", probe(1, 2, (5, 0, 9), 0x093A, 0x2510, [0, 0],
                                        [status9, [ord("Q"), ord("X"), 41, 2, 0x13, 1, 2, 3], status9,
                                         [ord("I"), ord("R"), 3, 7, 0, 0, 0, 0]]))
write("probe_reply_fuzz", "signature33", probe(0xFF00, 1, (0, 0, 33), 1, 2, [],
                                               [[0x0C, 0x12, 3, 5, ord("P"), ord("X"), 3, 9, 5] + [0] * 23]))
write("probe_reply_fuzz", "par2801", probe(0xFF00, 1, (0, 0, 21), 1, 2, [],
                                           [[0] * 20, [ord("A"), ord("B"), 3, 70, 4, 3, 0x40, 50, 0, 2] + [1] * 10]))
write("probe_reply_fuzz", "gaming", probe(0xFF18, 1, (0, 0, 64), 1, 2,
                                          [0, 0, ord("A"), ord("G"), 12, 8, 9, 2, 14, 5, 0x40, 0x81],
                                          [[0] * 63, [0x20] + [1] * 62]))
write("probe_reply_fuzz", "g4", probe(1, 2, (5, 0, 9), 1, 2, [0, 0, ord("A"), ord("R"), ord("G"), 30, 4],
                                      [status9, [3, 3, 8, 8, 1, 2, 0, 0]]))
write("probe_reply_fuzz", "par2403", probe(1, 2, (5, 0, 65), 1, 2,
                                           [0, 0, ord("A"), ord("P"), 5, 2, 12, 6, 0, 0x31, 0x32] + [3] * 60, []))
write("probe_reply_fuzz", "report7", probe(0xFF31, 1, (35, 35, 0), 1, 2, [],
                                           [[0x12, ord("B"), ord("T"), 2, 3, 0, 2] + [0] * 27]))
write("probe_reply_fuzz", "muchip", probe(0xFF12, 1, (8, 8, 0), 1, 2, [],
                                          [[1] + [0] * 6, [3, 5, 1, 2, 0x22, 0x33, 0x44], [1, 0, 0, 17, 0, 0, 0]]))
write("probe_reply_fuzz", "loyal", probe(0xFF00, 1, (0, 0, 9), 1, 2, [],
                                         [[0] * 8, [0, 1, 4, 21, 0, 0, 0, 0x12]]))
write("probe_reply_fuzz", "mouse", probe(1, 2, (4, 0, 0), 0x046D, 0xC077, list(b"M\0o\0u\0s\0e\0"), []))


# vendor_report_fuzz: sender (0 to 4 listed: report-7, loyal, PAR2403, AIT, PAR2801;
# 255: the name follows, its length first), then the report.
def sealed(report, size, seed=0):
    report = list(report) + [0] * (size - len(report))
    x = seed
    for b in report[1:-1]:
        x ^= b
    report[-1] = x
    return bytes(report)


def vendor(sender, report, name=b""):
    head = bytes([sender]) if sender < 5 else bytes([sender, len(name)]) + name
    return head + bytes(report)


write("vendor_report_fuzz", "report7_buttons", vendor(0, sealed([7, 1, 0, 0x31], 8)))
write("vendor_report_fuzz", "report7_status", vendor(0, sealed([7, 0xFE, 0xFD, 2, 3], 8)))
write("vendor_report_fuzz", "report7_long", vendor(0, [7, 4] + [0] * 32 + [1]))
write("vendor_report_fuzz", "loyal_wheel", vendor(1, sealed([0xBB, 4, 1, 0, 0, 1, 0, 0], 9, 0x12)))
write("vendor_report_fuzz", "loyal_link", vendor(1, sealed([0xBB, 3, 1], 9, 0x12)))
write("vendor_report_fuzz", "par2403_buttons", vendor(2, sealed([0, 0xFD, 0x2E, 4, 0, 0, 1, 1], 33)))
write("vendor_report_fuzz", "par2403_wheel", vendor(2, sealed([0, 0xFD, 0x2E, 4, 0, 0, 2, 0xFF], 33)))
write("vendor_report_fuzz", "ait_buttons", vendor(3, [0, 0x12, 0x14, 1, 0, 0x31] + [0] * 10 + [7, 1]))
write("vendor_report_fuzz", "ait_status", vendor(3, [0, 0x12, 0x13, 0, 9, 7, 0, 0, 0x20, 2, 1]))
write("vendor_report_fuzz", "long_dpi", vendor(4, sealed([6, 12, 2, 0x40, 0x41, 3], 16)))
write("vendor_report_fuzz", "long_ack", vendor(4, sealed([6, 19, 19, 0, 1, 2, 3, 4], 16)))
write("vendor_report_fuzz", "ait_unprobed", vendor(255, [0, 0x12, 0x12, 1, 0, 0, 0, 0x20] + [0] * 8 + [9, 1],
                                                   "\\\\?\\hid#vid_1a2b&pid_3c4d#1".encode()))
write("vendor_report_fuzz", "signature33", vendor(255, [0, 0x0C, 0x12, 3, 5, 1, 0, 0], b"x"))
