// Any request body to any script of the sandbox service: the first byte picks the script, the
// second whether the demo credentials are added (so the deep paths run too), the rest is the
// form body. The clock moves on with every input so statuses, schedules and tickets advance.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "sandbox/Service.h"
#include "sandbox/Vendor.h"

namespace {

const char* const kScripts[] = {"vestrel_send_sms_1.07.8.php",
                                "vestrel_chk_msg_statuses_1075.php",
                                "vestrel_chk_sch_msg_statuses.php",
                                "vestrel_del_schm.php",
                                "vestrel_get_msg_srv.php",
                                "vestrel_send_bsms.php",
                                "vestrel_get_msg_srv_1.php",
                                "vestrel_get_eml_msg_srv.php",
                                "vestrel_reg_1.07.7.php",
                                "vestrel_chk_client.php",
                                "vestrel_add_new_lap.php",
                                "vestrel_get_last_version.php",
                                "vestrel_chk_invoice_1.php",
                                "vestrel_send_invoice.php",
                                "vestrel_del_invoice.php",
                                "vestrel_send_ticket.php",
                                "vestrel_chk_ticket.php",
                                "vestrel_del_sign.php",
                                "vestrel_upload_data_1.08.php",
                                "vestrel_download_data_1.08.php",
                                "unknown.php"};

qint64 g_now = 1700000000000;
std::unique_ptr<sandbox::Vendor> g_vendor;
int g_runs = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // A fresh database now and then keeps the in-memory tables small.
    if (!g_vendor || ++g_runs % 2000 == 0) {
        sandbox::VendorOptions options;
        options.finalAfterMs = 5000;
        options.ticketAnswerAfterMs = 5000;
        g_vendor = std::make_unique<sandbox::Vendor>(options, [] { return g_now; });
        if (!g_vendor->Open(QStringLiteral(":memory:"))) __builtin_trap();
    }
    g_now += 1000;
    const char* script = kScripts[data[0] % (sizeof kScripts / sizeof *kScripts)];
    sandbox::Params params =
        sandbox::ParseForm(std::string(reinterpret_cast<const char*>(data + 2), size - 2));
    if (data[1] & 1) {
        params.insert(QStringLiteral("login"), QStringLiteral("demo"));
        params.insert(QStringLiteral("passwd"), QStringLiteral("demo"));
    }
    g_vendor->Handle(QString::fromLatin1(script), params);
    return 0;
}
