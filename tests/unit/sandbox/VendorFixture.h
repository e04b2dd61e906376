/*
 * Gives each vendor test a fresh Vendor whose clock is the now_ field, read through a lambda.
 * Advance therefore moves time for every later request without real waiting. Ask and SendNow are
 * the only ways tests reach the vendor's scripts.
 */
#pragma once
// A vendor over a private in-memory database with a clock the test moves by hand.
#include <QDateTime>
#include <QTimeZone>

#include <memory>

#include "sandbox/Vendor.h"
#include "tests/support/TestSupport.h"

class VendorTest : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox::VendorOptions options;
        // The time-based tests measure their Advance steps against these 10000 and 60000 ms
        // delays.
        options.finalAfterMs = 10000;
        options.ticketAnswerAfterMs = 60000;
        vendor_ = std::make_unique<sandbox::Vendor>(options, [this] { return now_; });
        // ":memory:" gives each test its own empty database holding only the seeded data. If Open
        // fails, the test stops at this assertion.
        ASSERT_TRUE(vendor_->Open(QStringLiteral(":memory:")));
    }

    // Answer of a script to "name=value" pairs; the demo credentials come first unless given.
    QString Ask(const char* script, sandbox::Params params, bool demo = true) {
        if (demo) {
            if (!params.contains(QStringLiteral("login"))) params[QStringLiteral("login")] = "demo";
            if (!params.contains(QStringLiteral("passwd")))
                params[QStringLiteral("passwd")] = "demo";
        }
        return vendor_->Handle(QLatin1String(script), params).value_or(QStringLiteral("<none>"));
    }

    QString SendNow(const QString& to, const QString& txt, const QString& inserts = {}) {
        // Fixed hid, send date, signature and smscnt 3 make an immediate send that the vendor
        // accepts; only the recipients, text and inserts vary.
        return Ask("vestrel_send_sms_1.07.8.php", {{"hid", "12345-67890"},
                                                   {"date_send", "2026-03-05 9:05:00"},
                                                   {"status", "0"},
                                                   {"sign", "Demo"},
                                                   {"smscnt", "3"},
                                                   {"to", to},
                                                   {"txt", txt},
                                                   {"txt_inserts", inserts}});
    }

    void Advance(qint64 ms) { now_ += ms; }

    // 05.03.2026 12:00 Moscow time.
    qint64 now_ =
        QDateTime(QDate(2026, 3, 5), QTime(12, 0), QTimeZone(3 * 3600)).toMSecsSinceEpoch();
    std::unique_ptr<sandbox::Vendor> vendor_;
};
