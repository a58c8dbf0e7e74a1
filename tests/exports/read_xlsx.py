"""Reads an XLSX workbook with nothing but the standard library (zipfile, xml) and prints
it as JSON: {"sheets": [{"name": ..., "rows": [[cell, ...], ...]}]}, a cell null (empty),
a number, a text or a boolean, each row as long as its last cell, the sheets in the
workbook's order. Shared and inline strings are read alike."""
import json
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
RELS = "{http://schemas.openxmlformats.org/package/2006/relationships}"
DOC_RELS = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"


def column_index(reference):
    letters = re.match(r"[A-Z]+", reference).group(0)
    index = 0
    for letter in letters:
        index = index * 26 + ord(letter) - ord("A") + 1
    return index - 1


def text_of(element):
    return "".join(t.text or "" for t in element.iter(MAIN + "t"))


def cell_value(cell, shared):
    kind = cell.get("t", "n")
    if kind == "inlineStr":
        return text_of(cell.find(MAIN + "is"))
    value = cell.find(MAIN + "v")
    if value is None:
        return None
    if kind == "s":
        return shared[int(value.text)]
    if kind == "b":
        return value.text == "1"
    if kind == "str":
        return value.text
    return float(value.text)


def read_sheet(book, path, shared):
    root = ET.fromstring(book.read(path))
    rows = []
    for row in root.iter(MAIN + "row"):
        number = int(row.get("r"))
        while len(rows) < number:
            rows.append([])
        cells = rows[number - 1]
        for cell in row.iter(MAIN + "c"):
            at = column_index(cell.get("r"))
            while len(cells) <= at:
                cells.append(None)
            cells[at] = cell_value(cell, shared)
    return rows


def main(path):
    with zipfile.ZipFile(path) as book:
        names = book.namelist()
        shared = []
        if "xl/sharedStrings.xml" in names:
            root = ET.fromstring(book.read("xl/sharedStrings.xml"))
            shared = [text_of(si) for si in root.iter(MAIN + "si")]
        targets = {}
        for rel in ET.fromstring(book.read("xl/_rels/workbook.xml.rels")).iter(RELS + "Relationship"):
            targets[rel.get("Id")] = "xl/" + rel.get("Target").lstrip("/").removeprefix("xl/")
        sheets = []
        workbook = ET.fromstring(book.read("xl/workbook.xml"))
        for sheet in workbook.iter(MAIN + "sheet"):
            target = targets[sheet.get(DOC_RELS + "id")]
            sheets.append({"name": sheet.get("name"), "rows": read_sheet(book, target, shared)})
    json.dump({"sheets": sheets}, sys.stdout)


if __name__ == "__main__":
    main(sys.argv[1])
