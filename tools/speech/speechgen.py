#!/usr/bin/env python3
"""Speaks the demo's dialogue lines into "dubbing:" files with espeak-ng.

Every spoken row of every worksheet of a dialogue workbook becomes
<out>/<sentence ID>.wav, in the voice of its Actor; rows of other actions
are skipped. Usage: speechgen.py <espeak-ng> <workbook> <out folder>
"""
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

NS = {"ss": "urn:schemas-microsoft-com:office:spreadsheet"}
INDEX = "{urn:schemas-microsoft-com:office:spreadsheet}Index"

# espeak-ng voice, speed (words per minute) and pitch per speaker
VOICES = {
    "Zorvan": ("en+m3", 165, 35),
    "technomonk": ("en+m7", 140, 60),
    "narrator": ("en+f3", 155, 50),
}
DEFAULT_VOICE = ("en", 160, 50)


def cells(row):
    """The row's texts by column, honouring ss:Index for skipped cells."""
    out, column = {}, 0
    for cell in row.findall("ss:Cell", NS):
        if cell.get(INDEX):
            column = int(cell.get(INDEX)) - 1
        data = cell.find("ss:Data", NS)
        out[column] = data.text if data is not None and data.text else ""
        column += 1
    return out


def spoken_rows(workbook):
    for table in ET.parse(workbook).getroot().iter("{%s}Table" % NS["ss"]):
        rows = table.findall("ss:Row", NS)
        if not rows:
            continue
        titles = {v: k for k, v in cells(rows[0]).items()}
        for row in rows[1:]:
            c = cells(row)
            action = c.get(titles.get("Action", -1), "")
            text = c.get(titles.get("Text", -1), "")
            if action in ("", "speech") and text:
                yield c.get(titles["ID"], ""), c.get(titles["Actor"], ""), text


def main():
    espeak, workbook, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    # lines renamed or gone leave no stale files behind
    for old in os.listdir(out):
        if old.endswith(".wav"):
            os.remove(os.path.join(out, old))
    for sentence, actor, text in spoken_rows(workbook):
        voice, speed, pitch = VOICES.get(actor, DEFAULT_VOICE)
        target = os.path.join(out, sentence + ".wav")
        subprocess.run([espeak, "-v", voice, "-s", str(speed), "-p", str(pitch), "-w", target, text], check=True)


if __name__ == "__main__":
    main()
