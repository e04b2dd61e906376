#pragma once
// vCard 3.0 files: writing contacts as cards and reading the phone numbers and names of cards
// back.
//
// Any thread: functions over values and the files they are given. The export takes copies of
// the contacts made on the main thread (TContact is a plain value) and writes them; the import
// returns the cards' contacts, which the main thread then adds to a book or group
// (contacts::AddVCardContacts).
#include <QByteArray>
#include <QString>

#include <vector>

#include "model/TContact.h"

namespace vcard {

// The file of `contacts`, one card each, in order: UTF-8 without a byte-order mark (readers
// such as python-vobject refuse a file that starts with one), every line ended by CR LF,
// lines longer than 75 octets folded (CR LF and a blank, never inside a UTF-8 sequence).
// Each card:
//   BEGIN:VCARD
//   VERSION:3.0
//   FN:<FName> <MName> <LName>
//   N:<LName>;<FName>;<MName>;;
//   TEL;TYPE=CELL:<Phon>
//   EMAIL;TYPE=PREF,INTERNET:<EMail>
//   END:VCARD
// Empty fields leave their separators in place. In every value "\" ";" "," and line breaks
// are escaped ("\\" "\;" "\," "\n").
QByteArray WriteCards(const std::vector<TContact>& contacts);

// The contacts of the cards in `bytes`, in file order. The bytes are read as every outside
// text file is (model/TextFile.h: a byte-order mark names the encoding, else UTF-8 or
// Windows-1251); lines are unfolded first; property names and parameters are read in any
// letter case, with or without a group prefix ("item1.TEL"); a quoted-printable value (vCard
// 2.1, as phones export names) is decoded. Per card (BEGIN:VCARD ... END:VCARD; properties
// outside a card are ignored, a BEGIN inside a card drops the unfinished card):
// - N: the components split at unescaped ";" and unescaped: surname, first name, patronymic
//   (LName, FName, MName), each trimmed; further components are ignored;
// - TEL whose types include CELL: the number normalised with TContact::ClearPhon becomes Phon
//   (the last such number that normalises wins);
// - TEL of type WORK (and not CELL): "(" + the normalised number + ")" is appended to the
//   patronymic, once the card is complete, whatever the order of the lines;
// - every other property is ignored.
// A card without a CELL number that normalises gives nothing. Phones repeated across cards are
// all returned; the merge into a list keeps the first.
std::vector<TContact> ReadCards(const QByteArray& bytes);

// The worker's step of an import: the file's bytes, then ReadCards. When the file cannot be
// read, ok is false with the reason for the user, and there is nothing to add.
struct CardFile {
    bool ok = false;
    QString error;
    std::vector<TContact> contacts;
};
CardFile ReadCardFile(const QString& path);

// The worker's step of an export: WriteCards into `path`, through a temporary file renamed
// over it (a file that was there stays whole when the write fails). False with *error naming
// the file and the reason.
bool WriteCardFile(const QString& path, const std::vector<TContact>& contacts, QString* error);

}  // namespace vcard
