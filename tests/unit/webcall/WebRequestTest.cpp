/*
 * Covers how the service URL is chosen, from an override first and then the environment. It also
 * covers what the webrequest calls do when their library or an export cannot be found: an
 * exception, a -1 code with "-1" as the result, or an empty answer.
 */
#include "messaging/webcall/WebRequest.h"
#include "service/VendorScripts.h"

#include "tests/support/TestSupport.h"

TEST(ServiceAddress, OverrideThenEnvironment) {
    qputenv("VESTREL_SERVICE_URL", "http://127.0.0.1:8080/");
    // The base from the environment ends in '/', and the result still has the fixed path joined
    // with single slashes.
    EXPECT_EQ(service::ServiceUrl(QStringLiteral("vestrel_del_schm.php")),
              QStringLiteral("http://127.0.0.1:8080/program/vestrel/1.00/vestrel_del_schm.php"));
    service::SetServiceBaseUrl(QStringLiteral("http://127.0.0.1:4321"));
    EXPECT_EQ(service::ServiceBaseUrl(), QStringLiteral("http://127.0.0.1:4321"));
    // With both the override and the variable cleared there is no base, so ServiceUrl returns
    // empty.
    service::SetServiceBaseUrl({});
    qunsetenv("VESTREL_SERVICE_URL");
    EXPECT_TRUE(service::ServiceUrl(QStringLiteral("x.php")).isEmpty());
}

TEST(LibraryLoading, MissingLibraryFailsTheRequest) {
    // Points the home folder at a path that does not exist, so the library cannot be found.
    qputenv("VESTREL_HOME", "/nonexistent-vestrel-home");
    EXPECT_THROW(webrequest::GetLibProc(nullptr, "SendRequest"), webrequest::DllLoadingError);
    try {
        webrequest::GetLibProc(nullptr, "SendRequest");
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Dll Loading Error");
    }
    QString result = QStringLiteral("old");
    EXPECT_EQ(webrequest::CallWebRequest({}, QStringLiteral("a=1"), result,
                                         QStringLiteral("http://127.0.0.1:1/")),
              -1);
    EXPECT_EQ(result, QStringLiteral("-1"));
    EXPECT_TRUE(
        webrequest::SendRequestA(QStringLiteral("a=1"), {}, QStringLiteral("s1")).isEmpty());
    qunsetenv("VESTREL_HOME");
}

TEST(LibraryLoading, MissingExportGivesNothing) {
    qputenv("VESTREL_HOME", testsupport::BinFolder().toLocal8Bit());
    // With the home folder set to the bin folder the library loads. A known export is found, while
    // an unknown one gives nullptr rather than an exception.
    void* lib = webrequest::LoadLib(QStringLiteral("webcall.dll"));
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(webrequest::GetLibProc(lib, "NoSuchExport"), nullptr);
    EXPECT_NE(webrequest::GetLibProc(lib, "SendRequest"), nullptr);
    qunsetenv("VESTREL_HOME");
}
