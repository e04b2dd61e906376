#pragma once
// Where the vendor's service is: its base address and the table of its scripts. Every request
// to the vendor goes to a script of this table under kScriptFolder on the base.
#include <QString>

namespace service {

// Every script lives under this path of the service host.
inline constexpr const char16_t* kScriptFolder = u"/program/vestrel/1.00/";

namespace script {
inline constexpr const char16_t* kSendSms = u"vestrel_send_sms_1.07.8.php";
inline constexpr const char16_t* kCheckStatuses = u"vestrel_chk_msg_statuses_1075.php";
inline constexpr const char16_t* kCheckScheduled = u"vestrel_chk_sch_msg_statuses.php";
inline constexpr const char16_t* kDeleteScheduled = u"vestrel_del_schm.php";
inline constexpr const char16_t* kDayMessages = u"vestrel_get_msg_srv.php";
inline constexpr const char16_t* kSendBatch = u"vestrel_send_bsms.php";
inline constexpr const char16_t* kPeriodMessages = u"vestrel_get_msg_srv_1.php";
inline constexpr const char16_t* kEmailMessages = u"vestrel_get_eml_msg_srv.php";
inline constexpr const char16_t* kRegister = u"vestrel_reg_1.07.7.php";
inline constexpr const char16_t* kCheckClient = u"vestrel_chk_client.php";
inline constexpr const char16_t* kChangeCredentials = u"vestrel_add_new_lap.php";
inline constexpr const char16_t* kLastVersion = u"vestrel_get_last_version.php";
inline constexpr const char16_t* kCheckInvoices = u"vestrel_chk_invoice_1.php";
inline constexpr const char16_t* kSendInvoice = u"vestrel_send_invoice.php";
inline constexpr const char16_t* kDeleteInvoice = u"vestrel_del_invoice.php";
inline constexpr const char16_t* kSendTicket = u"vestrel_send_ticket.php";
inline constexpr const char16_t* kCheckTickets = u"vestrel_chk_ticket.php";
inline constexpr const char16_t* kDeleteSign = u"vestrel_del_sign.php";
inline constexpr const char16_t* kUploadData = u"vestrel_upload_data_1.08.php";
inline constexpr const char16_t* kDownloadData = u"vestrel_download_data_1.08.php";
}  // namespace script

// The address of a script on a service whose base URL is `base` (no trailing "/" needed).
QString ScriptUrl(const QString& base, const QString& scriptName);

// The vendor service's base, in this order: the in-process override (set by a program that
// runs the sandbox service itself), $VESTREL_SERVICE_URL, empty (no service configured).
// Thread-safe.
QString ServiceBaseUrl();
void SetServiceBaseUrl(const QString& base);  // an empty base removes the override
// ScriptUrl(ServiceBaseUrl(), script); empty when no base is known.
QString ServiceUrl(const QString& script);

}  // namespace service
