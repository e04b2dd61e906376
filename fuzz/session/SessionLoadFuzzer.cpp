// Any bytes as a session file: the load gives 0 or -1 (with an error text for -1) and never
// crashes, hangs or leaks. Inputs that start with "E12" go through the E12 decoder; the
// others are read as plain XML, so both layers are explored.
#include <QByteArray>
#include <QDir>
#include <QFile>

#include <unistd.h>
#include <cstdint>
#include <cstdlib>

#include "model/TSession.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The file of the run, removed at its end.
    static const struct File {
        QString path =
            QDir::temp().filePath(QStringLiteral("session_load_fuzzer_%1.vsx").arg(getpid()));
        ~File() { QFile::remove(path); }
    } file;
    const QString& path = file.path;
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    TSession session;
    int errors = 0;
    session.OnError = [&](const QString& e) {
        if (e.isEmpty()) std::abort();  // every failure says what went wrong
        ++errors;
    };
    const int result = session.LoadFromXML(path);
    if (result != 0 && result != -1) std::abort();
    if (result == -1 && errors == 0) std::abort();
    return 0;
}
