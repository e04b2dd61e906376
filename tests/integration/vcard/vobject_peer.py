#!/usr/bin/env python3
"""The vCard peer of the tests: python-vobject writing and reading vCard 3.0 files.

    vobject_peer.py write CONTACTS.json OUT.vcf
        one card per contact of the JSON list ({"family", "given", "additional", "cell",
        optional "work", optional "email"}): N, FN, TEL;TYPE=CELL, TEL;TYPE=WORK, EMAIL;TYPE=WORK
    vobject_peer.py read IN.vcf
        prints a JSON list with {"family", "given", "additional", "cell", "email"} per card
"""
import json
import sys

import vobject


def write(contacts_path, out_path):
    cards = []
    for c in json.load(open(contacts_path, encoding="utf-8")):
        card = vobject.vCard()
        card.add("n").value = vobject.vcard.Name(
            family=c["family"], given=c["given"], additional=c["additional"])
        card.add("fn").value = " ".join(
            x for x in (c["given"], c["additional"], c["family"]) if x) or c["cell"]
        tel = card.add("tel")
        tel.value = c["cell"]
        tel.type_param = "CELL"
        if c.get("work"):
            tel = card.add("tel")
            tel.value = c["work"]
            tel.type_param = "WORK"
        if c.get("email"):
            email = card.add("email")
            email.value = c["email"]
            email.type_param = "WORK"
        cards.append(card.serialize())
    with open(out_path, "w", encoding="utf-8", newline="") as f:
        f.write("".join(cards))


def text(value):
    return ",".join(value) if isinstance(value, list) else value


def read(in_path):
    out = []
    with open(in_path, encoding="utf-8", newline="") as f:
        for card in vobject.readComponents(f.read()):
            tels = [t for t in card.contents.get("tel", [])
                    if "CELL" in [p.upper() for p in t.params.get("TYPE", [])]]
            emails = card.contents.get("email", [])
            out.append({"family": text(card.n.value.family),
                        "given": text(card.n.value.given),
                        "additional": text(card.n.value.additional),
                        "cell": tels[0].value if tels else "",
                        "email": emails[0].value if emails else ""})
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    if sys.argv[1] == "write":
        write(sys.argv[2], sys.argv[3])
    else:
        read(sys.argv[2])
