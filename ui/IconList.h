#pragma once
// The shared icon list `il1` of the main window and the dialogs, and the three pictures of the
// message box. Slot numbers are fixed because the windows store and compare them (a row's
// icon 40 becomes 57 when its number failed, and so on). The pictures are drawn here once, at
// first use, and shared (QIcon is implicitly shared): lists hand out the same QIcon for every
// row. Main thread only (the first call needs a QGuiApplication).
#include <QIcon>
#include <QPixmap>

#include <vector>

namespace ui {

// Slots of il1 and what they show.
namespace icons {
inline constexpr int Delivered = 1;         // a delivered message (green check)
inline constexpr int Blacklisted = 4;       // blacklisted contact, failed message, no e-mail
inline constexpr int Signature = 6;         // a sender signature
inline constexpr int Connected = 28;        // connection to the service
inline constexpr int Disconnected = 30;     // no connection
inline constexpr int SupportRequest = 31;   // a request to the support service
inline constexpr int Program = 34;          // the program (tray icon)
inline constexpr int Template = 35;         // a message template
inline constexpr int InvoicePaid = 36;      // invoice "Оплачен"
inline constexpr int InvoiceAwaiting = 37;  // invoice "Ожидает оплаты"
inline constexpr int InvoiceOrdered = 38;   // invoice "Заказан"
inline constexpr int InvoiceRecalled = 39;  // invoice "Отозван"
inline constexpr int Mobile = 40;           // contact with a mobile number
inline constexpr int AddressBook = 41;      // address book nodes and their root
inline constexpr int Group = 42;            // group and subgroup nodes
inline constexpr int MailingsRoot = 47;     // the root of the mailings tree
inline constexpr int SmsMailing = 48;       // an SMS mailing
inline constexpr int Landline = 49;         // non-mobile number; contact with e-mail
inline constexpr int Waiting = 50;          // a message still being delivered
inline constexpr int MobileFailed = 57;     // mobile number whose last message failed
inline constexpr int LandlineFailed = 58;   // non-mobile number whose last message failed
inline constexpr int Filter = 59;           // filter button up
inline constexpr int FilterOff = 60;        // filter button down ("Снять фильтр")
inline constexpr int EmailMailing = 63;     // an e-mail mailing
inline constexpr int Act = 64;              // an act
}  // namespace icons

class IconList {
public:
    // il1: slots 0..64; the slots above hold pictures, the others are empty icons.
    static const IconList& Shared();
    // The message box's list: 0 information or success, 1 question or attention, 2 error.
    static const IconList& MessageIcons();

    int Count() const { return static_cast<int>(icons_.size()); }
    // The icon of a slot; an empty QIcon for a slot without a picture or out of range.
    const QIcon& Icon(int slot) const;
    bool HasIcon(int slot) const { return !Icon(slot).isNull(); }
    QPixmap Pixmap(int slot, int size = 16) const { return Icon(slot).pixmap(size, size); }

private:
    explicit IconList(std::vector<QIcon> icons) : icons_(std::move(icons)) {}
    std::vector<QIcon> icons_;
};

}  // namespace ui
