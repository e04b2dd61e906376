#pragma once
// Fixed facts about the maker's own account and sender that the mailing editor compares with
// the user's: the signature "VESTREL" is the maker's, and only the maker's own login sends
// real texts with it; everyone else gets a test text. The designated sender number goes
// through the guaranteed channel.
#include <QString>

namespace messaging {

// The maker's signature.
inline constexpr const char16_t* kVendorSign = u"VESTREL";
// The maker's own login at the vendor service.
inline constexpr const char16_t* kVendorOwnLogin = u"vestrel";
// The sender number the vendor service carries through its guaranteed channel.
inline constexpr const char16_t* kDesignatedSender = u"79035553535";
// The text a mailing signed "VESTREL" sends when the login is not the maker's.
inline constexpr const char16_t* kVendorTestText = u"Тестовая отправка из программы Vestrel";

// Whether an SMS signed `sign` from the account `login` goes out as the test text: the editor
// shows that text instead of the mailing's own, which stays stored.
inline bool IsVendorTestSend(const QString& sign, const QString& login) {
    return sign == QStringView(kVendorSign) && login != QStringView(kVendorOwnLogin);
}

}  // namespace messaging
